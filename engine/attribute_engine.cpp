#include "engine/attribute_engine.h"

#include <algorithm>

#include "engine/command_record.h"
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

void AttributeEngine::ComputePair() {
    const AttributePair pair = ComputeAttributePair(window_.CheckStates());
    DirAttr = pair.dirAttr;
    FileAttr = pair.fileAttr;
    DirKeep = pair.dirKeep;
    FileKeep = pair.fileKeep;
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

std::optional<std::string> AttributeEngine::StartRoot(const std::string& path) {
    const std::string folder = DirectoryPart(path);
    if (!HasWildcard(path.substr(folder.size())))
        return fs_.FullPath(path);
    // The matches of a wildcard lie in its folder, which is the root then.
    std::optional<std::string> full = fs_.FullPath(folder.empty() ? "." : folder);
    if (full && (full->empty() || full->back() != '\\'))
        *full += '\\';
    return full;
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
        std::string path = typed;
        if (recursive && path.back() == '\\')
            path += "*.*";
        CommandRecord record(*this, recursive ? JournalCommand::kRun : JournalCommand::kJustThisOne, typed,
                             StartRoot(path));
        if (recursive) {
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
    // While an undo runs its button cancels it, whatever it reads: a command nested in the undo's pump
    // may have cleared an earlier cancel.
    if (undoing_ != 0) {
        StopRequested = true;
        return;
    }
    // The offer is withdrawn while a command runs: an undo in the middle of one would take back what
    // the command has not finished.
    if (command_)
        return;
    {
        CommandRecord record(*this, std::nullopt, std::string(), std::nullopt);
        ++undoing_;
        struct Undoing {
            int& count;
            ~Undoing() { --count; }
        } undoing{undoing_};
        sender.SetCaption(kCancelCaption);
        StartCommand();
        Undo(sender);
    }
    RefreshUndoOffer();
}

}  // namespace tarvik
