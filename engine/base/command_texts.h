#pragma once
// The status texts the commands compose from the texts of texts/ (the captions are texts of their own
// there: TextId::kMainRunCaption, kMainCancelCaption, kMainUndoCaption).

#include <cstddef>
#include <string>

#include "texts/texts.h"

namespace tarvik {

// Every status text begins with two blanks; so does an entry's path while a command walks.
inline constexpr char kStatusIndent[] = "  ";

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

// "... and 3 more.": the end of details that name only the first few entries.
std::string AndMore(size_t more);

}  // namespace tarvik
