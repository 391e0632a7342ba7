#include "look/flat_image.h"

#include "look/glyph.h"
#include "look/paint.h"

namespace tarvik {

bool FlatImage::Create(const ChildArgs& args, const char* picture) {
    if (!CreateControl(args, {.className = "STATIC", .style = WS_VISIBLE | SS_LEFT}))
        return false;
    // Without its bitmap the picture stays empty, which is no reason to refuse the window.
    bitmap_ = LoadGlyph(picture);
    return true;
}

FlatImage::~FlatImage() {
    if (bitmap_)
        DeleteObject(bitmap_);
}

void FlatImage::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, ParentColour(hwnd_));
    DrawTransparentGlyph(dc, bitmap_, 0, 0);
}

}  // namespace tarvik
