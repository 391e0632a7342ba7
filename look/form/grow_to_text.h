#pragma once
// A control whose text in another language is wider than the design's place grows into the free room
// beside it, and only then: a text that fits leaves the control exactly where the layout put it.

#include <windows.h>

namespace tarvik {

class WindowBase;

// Widens `control` to the right, its left edge kept, so that its text in `font` fits with `lead`
// pixels before it (a check box's box and gap), but never past `right`, in its parent's coordinates.
// All lengths are at the control's DPI.
void GrowToText(WindowBase& control, HFONT font, int lead, int right);

}  // namespace tarvik
