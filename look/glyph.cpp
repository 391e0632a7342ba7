#include "look/glyph.h"

#include <string>

#include "look/display_scale.h"
#include "look/paint.h"

namespace tarvik {

namespace {
HBITMAP LoadBitmapResource(const char* name) {
    return static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}
}  // namespace

HBITMAP LoadGlyph(const char* resourceName, int dpi) {
    if (!resourceName)
        return nullptr;
    if (const std::string suffix = PictureSuffix(dpi); !suffix.empty())
        if (const HBITMAP scaled = LoadBitmapResource((resourceName + suffix).c_str()))
            return scaled;
    return LoadBitmapResource(resourceName);
}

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
    // Row 0 is the top one, so a glyph 16 pixels high is sampled at (0, 15).
    const COLORREF transparent = GetPixel(memory.Get(), 0, size.cy - 1);
    TransparentBlt(dc, x, y, size.cx, size.cy, memory.Get(), 0, 0, size.cx, size.cy, transparent);
}

}  // namespace tarvik
