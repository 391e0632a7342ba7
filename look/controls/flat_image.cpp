#include "look/controls/flat_image.h"

#include "look/pictures/glyph.h"
#include "look/window/paint.h"

namespace tarvik {

bool FlatImage::Create(const ChildArgs& args, const Picture& picture) {
    if (!CreateControl(args, {.className = "STATIC", .style = WS_VISIBLE | SS_LEFT}))
        return false;
    // Without its bitmap the picture stays empty, which is no reason to refuse the window.
    picture_ = picture;
    bitmap_ = PictureBitmap(picture, Dpi());
    return true;
}

void FlatImage::DpiChanged() {
    Control::DpiChanged();
    bitmap_ = PictureBitmap(picture_, Dpi());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatImage::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, ParentColour(hwnd_));
    DrawTransparentGlyph(dc, bitmap_, 0, 0);
}

}  // namespace tarvik
