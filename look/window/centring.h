#pragma once
// Placing a window in the middle of an area: the main window and message boxes on the screen, the
// About window on its owner's monitor, the browse dialog on the screen.

#include <windows.h>

namespace tarvik {

// The primary screen, from its top-left corner.
RECT ScreenArea();
// The monitor `window` is on; the primary screen should that not be known.
RECT MonitorArea(HWND window);

// Moves `window`, unsized and not activated, to the middle of `area`. With `clamp`, a window larger
// than the area keeps its top-left corner inside it instead of reaching beyond the top or left.
void CentreWindow(HWND window, const RECT& area, bool clamp);

}  // namespace tarvik
