#pragma once
// The record a running command keeps: what it could not change, and its undo journal. Used by the
// commands, the walk and Undo alone; not part of the engine's interface.
//
// Each command counts its own failures; a command nested in a walk's pump must neither add to the
// walk's count nor reset it. What a nested command changes goes into the journal of the command it
// runs in, in the order it happened, so that undoing that command takes back everything done while it
// ran; only under an undo, which writes none, does a nested command write a journal of its own. The
// journal is made at the first change, so that a command that changes nothing leaves none. It names
// every folder or entry a command started from (its root, in full), nested commands' included: an
// undo puts back nothing outside them.
//
// Write ahead: an entry is changed only once its line is in the journal. The lines that go before
// it (the journal's head, a nested command's root) are written with it, in one Append. Once a line
// cannot be written, none is, and the command changes nothing more: it stops.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/failure_record.h"
#include "engine/base/window_ops.h"
#include "engine/journal/format.h"
#include "engine/journal/in_use.h"
#include "engine/journal/store.h"

namespace tarvik {

class CommandRecord;

// The commands that run now, each started in the pump of the one around it, and what their records
// share: the journals, and the window whose undo offer the outermost withdraws while they run.
class RunningCommands {
  public:
    RunningCommands(JournalStore& journals, JournalsInUse& inUse, CommandWindow& window)
        : journals_(journals), inUse_(inUse), window_(window) {}
    RunningCommands(const RunningCommands&) = delete;
    RunningCommands& operator=(const RunningCommands&) = delete;

    // The innermost command that runs; null when none does.
    CommandRecord* Innermost() const { return innermost_; }
    // The innermost command's record, else that of the walks called outside a command.
    FailureRecord& Failures() const { return *failures_; }

  private:
    friend class CommandRecord;

    JournalStore& journals_;
    JournalsInUse& inUse_;
    CommandWindow& window_;
    FailureRecord outsideCommands_;
    FailureRecord* failures_ = &outsideCommands_;
    CommandRecord* innermost_ = nullptr;
};

// One command's record, the innermost of `running` for as long as it lives.
class CommandRecord {
  public:
    // `kind`: what the journal calls the command; an undo, which has none, writes no journal. `root`:
    // where the command starts from, in full; nothing when the system cannot say.
    CommandRecord(RunningCommands& running,
                  std::optional<JournalCommand> kind,
                  std::string typed,
                  std::optional<std::string> root);
    ~CommandRecord();
    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

    // Writes one entry's change, `fullPath` the entry's full path, with its identity where known, the
    // journal's first lines before the first. True when the change may be made: its line is in the
    // journal, or the command keeps none (an undo). False once the journal cannot be written: the entry
    // must be left as it is.
    bool Record(const std::string& fullPath,
                uint32_t current,
                uint32_t value,
                std::optional<EntryIdentity> identity = std::nullopt);
    // The entry could not be journaled (its full path could not be had): nothing more is written.
    void Fail(uint32_t error);
    // The system's error code where the journal could not be written (from there on), else 0: the
    // command, and every command that writes into the same journal, stops changing entries.
    uint32_t JournalError() const;

  private:
    // The command this one runs in, where that one keeps a journal.
    CommandRecord* JournalingOuter() const;
    void AddRoot(const std::string& root);
    bool StartJournal();
    bool Check(uint32_t error);

    RunningCommands& running_;
    FailureRecord* outer_;
    CommandRecord* outerCommand_;
    FailureRecord record_;
    std::optional<JournalCommand> kind_;
    std::string typed_;
    // Lines not written yet, which go in front of the next entry's: the roots, and once the journal
    // is made its head before them.
    std::string pendingLines_;
    std::unique_ptr<JournalStore::Writer> writer_;
    std::string journalName_;
    bool recorded_ = false;  // an entry's line is in the journal
    bool journalFailed_ = false;
    uint32_t journalError_ = 0;
};

}  // namespace tarvik
