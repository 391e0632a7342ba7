#include "engine/command_record.h"

#include <algorithm>

namespace tarvik {

AttributeEngine::CommandRecord::CommandRecord(AttributeEngine& engine,
                                              std::optional<JournalCommand> kind,
                                              std::string typed,
                                              std::optional<std::string> root)
    : engine_(engine), outer_(engine.failures_), outerCommand_(engine.command_), kind_(kind), typed_(std::move(typed)) {
    engine_.failures_ = &record_;
    engine_.command_ = this;
    if (!outerCommand_)
        engine_.window_.OfferUndo(std::nullopt);
    if (root && kind_) {
        if (CommandRecord* outer = JournalingOuter())
            outer->AddRoot(*root);
        else
            pendingRoots_.push_back(std::move(*root));
    }
}

AttributeEngine::CommandRecord::~CommandRecord() {
    writer_.reset();  // ends the journal cleanly
    if (!journalName_.empty()) {
        auto& inUse = engine_.journalsInUse_;
        inUse.erase(std::find(inUse.begin(), inUse.end(), journalName_));
    }
    engine_.failures_ = outer_;
    engine_.command_ = outerCommand_;
}

void AttributeEngine::CommandRecord::Record(const std::string& fullPath, uint32_t current, uint32_t value) {
    if (CommandRecord* outer = JournalingOuter()) {
        outer->Record(fullPath, current, value);
        return;
    }
    if (!kind_ || journalFailed_)
        return;
    if (!writer_ && !StartJournal())
        return;
    Check(writer_->Append(JournalEntryLine(current, value, fullPath)));
}

void AttributeEngine::CommandRecord::Fail(uint32_t error) {
    if (CommandRecord* outer = JournalingOuter()) {
        outer->Fail(error);
        return;
    }
    if (kind_ && !journalFailed_)
        Check(error);
}

uint32_t AttributeEngine::CommandRecord::JournalError() const {
    const CommandRecord* outer = JournalingOuter();
    return outer ? outer->JournalError() : journalError_;
}

AttributeEngine::CommandRecord* AttributeEngine::CommandRecord::JournalingOuter() const {
    return kind_ && outerCommand_ && outerCommand_->kind_ ? outerCommand_ : nullptr;
}

void AttributeEngine::CommandRecord::AddRoot(const std::string& root) {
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

bool AttributeEngine::CommandRecord::StartJournal() {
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
    std::string head = JournalHeaderLine() + JournalCommandLine(*kind_, engine_.journals_.LocalTime(), typed_);
    for (const std::string& root : pendingRoots_)
        head += JournalRootLine(root);
    pendingRoots_.clear();
    return Check(writer_->Append(head));
}

bool AttributeEngine::CommandRecord::Check(uint32_t error) {
    if (error == 0)
        return true;
    // What is written stays sound and can be undone; what follows is not written at all.
    journalFailed_ = true;
    journalError_ = error;
    return false;
}

}  // namespace tarvik
