#pragma once
// Undo: what the window offers to take back, and the taking back of the newest journal's command. It
// knows the commands only through the start and end they share (CommandFrame) and the journals they
// hold (JournalsInUse); the engine decides when an undo may run or be offered.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/command_frame.h"
#include "engine/file_system.h"
#include "engine/journal_store.h"
#include "engine/journals_in_use.h"
#include "engine/window_ops.h"

namespace tarvik {

class JournalUndo {
  public:
    JournalUndo(FileSystem& fileSystem,
                CommandWindow& window,
                JournalStore& journals,
                JournalsInUse& inUse,
                CommandFrame& frame)
        : fs_(fileSystem), window_(window), journals_(journals), inUse_(inUse), frame_(frame) {}
    JournalUndo(const JournalUndo&) = delete;
    JournalUndo& operator=(const JournalUndo&) = delete;

    // Tells the window what Undo would take back now (OfferUndo).
    void RefreshOffer();
    // Puts back the changes of the newest journal's command, each entry given back the value it had
    // before unless it was changed again since, and ends the command with what it did. The caller has
    // started the command and set `sender`'s caption to "Cancel"; the undo puts "&Undo" back.
    void Run(CommandButton& sender);

  private:
    struct Undoable;

    // The newest journal not yet undone, with a look at its head; nothing when there is none, or
    // when a newer one is still being written by another instance of the program.
    std::optional<Undoable> FindUndoable();
    // Whether a journal holds an "undone" line anywhere; remembered for the journal at its size.
    bool UndoneAnywhere(const std::string& name, JournalStore::Reader& reader);

    FileSystem& fs_;
    CommandWindow& window_;
    JournalStore& journals_;
    JournalsInUse& inUse_;
    CommandFrame& frame_;
    // The last journal read whole for an "undone" line: its name, its size then, and the answer.
    struct UndoneScan {
        std::string name;
        uint64_t size = 0;
        bool undone = false;
    };
    std::optional<UndoneScan> undoneScan_;
};

}  // namespace tarvik
