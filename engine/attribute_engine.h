#pragma once
// The attribute pair, the recursive walk and the Run / Cancel / "just this one" and Undo commands.
//
// Everything runs on the GUI thread. The walk pumps the message queue after every entry, so
// BtnRunClick can run again nested inside a walk that an earlier call started: a click on the button
// now captioned "Cancel" sets StopRequested, "just this one" recomputes the pair, another Run starts a
// second walk inside the first. The fields are therefore read afresh at each use.
//
// Every Run and "just this one" writes what it changes to a journal of its own before it changes it,
// and Undo puts the last command's changes back from that journal (journal/undo.h). The engine composes
// the walk (attribute_walk.h), the command records (command_record.h), the start and end of a command
// (command_frame.h) and the undo, and alone decides which command may run when.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/attribute_walk.h"
#include "engine/base/command_frame.h"
#include "engine/base/command_texts.h"
#include "engine/base/failure_record.h"
#include "engine/base/file_system.h"
#include "engine/base/window_ops.h"
#include "engine/command_record.h"
#include "engine/journal/in_use.h"
#include "engine/journal/store.h"
#include "engine/journal/undo.h"

namespace tarvik {

class AttributeEngine {
  public:
    AttributeEngine(FileSystem& fileSystem, CommandWindow& window, JournalStore& journals)
        : fs_(fileSystem),
          window_(window),
          journalsInUse_(journals),
          running_(journals, journalsInUse_, window),
          frame_(fileSystem, window, StopRequested),
          walk_(fileSystem, window, running_, WalkValues{FileAttr, DirAttr, FileKeep, DirKeep, StopRequested}),
          undo_(fileSystem, window, journals, journalsInUse_, frame_) {}
    AttributeEngine(const AttributeEngine&) = delete;
    AttributeEngine& operator=(const AttributeEngine&) = delete;

    // Tag 0: run recursively, or cancel the running walk when the caption reads "Cancel".
    // Tag 1: the path itself only.
    void BtnRunClick(CommandButton& sender);

    // Puts back what the last command not yet undone changed, or cancels the running undo. Does
    // nothing while another command runs. The button reads "Cancel" while its undo runs.
    void BtnUndoClick(CommandButton& sender);
    // An undo runs (it may be waiting on a command nested in its pump): its button shows and cancels it.
    bool UndoRunning() const { return undoing_ != 0; }

    // Tells the window what Undo would take back now (OfferUndo). Called once the window is up and
    // whenever another instance may have changed the journals (the window activated); the commands
    // call it themselves whenever the offer may have changed. Does nothing while a command runs.
    void RefreshUndoOffer();

    // Gives the pair to everything `pattern` matches and to everything below each match. What could not
    // be changed or listed is counted in Failures(); a pattern that names nothing is not a failure.
    void SetTreeAttributes(const std::string& pattern);

    void ComputePair();

    // The record of the command that runs now (the innermost, when commands are nested), else of the
    // walks called outside a command.
    const FailureRecord& Failures() const { return running_.Failures(); }

    uint32_t FileAttr = 0;
    uint32_t DirAttr = 0;
    bool StopRequested = false;
    // What an entry keeps of its own, from the boxes "as it is"; computed with the pair.
    uint32_t FileKeep = 0;
    uint32_t DirKeep = 0;

  private:
    // The pattern names no existing entry: its folder is missing, or its last component names none.
    bool NamesNothing(const std::string& pattern);
    // The end of a command: its status text, the details of what failed (the record's), the idle cursor.
    void Complete(const std::string& status);
    // "just this one" on `path`, made whole from `typed`, which the status texts name.
    void RunOne(const std::string& path, const std::string& typed);
    // Where a command on `whole` (a pattern or a path of "just this one", made whole) starts from: the
    // entry it names, or the folder a wildcard lists. Undo keeps within it.
    static std::string StartRoot(const std::string& whole);
    // The error that stopped the running command's journal, else 0.
    uint32_t JournalError() const;

    FileSystem& fs_;
    CommandWindow& window_;
    // The journals being written or undone now, which no pruning may take.
    JournalsInUse journalsInUse_;
    RunningCommands running_;
    CommandFrame frame_;
    AttributeWalk walk_;
    JournalUndo undo_;
    int undoing_ = 0;    // undos running, nested ones counted
    int runsGoing_ = 0;  // Runs (Tag 0) going, nested ones counted
};

}  // namespace tarvik
