#include "engine/attribute_engine.h"

#include <string>
#include <vector>

#include "engine/journal_format.h"

namespace tarvik {

namespace {
std::string EntriesCouldNotBeChanged(size_t count) {
    return Counted(count, "entry", "entries") + " could not be changed";
}
}  // namespace

void AttributeEngine::ComputePair() {
    const AttributePair pair = ComputeAttributePair(window_.CheckStates());
    DirAttr = pair.dirAttr;
    FileAttr = pair.fileAttr;
    DirKeep = pair.dirKeep;
    FileKeep = pair.fileKeep;
}

bool AttributeEngine::NamesNothing(const std::string& pattern) {
    if (!NamesWildcardMatches(pattern))
        return true;
    const std::string folder = DirectoryPart(pattern);
    // A wildcard that matches nothing in a folder that is there has simply nothing to do.
    return !folder.empty() && !fs_.DirectoryExists(folder);
}

void AttributeEngine::SetTreeAttributes(const std::string& pattern) {
    walk_.Walk(pattern, true);
}

void AttributeEngine::Complete(const std::string& status) {
    const FailureRecord& record = running_.Failures();
    std::string details;
    if (record.Count() != 0) {
        details = EntriesCouldNotBeChanged(record.Count()) + ":";
        for (const FailureRecord::Failure& failure : record.Kept())
            details += "\n\n" + failure.path + "\n" + fs_.ErrorMessage(failure.error);
        if (record.Count() > record.Kept().size())
            details += "\n\n... and " + std::to_string(record.Count() - record.Kept().size()) + " more.";
    }
    const CommandRecord* command = running_.Innermost();
    if (const uint32_t error = command ? command->JournalError() : 0) {
        if (!details.empty())
            details += "\n\n";
        details +=
            "Undo cannot take back all of this: its undo journal could not be written.\n" + fs_.ErrorMessage(error);
    }
    frame_.Finish(status, details, DetailsKind::kNotChanged);
}

void AttributeEngine::RunOne(const std::string& path) {
    const std::optional<uint32_t> current = fs_.ReadAttributes(path);
    if (!current && IsNotFound(fs_.LastError())) {
        Complete(kPathNotFoundStatus + path);
        return;
    }
    walk_.SetEntryAttributes(path, current, false);
    const std::vector<FailureRecord::Failure>& failed = running_.Failures().Kept();
    if (failed.empty())
        Complete(kDoneStatus);
    else
        Complete(kStatusIndent + std::string("Could not change ") + path + ": " + fs_.ErrorMessage(failed[0].error));
}

std::optional<std::string> AttributeEngine::StartRoot(const std::string& path) {
    if (!NamesWildcardMatches(path))
        return fs_.FullPath(path);
    // The matches of a wildcard lie in its folder, which is the root then.
    const std::string folder = DirectoryPart(path);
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
        CommandRecord record(running_, recursive ? JournalCommand::kRun : JournalCommand::kJustThisOne, typed,
                             StartRoot(path));
        if (recursive) {
            ++runsGoing_;
            struct RunGoing {
                int& count;
                ~RunGoing() { --count; }
            } going{runsGoing_};
            // The visible button cancels it too, whichever Run button started it.
            sender.SetCaption(kCancelCaption);
            window_.SetRunCaption(kCancelCaption);
            frame_.Start();
            ComputePair();
            const uint32_t listed = walk_.Walk(path, true);
            sender.SetCaption(kRunCaption);
            // A Run this one was nested in goes on, and the visible button cancels that one.
            window_.SetRunCaption(runsGoing_ > 1 ? kCancelCaption : kRunCaption);
            if (IsNotFound(listed) && NamesNothing(path))
                Complete(kPathNotFoundStatus + typed);
            else
                Complete(DoneStatus(running_.Failures().Count()));
        } else {
            frame_.Start();
            ComputePair();
            RunOne(typed);
        }
    }
    if (!running_.Innermost())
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
    if (running_.Innermost())
        return;
    {
        CommandRecord record(running_, std::nullopt, std::string(), std::nullopt);
        ++undoing_;
        struct Undoing {
            int& count;
            ~Undoing() { --count; }
        } undoing{undoing_};
        sender.SetCaption(kCancelCaption);
        frame_.Start();
        undo_.Run(sender);
    }
    RefreshUndoOffer();
}

void AttributeEngine::RefreshUndoOffer() {
    // A command withdrew the offer at its start and makes it again at its end.
    if (running_.Innermost())
        return;
    undo_.RefreshOffer();
}

}  // namespace tarvik
