#pragma once
// Undo: what the window offers to take back, and the taking back of that journal's command. It
// knows the commands only through the start and end they share (CommandFrame) and the journals they
// hold (JournalsInUse); the engine decides when an undo may run or be offered.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/command_frame.h"
#include "engine/base/file_system.h"
#include "engine/base/window_ops.h"
#include "engine/journal/in_use.h"
#include "engine/journal/store.h"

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
    // Puts back the changes of the offered journal's command, each entry given back the value it had
    // before unless it was changed again since, and ends the command with what it did. The caller has
    // started the command and set `sender`'s caption to "Cancel"; the undo puts "&Undo" back.
    void Run(CommandButton& sender);

  private:
    struct Undoable;

    // The journal Undo takes back, with a look at its head: that of the last command this instance
    // ran or undid, or, before it has run any, of the command that ended last; nothing when that one
    // is undone already, or cannot be read although it may have changed entries.
    std::optional<Undoable> FindUndoable();
    // What a journal says about the offer: it decides it (`*undoable` then holds it, or nothing is
    // offered), or it is passed over for an older one (no journal, one cut before its first change,
    // or one another instance still writes).
    enum class Look { kDecides, kPassedOver };
    Look LookAt(const std::string& name, std::optional<Undoable>* undoable);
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
