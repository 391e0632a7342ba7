#include "engine/command_texts.h"

namespace tarvik {

const char kCancelCaption[] = "Cancel";
const char kRunCaption[] = "&Run";
const char kDoneStatus[] = "  Attributes operation is done.";
const char kEmptyPathMessage[] = "You must chose a directory first.";
const char kEmptyPathCaption[] = "Information";
const char kPathNotFoundStatus[] = "  Path not found: ";
const char kUndoCaption[] = "&Undo";
const char kNothingToUndoStatus[] = "  Nothing to undo.";
// Short enough to fit beside the Undo button, which stays for what was changed before the stop.
const char kJournalStoppedStatus[] = "  Journal not written: nothing more changed.";

std::string Counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string DoneStatus(size_t failures) {
    if (failures == 0)
        return kDoneStatus;
    // Short enough to fit the status line whole, count included, even beside the Undo button that a
    // command which changed something leaves there: the done text with the count after it, or "could
    // not be changed", would be cut off.
    return "  Done: " + Counted(failures, "entry was", "entries were") + " not changed.";
}

std::string UndoStatus(const UndoCounts& counts, bool stopped) {
    // Short enough for the whole status line with five-digit counts, the one line an undo run to its
    // end has (its Undo button goes with it); a stopped undo keeps the button, and its text fits
    // beside it. The details say the rest.
    if (stopped)
        return "  Undo stopped: " + std::to_string(counts.putBack) + " put back.";
    std::string rest;
    if (counts.changedSince != 0)
        rest += ", " + std::to_string(counts.changedSince) + " changed since";
    if (const size_t failed = counts.missing + counts.failed + counts.outside + counts.linked + counts.replaced)
        rest += ", " + std::to_string(failed) + " failed";
    // Longer than 50 characters, which the line holds in the window's font, "put" gives way to the counts.
    const std::string putBack = "  Undo: " + std::to_string(counts.putBack) + " put back" + rest + ".";
    return putBack.size() <= 50 ? putBack : "  Undo: " + std::to_string(counts.putBack) + " back" + rest + ".";
}

}  // namespace tarvik
