#include "engine/attribute_engine.h"

#include <string>
#include <vector>

#include "engine/base/whole_path.h"
#include "engine/journal/format.h"

namespace tarvik {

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
        details = CountedText(TextId::kFailureHead, record.Count());
        for (const FailureRecord::Failure& failure : record.Kept())
            details += "\n\n" + failure.path + "\n" + fs_.ErrorMessage(failure.error);
        if (record.Count() > record.Kept().size())
            details += "\n\n" + AndMore(record.Count() - record.Kept().size());
    }
    if (const uint32_t error = JournalError()) {
        if (!details.empty())
            details += "\n\n";
        details += FormatText(TextId::kFailureJournal, {{"error", fs_.ErrorMessage(error)}});
    }
    frame_.Finish(status, details, DetailsKind::kNotChanged);
}

uint32_t AttributeEngine::JournalError() const {
    const CommandRecord* command = running_.Innermost();
    return command ? command->JournalError() : 0;
}

void AttributeEngine::RunOne(const std::string& path, const std::string& typed) {
    const std::optional<uint32_t> current = fs_.ReadAttributes(path);
    if (!current && IsNotFound(fs_.LastError())) {
        Complete(FormatText(TextId::kStatusPathNotFound, {{"path", typed}}));
        return;
    }
    walk_.SetEntryAttributes(path, current, false);
    const std::vector<FailureRecord::Failure>& failed = running_.Failures().Kept();
    if (JournalError() != 0)
        Complete(Text(TextId::kStatusJournalStopped));
    else if (failed.empty())
        Complete(Text(TextId::kStatusDone));
    else
        Complete(
            FormatText(TextId::kStatusCouldNotChange, {{"path", typed}, {"error", fs_.ErrorMessage(failed[0].error)}}));
}

std::string AttributeEngine::StartRoot(const std::string& whole) {
    // The matches of a wildcard lie in its folder, which is the root then.
    return NamesWildcardMatches(whole) ? DirectoryPart(whole) : whole;
}

void AttributeEngine::BtnRunClick(CommandButton& sender) {
    window_.PlayClickSound();
    const std::string typed = window_.PathText();
    if (typed.empty()) {
        window_.ShowInformation(Text(TextId::kMessageEmptyPath), Text(TextId::kMessageEmptyPathCaption));
        window_.FocusPathField();
        return;
    }
    const bool recursive = sender.Tag() == 0;
    if (recursive && sender.Caption() == Text(TextId::kMainCancelCaption)) {
        StopRequested = true;
        sender.SetCaption(Text(TextId::kMainRunCaption));
        return;
    }
    // A trailing separator names a folder's inside, which "just this one" leaves alone.
    if (!recursive && NamesInside(typed))
        return;
    // Made whole once: the walk builds every entry's path from it, and the journal names its root.
    const std::optional<std::string> whole = WholePath(fs_, typed);
    const uint32_t wholeError = whole ? 0 : fs_.LastError();
    {
        std::string path = whole ? *whole : typed;
        if (recursive && NamesInside(typed))
            path += "*.*";
        CommandRecord record(running_, recursive ? JournalCommand::kRun : JournalCommand::kJustThisOne, typed,
                             whole ? std::optional<std::string>(StartRoot(path)) : std::nullopt);
        // Counted while it goes, so that the visible button cancels it, whichever Run button started it.
        struct RunGoing {
            int& count;
            const bool going;
            RunGoing(int& runs, bool run) : count(runs), going(run) { count += going; }
            ~RunGoing() { count -= going; }
        } runGoing(runsGoing_, recursive);
        const auto runEnds = [&] {
            sender.SetCaption(Text(TextId::kMainRunCaption));
            // A Run this one was nested in goes on, and the visible button cancels that one.
            window_.SetRunCaption(runsGoing_ > 1 ? Text(TextId::kMainCancelCaption) : Text(TextId::kMainRunCaption));
        };
        if (recursive) {
            sender.SetCaption(Text(TextId::kMainCancelCaption));
            window_.SetRunCaption(Text(TextId::kMainCancelCaption));
        }
        frame_.Start();
        ComputePair();
        if (whole && NamesNoEntry(typed, *whole)) {
            if (recursive)
                runEnds();
            Complete(FormatText(TextId::kStatusPathNotFound, {{"path", typed}}));
        } else if (!whole) {
            running_.Failures().Add(typed, wholeError);
            if (recursive)
                runEnds();
            Complete(recursive ? DoneStatus(1)
                               : FormatText(TextId::kStatusCouldNotChange,
                                            {{"path", typed}, {"error", fs_.ErrorMessage(wholeError)}}));
        } else if (recursive) {
            const uint32_t listed = walk_.Walk(path, true);
            runEnds();
            if (JournalError() != 0)
                Complete(Text(TextId::kStatusJournalStopped));
            else if (IsNotFound(listed) && NamesNothing(path))
                Complete(FormatText(TextId::kStatusPathNotFound, {{"path", typed}}));
            else
                Complete(DoneStatus(running_.Failures().Count()));
        } else {
            RunOne(*whole, typed);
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
        sender.SetCaption(Text(TextId::kMainCancelCaption));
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
