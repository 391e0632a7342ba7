#pragma once
// The captions and status texts the commands show, and the counts an undo reports in them.

#include <cstddef>
#include <string>

namespace tarvik {

extern const char kCancelCaption[];        // "Cancel"
extern const char kRunCaption[];           // "&Run": its letter stays, so Alt+R runs again
extern const char kDoneStatus[];           // "  Attributes operation is done."
extern const char kEmptyPathMessage[];     // "You must chose a directory first."
extern const char kEmptyPathCaption[];     // "Information"
extern const char kPathNotFoundStatus[];   // "  Path not found: ", followed by the path as typed
extern const char kUndoCaption[];          // "&Undo"
extern const char kNothingToUndoStatus[];  // "  Nothing to undo."
// A command that stopped because its undo journal could not be written, before the entry it was at.
extern const char kJournalStoppedStatus[];

// Every status text begins with two blanks.
inline constexpr char kStatusIndent[] = "  ";

// `count` and the word that goes with it: Counted(1, "entry", "entries") is "1 entry".
std::string Counted(size_t count, const char* one, const char* many);

// The status line's end text of a Run: the plain done text when nothing failed.
std::string DoneStatus(size_t failures);

// What an undo did, counted.
struct UndoCounts {
    size_t putBack = 0;  // as before the command now, `alreadyBack` of them without a change
    size_t alreadyBack = 0;
    size_t changedSince = 0;  // changed again after the command: that change stays
    size_t missing = 0;       // no longer there
    size_t failed = 0;        // could not be put back
    size_t outside = 0;       // named a path outside the command's roots: never applied
    size_t linked = 0;        // now reached through a link the command did not go through: left alone
    size_t replaced = 0;      // another entry than the one the command changed: left alone
};

// The status line's end text of an undo; `stopped` when it was cancelled.
std::string UndoStatus(const UndoCounts& counts, bool stopped);

}  // namespace tarvik
