#include "look/controls/path_ellipsis.h"

namespace tarvik {

namespace {
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

bool FitPath(const std::string& text,
             const std::vector<int>& extents,
             int textWidth,
             int width,
             int ellipsisWidth,
             std::string& fitted) {
    if (text.empty() || textWidth <= width)
        return false;
    // The last component stays whole (with its backslash); the front keeps as much as still fits.
    const size_t slash = text.find_last_of('\\');
    const size_t tailStart = slash == std::string::npos || slash == 0 ? text.size() : slash;
    const int tailWidth = textWidth - extents[tailStart - 1];
    const int room = width - ellipsisWidth - tailWidth;
    size_t front = 0;
    while (front < tailStart && extents[front] <= room)
        ++front;
    while (front > 0 && front < text.size() && IsContinuationByte(text[front]))
        --front;  // never cut a character in two
    fitted.assign(text, 0, front);
    fitted += kPathEllipsis;
    fitted.append(text, tailStart, std::string::npos);
    return true;
}

}  // namespace tarvik
