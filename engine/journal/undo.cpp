// Undo: the last command's journal, read backwards, each entry given back the value it had before,
// unless it was changed again since; then that later change stays.

#include "engine/journal/undo.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/command_texts.h"
#include "engine/base/failure_record.h"
#include "engine/journal/bounds.h"
#include "engine/journal/format.h"
#include "engine/journal/reader.h"

namespace tarvik {

namespace {

// How many entries that were not put back the details name.
constexpr size_t kNamed = FailureRecord::kKept;

// "Read-only, Hidden", or "no attributes".
std::string AttributeNames(uint32_t value) {
    static const struct {
        uint32_t bit;
        TextId name;
    } kNames[] = {{kAttrReadOnly, TextId::kUndoAttributeReadOnly},
                  {kAttrHidden, TextId::kUndoAttributeHidden},
                  {kAttrSystem, TextId::kUndoAttributeSystem},
                  {kAttrArchive, TextId::kUndoAttributeArchive}};
    std::string names;
    for (const auto& attribute : kNames) {
        if (value & attribute.bit)
            names += (names.empty() ? "" : Text(TextId::kUndoAttributeSeparator)) + std::string(Text(attribute.name));
    }
    return names.empty() ? Text(TextId::kUndoAttributeNone) : names;
}

// The value an entry is given back: the pair a command with the old value's boxes would give, so
// that it reaches the system through the same merge (MergeAttributes) as the command's own.
uint32_t RestoredValue(uint32_t oldValue, bool directory) {
    return (oldValue & kBoxAttributes) | (directory ? kAttrDirectory : kAttrNormal);
}

// The longest of `roots` that `path` lies within: the one its command started from. Null when none.
const std::string* InnermostRoot(const std::string& path, const std::vector<std::string>& roots) {
    const std::string* innermost = nullptr;
    for (const std::string& root : roots) {
        if (WithinRoot(path, root) && (!innermost || root.size() > innermost->size()))
            innermost = &root;
    }
    return innermost;
}

// One undo of one journal: the counts and the first few entries not put back, with the reason.
class UndoRun {
  public:
    UndoRun(FileSystem& fileSystem, const JournalScan& scan) : fs_(fileSystem), scan_(scan) {}

    // `root`: the "from" path the entry lies within.
    void PutBack(const JournalLine& entry, const std::string& root) {
        if (const std::optional<std::string> link = LinkOnTheWay(entry.path, root)) {
            ++counts_.linked;
            Name(entry.path, FormatText(TextId::kUndoReasonLinkOnTheWay, {{"link", *link}}));
            return;
        }
        const std::optional<uint32_t> now = fs_.ReadAttributes(entry.path);
        if (!now) {
            NotPutBack(entry.path, fs_.LastError());
            return;
        }
        // The entry itself became a link: what it leads to is not what the command changed.
        if ((*now & kAttrReparsePoint) && !(entry.oldValue & kAttrReparsePoint) && fs_.IsLinkNow(entry.path) != false) {
            ++counts_.linked;
            Name(entry.path, Text(TextId::kUndoReasonNowLink));
            return;
        }
        if (entry.identity) {
            std::optional<EntryIdentity> identity = fs_.IdentityOfLastRead(entry.path);
            if (!identity)
                identity = fs_.Identity(entry.path);
            if (identity && *identity != *entry.identity) {
                ++counts_.replaced;
                Name(entry.path, Text(TextId::kUndoReasonReplaced));
                return;
            }
        }
        const bool directory = (*now & kAttrDirectory) != 0;
        const uint32_t kept = fs_.KeptAttributes(directory);
        // Another entry of the same name, or another change since the command: the user's or another
        // program's, which the undo leaves as it is.
        if (directory != ((entry.oldValue & kAttrDirectory) != 0)) {
            ++counts_.changedSince;
            Name(entry.path, Text(directory ? TextId::kUndoReasonNowFolder : TextId::kUndoReasonNowFile));
            return;
        }
        if (((*now ^ entry.oldValue) & kept) == 0) {
            ++counts_.putBack;
            ++counts_.alreadyBack;
            return;
        }
        if (((*now ^ entry.newValue) & kept) != 0) {
            ++counts_.changedSince;
            Name(entry.path,
                 FormatText(TextId::kUndoReasonChangedSince,
                            {{"now", AttributeNames(*now & kept)}, {"given", AttributeNames(entry.newValue & kept)}}));
            return;
        }
        const uint32_t error = fs_.SetAttributes(entry.path, RestoredValue(entry.oldValue, directory), now);
        if (error == 0)
            ++counts_.putBack;
        else
            NotPutBack(entry.path, error);
    }

    // A line naming a path outside every folder its command started from: left alone.
    void Outside(const std::string& path) {
        ++counts_.outside;
        Name(path, Text(TextId::kUndoReasonOutside));
    }

    const UndoCounts& Counts() const { return counts_; }

    // The first folder between `root` and the entry, or the last one before `root`'s own name where
    // `root` is an entry, that is a link now; nothing when none is. The walk never entered a link,
    // so any such folder became one since. Folders found free of links are remembered: an undo reads
    // a folder's entries one after another.
    std::optional<std::string> LinkOnTheWay(const std::string& path, const std::string& root) {
        size_t from = root.back() == '\\' ? root.size() : root.find_last_of('\\') + 1;
        if (from == 0 || from > path.size())
            return std::nullopt;
        if (root != linkFreeRoot_) {
            linkFreeRoot_ = root;
            linkFree_.clear();
        }
        if (!linkFree_.empty() && path.compare(0, linkFree_.size(), linkFree_) == 0 && linkFree_.size() > from)
            from = linkFree_.size();
        for (size_t end = path.find('\\', from); end != std::string::npos; end = path.find('\\', end + 1)) {
            const std::string folder = path.substr(0, end);
            if (fs_.IsLinkNow(folder) == true)
                return folder;
            linkFree_ = folder + '\\';
        }
        return std::nullopt;
    }

    // The details: what was undone, the counts in sentences, how far the journal could be read, then the
    // first entries not put back.
    std::string Details(bool stopped, uint32_t readError, uint32_t markError) const {
        const TextId head = scan_.command == JournalCommand::kRun ? TextId::kUndoHeadRun : TextId::kUndoHeadJust;
        std::string text = FormatText(head, {{"time", scan_.time}, {"path", scan_.typed}}) + "\n";
        text += CountedText(
            TextId::kUndoPutBack, counts_.putBack,
            {{"already",
              counts_.alreadyBack == 0 ? std::string() : CountedText(TextId::kUndoAlready, counts_.alreadyBack)}});
        // Each count that is not 0, a sentence a line.
        const struct {
            size_t count;
            TextId text;
        } kCounted[] = {{counts_.changedSince, TextId::kUndoChangedSince},
                        {counts_.missing, TextId::kUndoMissing},
                        {counts_.failed, TextId::kUndoFailed},
                        {counts_.linked, TextId::kUndoLinked},
                        {counts_.replaced, TextId::kUndoReplaced},
                        {counts_.outside, TextId::kUndoOutside}};
        for (const auto& counted : kCounted) {
            if (counted.count != 0)
                text += "\n" + CountedText(counted.text, counted.count);
        }
        if (counts_.outside != 0 && scan_.version == kJournalVersionPathsAsTyped &&
            PathsAsTypedRoots(scan_.command, scan_.typed).empty())
            text += "\n" + FormatText(TextId::kUndoPathsAsTyped, {{"path", scan_.typed}});
        if (stopped)
            text += "\n" + std::string(Text(TextId::kUndoStopped));
        if (readError != 0) {
            text += "\n" + FormatText(TextId::kUndoReadFailed, {{"error", fs_.ErrorMessage(readError)}});
        } else if (scan_.rest == JournalScan::Rest::kCut) {
            text += "\n" + FormatText(TextId::kUndoCut, {{"line", std::to_string(scan_.restLine)}});
        } else if (scan_.rest == JournalScan::Rest::kDamaged) {
            text += "\n" + FormatText(TextId::kUndoDamaged, {{"line", std::to_string(scan_.restLine)}});
        }
        if (markError != 0)
            text += "\n" + FormatText(TextId::kUndoMarkFailed, {{"error", fs_.ErrorMessage(markError)}});
        for (const auto& named : named_)
            text += "\n\n" + named.first + "\n" + named.second;
        if (notPutBack_ > named_.size())
            text += "\n\n" + AndMore(notPutBack_ - named_.size());
        return text;
    }

  private:
    void NotPutBack(const std::string& path, uint32_t error) {
        ++(IsNotFound(error) ? counts_.missing : counts_.failed);
        Name(path, fs_.ErrorMessage(error));
    }

    void Name(const std::string& path, std::string reason) {
        ++notPutBack_;
        if (named_.size() < kNamed)
            named_.emplace_back(path, std::move(reason));
    }

    FileSystem& fs_;
    const JournalScan& scan_;
    UndoCounts counts_;
    // A folder whose path from linkFreeRoot_ LinkOnTheWay found free of links, with its "\\".
    std::string linkFree_;
    std::string linkFreeRoot_;
    size_t notPutBack_ = 0;
    std::vector<std::pair<std::string, std::string>> named_;
};

}  // namespace

struct JournalUndo::Undoable {
    std::string name;
    JournalScan head;  // of its first two lines
};

std::optional<JournalUndo::Undoable> JournalUndo::FindUndoable() {
    // An instance offers the last command it ran itself, or nothing: never another instance's that
    // happened to start or end later, which would leave its own for good.
    const std::string& own = inUse_.OwnLast();
    if (!own.empty()) {
        std::optional<Undoable> undoable;
        LookAt(own, &undoable);
        return undoable;
    }
    // A new start offers the command that ended last: its journal, no longer written, was written last.
    for (const std::string& name : journals_.ListByLastWrite()) {
        if (inUse_.Contains(name))
            continue;
        std::optional<Undoable> undoable;
        if (LookAt(name, &undoable) == Look::kDecides)
            return undoable;
    }
    return std::nullopt;
}

JournalUndo::Look JournalUndo::LookAt(const std::string& name, std::optional<Undoable>* undoable) {
    uint32_t error = 0;
    const std::unique_ptr<JournalStore::Reader> reader = journals_.Open(name, &error);
    if (!reader)
        return Look::kPassedOver;  // still written by its command (a sharing violation), or gone
    JournalScan head = ScanJournal(*reader, true);
    // A later version's is offered, so that the undo can say why it leaves it alone.
    if (head.head == JournalScan::Head::kNewer) {
        *undoable = Undoable{name, std::move(head)};
        return Look::kDecides;
    }
    if (head.head == JournalScan::Head::kForeign || !head.hasCommand) {
        // A file that is no journal, or one cut before its command changed anything, holds nothing
        // to undo. One damaged at its start whose lines go on may have changed entries: nothing
        // older may be taken back in its place, and it cannot be read itself.
        return HoldsLinesPastADamagedHead(*reader) ? Look::kDecides : Look::kPassedOver;
    }
    // Only the last command is undone: once it has been, older ones are no longer on offer, as
    // their entries may have been changed by it since.
    if (!UndoneAnywhere(name, *reader))
        *undoable = Undoable{name, std::move(head)};
    return Look::kDecides;
}

bool JournalUndo::UndoneAnywhere(const std::string& name, JournalStore::Reader& reader) {
    // An undo writes its line last; only a journal added to since needs reading whole.
    if (EndsUndone(reader))
        return true;
    const uint64_t size = reader.Size();
    if (undoneScan_ && undoneScan_->name == name && undoneScan_->size == size)
        return undoneScan_->undone;
    const bool undone = MayHoldUndoneLine(reader) && ScanJournal(reader, false).undone;
    undoneScan_ = UndoneScan{name, size, undone};
    return undone;
}

void JournalUndo::RefreshOffer() {
    const std::optional<Undoable> undoable = FindUndoable();
    if (undoable)
        window_.OfferUndo(UndoOffer{undoable->head.typed, undoable->head.time,
                                    undoable->head.command == JournalCommand::kJustThisOne});
    else
        window_.OfferUndo(std::nullopt);
}

void JournalUndo::Run(CommandButton& sender) {
    const std::optional<Undoable> undoable = FindUndoable();
    if (!undoable) {
        sender.SetCaption(Text(TextId::kMainUndoCaption));
        frame_.Finish(Text(TextId::kStatusNothingToUndo), "", DetailsKind::kUndo);
        return;
    }
    const std::string& name = undoable->name;
    // What this instance ran last, from now on: a command nested in the undo's pump takes its place.
    inUse_.SetOwnLast(name);
    // A command nested in the undo's pump must not prune the journal it reads.
    inUse_.Add(name);
    struct Release {
        JournalsInUse& inUse;
        const std::string& name;
        ~Release() { inUse.Remove(name); }
    } release{inUse_, name};

    uint32_t error = 0;
    std::unique_ptr<JournalStore::Reader> reader = journals_.Open(name, &error);
    if (!reader) {
        sender.SetCaption(Text(TextId::kMainUndoCaption));
        frame_.Finish(Text(TextId::kUndoStatusOpenFailed),
                      FormatText(TextId::kUndoOpenFailed, {{"name", name}, {"error", fs_.ErrorMessage(error)}}),
                      DetailsKind::kUndo);
        return;
    }
    const JournalScan scan = ScanJournal(*reader, false);
    if (scan.head == JournalScan::Head::kNewer) {
        sender.SetCaption(Text(TextId::kMainUndoCaption));
        frame_.Finish(Text(TextId::kUndoStatusNewer),
                      FormatText(TextId::kUndoNewer, {{"name", name}, {"format", std::to_string(scan.version)}}),
                      DetailsKind::kUndo);
        return;
    }

    // Another instance of the program may have undone it, or replaced it, since it was looked at.
    if (scan.head == JournalScan::Head::kForeign || !scan.hasCommand || scan.undone) {
        sender.SetCaption(Text(TextId::kMainUndoCaption));
        frame_.Finish(Text(TextId::kStatusNothingToUndo), "", DetailsKind::kUndo);
        return;
    }

    UndoRun run(fs_, scan);
    const std::vector<std::string> roots =
        scan.version == kJournalVersionPathsAsTyped ? PathsAsTypedRoots(scan.command, scan.typed) : scan.roots;
    BackwardLines lines(*reader, scan.entriesBegin, scan.entriesEnd);
    std::string_view text;
    bool stopped = false;
    uint32_t readError = scan.readError;
    while (!stopped && lines.Previous(&text)) {
        const JournalLine entry = ParseJournalLine(text);
        if (entry.kind == JournalLine::Kind::kRoot)
            continue;
        // The forward pass found these lines sound; one that no longer is was changed since.
        if (entry.kind != JournalLine::Kind::kEntry) {
            readError = kErrorHandleEof;
            break;
        }
        window_.ShowStatus(kStatusIndent + entry.path);
        if (const std::string* root = InnermostRoot(entry.path, roots))
            run.PutBack(entry, *root);
        else
            run.Outside(entry.path);
        window_.RepaintNow();
        window_.Pump();
        stopped = frame_.StopRequested();
    }
    if (readError == 0)
        readError = lines.Error();
    sender.SetCaption(Text(TextId::kMainUndoCaption));

    // Marked right after the part that could be read: a cut line and its padding go, a damaged part
    // stays for a person to look at and the mark follows it on a line of its own.
    uint32_t markError = 0;
    if (!stopped && readError == 0) {
        reader.reset();
        const bool damaged = scan.rest == JournalScan::Rest::kDamaged;
        markError = journals_.ReplaceTail(name, damaged ? scan.size : scan.soundEnd,
                                          (damaged ? "\n" : "") + JournalUndoneLine(journals_.LocalTime()));
    }
    frame_.Finish(UndoStatus(run.Counts(), stopped || readError != 0), run.Details(stopped, readError, markError),
                  DetailsKind::kUndo);
}

}  // namespace tarvik
