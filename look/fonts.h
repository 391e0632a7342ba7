#pragma once
// Fonts shared by the controls; created once, alive for the whole run.

#include <windows.h>

namespace tarvik::fonts {

HFONT Window();      // "MS Sans Serif", 11 pixels
HFONT WindowBold();  // the same, bold (title bars, Label1)
HFONT Create(const char* face, int height, bool bold, BYTE charset = DEFAULT_CHARSET);

}  // namespace tarvik::fonts
