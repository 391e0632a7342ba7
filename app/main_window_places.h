#pragma once
// Places the main window's layout and its status line share: the line at the bottom, and the Undo
// button that takes its right end while it shows. {x, y, width, height} at 96 DPI.

#include "look/window/window_base.h"

namespace tarvik {

constexpr int kMainWindowWidth = 254;
constexpr Place kStatusPlace = {0, 239, kMainWindowWidth, 13};
// Inside the form's outline; the line gives up that much while the button shows.
constexpr Place kUndoPlace = {212, 237, 41, 14};
// A check box's box and the gap before its caption (look/controls/flat_check_box.cpp draws them so), each
// scaled on its own.
constexpr int kCheckBoxBox = 13;
constexpr int kCheckBoxGap = 5;

}  // namespace tarvik
