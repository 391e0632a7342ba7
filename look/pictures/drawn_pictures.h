#pragma once
// The program's pictures drawn for a display scale: the button glyphs and the About window's logo keyed on
// kKeyColour, and the About window's pointing hand. Each is drawn at `dpi` / 96 pixels a unit, any DPI from 96
// (100 %) to 480 (500 %), at round(design size * dpi / 96) pixels. The shapes are the ones
// resources/generate_resources.py draws the 100 % resources with, and at 96 DPI a drawing equals its
// resource (tests/native/look/drawn_pictures_test.cpp).

#include "look/pictures/pixel_image.h"
#include "look/window/display_scale.h"

namespace tarvik {

// Pixels a unit of the design at `dpi`.
inline double DrawingScale(int dpi) {
    return dpi / static_cast<double>(kDesignDpi);
}

// A blue "i" in a circle, 32 units square.
KeyedImage DrawAboutGlyph(int dpi);
// A green triangle pointing right, 32 units square.
KeyedImage DrawRunGlyph(int dpi);
// A green circle with a white triangle, 32 units square.
KeyedImage DrawRun2Glyph(int dpi);
// A red cross, 32 units square.
KeyedImage DrawCloseGlyph(int dpi);
// A yellow folder with a whole-pixel outline at every scale, 16 units square.
KeyedImage DrawBrowseGlyph(int dpi);
// A green tick, 16 units square.
KeyedImage DrawJustGlyph(int dpi);
// A yellow folder carrying the attribute letters A, R, H and S on coloured tiles, 48 units square.
KeyedImage DrawLogo(int dpi);
// The pointing hand, 32 units square, its hot spot on the top of the index fingertip.
CursorImage DrawHandCursor(int dpi);

}  // namespace tarvik
