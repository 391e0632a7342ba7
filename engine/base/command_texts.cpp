#include "engine/base/command_texts.h"

namespace tarvik {

namespace {
// The characters of a UTF-8 text, which is what the line's width goes by.
size_t Characters(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}
}  // namespace

std::string DoneStatus(size_t failures) {
    if (failures == 0)
        return Text(TextId::kStatusDone);
    // Short enough to fit the status line whole, count included, even beside the Undo button that a
    // command which changed something leaves there: the done text with the count after it, or "could
    // not be changed", would be cut off.
    return CountedText(TextId::kStatusNotChanged, failures);
}

std::string UndoStatus(const UndoCounts& counts, bool stopped) {
    // Short enough for the whole status line with five-digit counts, the one line an undo run to its
    // end has (its Undo button goes with it); a stopped undo keeps the button, and its text fits
    // beside it. The details say the rest.
    if (stopped)
        return CountedText(TextId::kUndoStatusStopped, counts.putBack);
    std::string rest;
    if (counts.changedSince != 0)
        rest += FormatText(TextId::kUndoStatusChangedSince, {{"count", std::to_string(counts.changedSince)}});
    if (const size_t failed = counts.missing + counts.failed + counts.outside + counts.linked + counts.replaced)
        rest += FormatText(TextId::kUndoStatusFailed, {{"count", std::to_string(failed)}});
    // Longer than 50 characters, which the line holds in the window's font, "put" gives way to the counts.
    const std::string count = std::to_string(counts.putBack);
    const std::string putBack = FormatText(TextId::kUndoStatusLong, {{"count", count}, {"rest", rest}});
    return Characters(putBack) <= 50 ? putBack
                                     : FormatText(TextId::kUndoStatusShort, {{"count", count}, {"rest", rest}});
}

std::string AndMore(size_t more) {
    return CountedText(TextId::kFailureMore, more);
}

}  // namespace tarvik
