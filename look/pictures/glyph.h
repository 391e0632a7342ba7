#pragma once
// Bitmaps drawn transparently: the colour of the bottom-left pixel is left out.

#include <windows.h>

namespace tarvik {

SIZE GlyphSize(HBITMAP glyph);
void DrawTransparentGlyph(HDC dc, HBITMAP glyph, int x, int y);

}  // namespace tarvik
