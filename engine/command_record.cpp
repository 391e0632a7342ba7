#include "engine/command_record.h"

namespace tarvik {

CommandRecord::CommandRecord(RunningCommands& running,
                             std::optional<JournalCommand> kind,
                             std::string typed,
                             std::optional<std::string> root)
    : running_(running),
      outer_(running.failures_),
      outerCommand_(running.innermost_),
      kind_(kind),
      typed_(std::move(typed)) {
    running_.failures_ = &record_;
    running_.innermost_ = this;
    if (!outerCommand_)
        running_.window_.OfferUndo(std::nullopt);
    if (root && kind_) {
        if (CommandRecord* outer = JournalingOuter())
            outer->AddRoot(*root);
        else
            pendingRoots_.push_back(std::move(*root));
    }
}

CommandRecord::~CommandRecord() {
    writer_.reset();  // ends the journal cleanly
    if (!journalName_.empty())
        running_.inUse_.Remove(journalName_);
    running_.failures_ = outer_;
    running_.innermost_ = outerCommand_;
}

void CommandRecord::Record(const std::string& fullPath,
                           uint32_t current,
                           uint32_t value,
                           std::optional<EntryIdentity> identity) {
    if (CommandRecord* outer = JournalingOuter()) {
        outer->Record(fullPath, current, value, identity);
        return;
    }
    if (!kind_ || journalFailed_)
        return;
    if (!writer_ && !StartJournal())
        return;
    Check(writer_->Append(JournalEntryLine(current, value, fullPath, identity)));
}

void CommandRecord::Fail(uint32_t error) {
    if (CommandRecord* outer = JournalingOuter()) {
        outer->Fail(error);
        return;
    }
    if (kind_ && !journalFailed_)
        Check(error);
}

uint32_t CommandRecord::JournalError() const {
    const CommandRecord* outer = JournalingOuter();
    return outer ? outer->JournalError() : journalError_;
}

CommandRecord* CommandRecord::JournalingOuter() const {
    return kind_ && outerCommand_ && outerCommand_->kind_ ? outerCommand_ : nullptr;
}

void CommandRecord::AddRoot(const std::string& root) {
    if (CommandRecord* outer = JournalingOuter()) {
        outer->AddRoot(root);
        return;
    }
    if (!writer_) {
        pendingRoots_.push_back(root);
        return;
    }
    if (!journalFailed_)
        Check(writer_->Append(JournalRootLine(root)));
}

bool CommandRecord::StartJournal() {
    JournalStore& journals = running_.journals_;
    uint32_t error = 0;
    std::string name;
    writer_ = journals.Create(&name, &error);
    if (!writer_) {
        journalFailed_ = true;
        journalError_ = error;
        return false;
    }
    journalName_ = name;
    running_.inUse_.Add(name);
    running_.inUse_.Prune();
    std::string head = JournalHeaderLine() + JournalCommandLine(*kind_, journals.LocalTime(), typed_);
    for (const std::string& root : pendingRoots_)
        head += JournalRootLine(root);
    pendingRoots_.clear();
    return Check(writer_->Append(head));
}

bool CommandRecord::Check(uint32_t error) {
    if (error == 0)
        return true;
    // What is written stays sound and can be undone; what follows is not written at all.
    journalFailed_ = true;
    journalError_ = error;
    return false;
}

}  // namespace tarvik
