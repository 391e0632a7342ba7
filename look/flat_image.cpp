#include "look/flat_image.h"

#include "look/glyph.h"
#include "look/paint.h"

namespace tarvik {

bool FlatImage::Create(HWND parent, int id, const char* resourceName, int x, int y, int width, int height) {
    if (!CreateControl({"STATIC", 0, WS_VISIBLE | SS_LEFT, "", x, y, width, height, parent, id}))
        return false;
    // Without its bitmap the picture stays empty, which is no reason to refuse the window.
    bitmap_ = LoadGlyph(resourceName);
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
