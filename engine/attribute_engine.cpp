#include "engine/attribute_engine.h"

#include <algorithm>

#include "engine/journal_format.h"

namespace tarvik {

const char kCancelCaption[] = "Cancel";
const char kRunCaption[] = "Run";
const char kDoneStatus[] = "  Attributes operation is done.";
const char kEmptyPathMessage[] = "You must chose a directory first.";
const char kEmptyPathCaption[] = "Information";
const char kPathNotFoundStatus[] = "  Path not found: ";
const char kUndoCaption[] = "&Undo";
const char kNothingToUndoStatus[] = "  Nothing to undo.";

namespace {
const char kAllEntries[] = "\\*.*";

// Closes the listing on every way out of a level, an exception included.
class ListingGuard {
  public:
    explicit ListingGuard(FileSystem::Listing& listing) : listing_(listing) {}
    ~ListingGuard() { listing_.Close(); }
    ListingGuard(const ListingGuard&) = delete;
    ListingGuard& operator=(const ListingGuard&) = delete;

  private:
    FileSystem::Listing& listing_;
};

std::string EntriesCouldNotBeChanged(size_t count) {
    return Counted(count, "entry", "entries") + " could not be changed";
}

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}
}  // namespace

void FailureRecord::Add(const std::string& path, uint32_t error) {
    ++count_;
    if (kept_.size() < kKept)
        kept_.push_back({path, error});
}

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string DoneStatus(size_t failures) {
    if (failures == 0)
        return kDoneStatus;
    // Short enough to fit the status line whole, count included, even beside the Undo button that a
    // command which changed something leaves there: the done text with the count after it, or "could
    // not be changed", would be cut off.
    return "  Done: " + Counted(failures, "entry was", "entries were") + " not changed.";
}

// Each command counts its own failures; a command nested in a walk's pump must neither add to the
// walk's count nor reset it. What a nested command changes goes into the journal of the command it
// runs in, in the order it happened, so that undoing that command takes back everything done while it
// ran; only under an undo, which writes none, does a nested command write a journal of its own. The
// journal is made at the first change, so that a command that changes nothing leaves none.
class AttributeEngine::CommandRecord {
  public:
    // `kind`: what the journal calls the command; an undo, which has none, writes no journal.
    CommandRecord(AttributeEngine& engine, std::optional<JournalCommand> kind, std::string typed)
        : engine_(engine),
          outer_(engine.failures_),
          outerCommand_(engine.command_),
          kind_(kind),
          typed_(std::move(typed)) {
        engine_.failures_ = &record_;
        engine_.command_ = this;
        if (!outerCommand_)
            engine_.window_.OfferUndo(std::nullopt);
    }
    ~CommandRecord() {
        writer_.reset();  // ends the journal cleanly
        if (!journalName_.empty()) {
            auto& inUse = engine_.journalsInUse_;
            inUse.erase(std::find(inUse.begin(), inUse.end(), journalName_));
        }
        engine_.failures_ = outer_;
        engine_.command_ = outerCommand_;
    }
    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

    // Writes one entry's change, the journal's first lines before the first.
    void Record(const std::string& path, uint32_t current, uint32_t value) {
        if (CommandRecord* outer = JournalingOuter()) {
            outer->Record(path, current, value);
            return;
        }
        if (!kind_ || journalFailed_)
            return;
        if (!writer_ && !StartJournal())
            return;
        Check(writer_->Append(JournalEntryLine(current, value, path)));
    }

    // The system's error code where the journal could not be written (from there on), else 0.
    uint32_t JournalError() const {
        const CommandRecord* outer = JournalingOuter();
        return outer ? outer->JournalError() : journalError_;
    }

  private:
    // The command this one runs in, where that one keeps a journal.
    CommandRecord* JournalingOuter() const {
        return kind_ && outerCommand_ && outerCommand_->kind_ ? outerCommand_ : nullptr;
    }

    bool StartJournal() {
        uint32_t error = 0;
        std::string name;
        writer_ = engine_.journals_.Create(&name, &error);
        if (!writer_) {
            journalFailed_ = true;
            journalError_ = error;
            return false;
        }
        journalName_ = name;
        engine_.journalsInUse_.push_back(name);
        engine_.PruneJournals();
        return Check(
            writer_->Append(JournalHeaderLine() + JournalCommandLine(*kind_, engine_.journals_.LocalTime(), typed_)));
    }

    bool Check(uint32_t error) {
        if (error == 0)
            return true;
        // What is written stays sound and can be undone; what follows is not written at all.
        journalFailed_ = true;
        journalError_ = error;
        return false;
    }

    AttributeEngine& engine_;
    FailureRecord* outer_;
    CommandRecord* outerCommand_;
    FailureRecord record_;
    std::optional<JournalCommand> kind_;
    std::string typed_;
    std::unique_ptr<JournalStore::Writer> writer_;
    std::string journalName_;
    bool journalFailed_ = false;
    uint32_t journalError_ = 0;
};

void AttributeEngine::ComputePair() {
    const AttributePair pair = ComputeAttributePair(window_.CheckStates());
    DirAttr = pair.dirAttr;
    FileAttr = pair.fileAttr;
}

void AttributeEngine::SetEntryAttributes(const std::string& path, std::optional<uint32_t> current, bool listed) {
    // One attribute read answers both "file exists" and "directory exists".
    uint32_t error = fs_.LastError();
    if (current) {
        const uint32_t value = (*current & kAttrDirectory) == 0 ? FileAttr : DirAttr;
        RecordChange(path, *current, value);
        error = fs_.SetAttributes(path, value, current);
    }
    if (error == 0)
        return;
    // An entry that is gone by the time it is changed has nothing left to change. A listed name that
    // ends in a full stop or a blank is not gone, though: the system drops those from every name it
    // is given, so it never finds the entry under its own.
    const bool unreachableName = listed && (path.back() == '.' || path.back() == ' ');
    if (!IsNotFound(error) || unreachableName)
        failures_->Add(path, error);
}

void AttributeEngine::RecordChange(const std::string& path, uint32_t current, uint32_t value) {
    if (!command_)
        return;
    // What reaches the system; an attribute the file system would not keep is no change.
    const uint32_t given = MergeAttributes(value, &current);
    if (((given ^ current) & fs_.KeptAttributes((current & kAttrDirectory) != 0)) == 0)
        return;
    command_->Record(path, current, given);
}

bool AttributeEngine::JournalInUse(const std::string& name) const {
    return std::find(journalsInUse_.begin(), journalsInUse_.end(), name) != journalsInUse_.end();
}

void AttributeEngine::PruneJournals() {
    const std::vector<std::string> names = journals_.List();
    for (size_t i = kJournalsKept; i < names.size(); ++i) {
        if (!JournalInUse(names[i]))
            journals_.Remove(names[i]);
    }
}

void AttributeEngine::SetTreeAttributes(const std::string& pattern) {
    Walk(pattern, true);
}

uint32_t AttributeEngine::Walk(const std::string& pattern, bool listingCounts) {
    const std::string directory = DirectoryPart(pattern);
    FoundEntry entry;
    std::unique_ptr<FileSystem::Listing> listing = fs_.FindFirst(pattern, kListingMask, &entry);
    if (!listing) {
        const uint32_t error = fs_.LastError();
        // Below a file the system answers "not a directory"; a pattern matching nothing, "not found".
        if (listingCounts && !IsNotFound(error) && error != kErrorNoMoreFiles && error != kErrorDirectory)
            failures_->Add(pattern, error);
        return error != 0 ? error : kErrorFileNotFound;
    }
    ListingGuard guard(*listing);
    do {
        // Skips "." and ".." and every other name that begins with a full stop, with all below it.
        if (!entry.name.empty() && entry.name[0] == '.')
            continue;

        const std::string fullPath = directory + entry.name;
        window_.ShowStatus(kStatusIndent + fullPath);
        std::optional<uint32_t> current = fs_.ReadAttributes(fullPath);
        // What the listing knows of a link counts too: the change must then reach the link alone.
        if (current)
            *current |= entry.attributes & kAttrReparsePoint;
        SetEntryAttributes(fullPath, current, true);
        window_.RepaintNow();
        window_.Pump();
        if (StopRequested) {
            listing->Close();
            window_.SetIdleCursor();
            window_.ResetRunCaption();
            return 0;
        }
        // Below a file nothing can be listed, so that listing is not even tried. A folder that the
        // listing reports as a link or junction keeps its own value but is not entered: it could
        // lead back into the tree or out of it. Where the entry could not be read, it counts once
        // already, whatever its listing answers.
        const bool isFile = current && (*current & kAttrDirectory) == 0;
        if (!isFile && !IsLink(entry))
            Walk(fullPath + kAllEntries, current.has_value());
    } while (listing->FindNext(&entry));
    return 0;
}

bool AttributeEngine::NamesNothing(const std::string& pattern) {
    const std::string folder = DirectoryPart(pattern);
    if (!HasWildcard(pattern.substr(folder.size())))
        return true;
    // A wildcard that matches nothing in a folder that is there has simply nothing to do.
    return !folder.empty() && !fs_.DirectoryExists(folder);
}

void AttributeEngine::StartCommand() {
    window_.ShowStatus("");
    window_.RepaintNow();
    window_.SetBusyCursor();
    StopRequested = false;
    fs_.BeginCommand();
}

void AttributeEngine::Complete(const std::string& status) {
    const FailureRecord& record = *failures_;
    std::string details;
    if (record.Count() != 0) {
        details = EntriesCouldNotBeChanged(record.Count()) + ":";
        for (const FailureRecord::Failure& failure : record.Kept())
            details += "\n\n" + failure.path + "\n" + fs_.ErrorMessage(failure.error);
        if (record.Count() > record.Kept().size())
            details += "\n\n... and " + std::to_string(record.Count() - record.Kept().size()) + " more.";
    }
    if (const uint32_t error = command_ ? command_->JournalError() : 0) {
        if (!details.empty())
            details += "\n\n";
        details +=
            "Undo cannot take back all of this: its undo journal could not be written.\n" + fs_.ErrorMessage(error);
    }
    Finish(status, details, DetailsKind::kNotChanged);
}

void AttributeEngine::Finish(const std::string& status, const std::string& details, DetailsKind kind) {
    window_.ShowStatus(status);
    window_.AnnounceStatus();
    if (!details.empty())
        window_.ShowStatusDetails(details, kind);
    window_.RepaintNow();
    window_.SetIdleCursor();
    StopRequested = false;
}

void AttributeEngine::RunOne(const std::string& path) {
    const std::optional<uint32_t> current = fs_.ReadAttributes(path);
    if (!current && IsNotFound(fs_.LastError())) {
        Complete(kPathNotFoundStatus + path);
        return;
    }
    SetEntryAttributes(path, current, false);
    const std::vector<FailureRecord::Failure>& failed = failures_->Kept();
    if (failed.empty())
        Complete(kDoneStatus);
    else
        Complete(kStatusIndent + std::string("Could not change ") + path + ": " + fs_.ErrorMessage(failed[0].error));
}

void AttributeEngine::BtnRunClick(CommandButton& sender) {
    window_.PlayClickSound();
    const std::string typed = window_.PathText();
    if (typed.empty()) {
        window_.ShowInformation(kEmptyPathMessage, kEmptyPathCaption);
        window_.FocusPathField();
        return;
    }
    const bool recursive = sender.Tag() == 0;
    if (recursive && sender.Caption() == kCancelCaption) {
        StopRequested = true;
        sender.SetCaption(kRunCaption);
        return;
    }
    if (!recursive && typed.back() == '\\')
        return;
    {
        CommandRecord record(*this, recursive ? JournalCommand::kRun : JournalCommand::kJustThisOne, typed);
        if (recursive) {
            std::string path = typed;
            if (path.back() == '\\')
                path += "*.*";
            sender.SetCaption(kCancelCaption);
            StartCommand();
            ComputePair();
            const uint32_t listed = Walk(path, true);
            sender.SetCaption(kRunCaption);
            if (IsNotFound(listed) && NamesNothing(path))
                Complete(kPathNotFoundStatus + typed);
            else
                Complete(DoneStatus(failures_->Count()));
        } else {
            StartCommand();
            ComputePair();
            RunOne(typed);
        }
    }
    if (!command_)
        RefreshUndoOffer();
}

void AttributeEngine::BtnUndoClick(CommandButton& sender) {
    window_.PlayClickSound();
    if (sender.Caption() == kCancelCaption) {
        StopRequested = true;
        sender.SetCaption(kUndoCaption);
        return;
    }
    // The offer is withdrawn while a command runs: an undo in the middle of one would take back what
    // the command has not finished.
    if (command_)
        return;
    {
        CommandRecord record(*this, std::nullopt, std::string());
        sender.SetCaption(kCancelCaption);
        StartCommand();
        Undo(sender);
    }
    RefreshUndoOffer();
}

}  // namespace tarvik
