#include "look/pictures/glyph.h"

#include "look/window/paint.h"

namespace tarvik {

SIZE GlyphSize(HBITMAP glyph) {
    BITMAP info = {};
    if (!glyph || !GetObjectA(glyph, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

void DrawTransparentGlyph(HDC dc, HBITMAP glyph, int x, int y) {
    const SIZE size = GlyphSize(glyph);
    if (size.cx == 0)
        return;
    ScopedMemoryDC memory(CreateCompatibleDC(dc));
    ScopedSelect selected(memory.Get(), glyph);
    const COLORREF transparent = GetPixel(memory.Get(), 0, size.cy - 1);
    TransparentBlt(dc, x, y, size.cx, size.cy, memory.Get(), 0, 0, size.cx, size.cy, transparent);
}

}  // namespace tarvik
