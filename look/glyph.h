#pragma once
// Bitmaps drawn transparently: the colour of the bottom-left pixel is left out.

#include <windows.h>

namespace tarvik {

// The bitmap `resourceName` as drawn for `dpi`'s picture set (the name with its suffix, see
// display_scale.h); the one for 100 % where the set lacks it.
HBITMAP LoadGlyph(const char* resourceName, int dpi);
SIZE GlyphSize(HBITMAP glyph);
void DrawTransparentGlyph(HDC dc, HBITMAP glyph, int x, int y);

}  // namespace tarvik
