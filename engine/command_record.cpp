#include "engine/command_record.h"

namespace tarvik {

namespace {
constexpr uint32_t kErrorCannotMake = 82;  // where a store gives no code of its own
}  // namespace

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
            AddRoot(*root);
    }
}

CommandRecord::~CommandRecord() {
    writer_.reset();  // ends the journal cleanly
    if (!journalName_.empty()) {
        running_.inUse_.Remove(journalName_);
        // Made, but not even its first line could be written: it holds nothing to undo.
        if (!recorded_)
            running_.journals_.Remove(journalName_);
    }
    running_.failures_ = outer_;
    running_.innermost_ = outerCommand_;
}

bool CommandRecord::Record(const std::string& fullPath,
                           uint32_t current,
                           uint32_t value,
                           std::optional<EntryIdentity> identity) {
    if (CommandRecord* outer = JournalingOuter())
        return outer->Record(fullPath, current, value, identity);
    if (!kind_)
        return true;  // an undo keeps no journal
    if (journalFailed_ || (!writer_ && !StartJournal()))
        return false;
    const std::string line = JournalEntryLine(current, value, fullPath, identity);
    uint32_t error;
    if (pendingLines_.empty()) {
        error = writer_->Append(line);
    } else {
        pendingLines_ += line;
        error = writer_->Append(pendingLines_);
        pendingLines_.clear();
    }
    if (!Check(error))
        return false;
    if (!recorded_) {
        recorded_ = true;
        running_.inUse_.SetOwnLast(journalName_);
    }
    return true;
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
    // An undo has no kind, so the chain stops there: a Run inside an undo writes its own journal,
    // and a second Run inside that Run writes to the first one's.
    return kind_ && outerCommand_ && outerCommand_->kind_ ? outerCommand_ : nullptr;
}

void CommandRecord::AddRoot(const std::string& root) {
    if (CommandRecord* outer = JournalingOuter()) {
        outer->AddRoot(root);
        return;
    }
    // Written in front of the next entry's line, which is the first that may lie below it.
    if (!journalFailed_)
        pendingLines_ += JournalRootLine(root);
}

bool CommandRecord::StartJournal() {
    JournalStore& journals = running_.journals_;
    uint32_t error = 0;
    std::string name;
    writer_ = journals.Create(&name, &error);
    if (!writer_)
        return Check(error != 0 ? error : kErrorCannotMake);
    journalName_ = name;
    running_.inUse_.Add(name);
    running_.inUse_.Prune();
    pendingLines_ = JournalHeaderLine() + JournalCommandLine(*kind_, journals.LocalTime(), typed_) + pendingLines_;
    return true;
}

bool CommandRecord::Check(uint32_t error) {
    if (error == 0)
        return true;
    // What is written stays sound and can be undone; what follows is not written, nor changed.
    journalFailed_ = true;
    journalError_ = error;
    pendingLines_.clear();
    return false;
}

}  // namespace tarvik
