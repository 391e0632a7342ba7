#pragma once
// The program's pictures as its windows show them, each made once for each DPI and kept for the whole run. At
// 96 DPI a picture is its 100 % resource, as it has always been; at any other DPI it is drawn afresh at its
// exact size there (look/pictures/drawn_pictures.h). Whoever shows one borrows it: it must never be deleted or
// destroyed, and a window moved to another DPI asks for that DPI's.

#include <windows.h>

#include "look/pictures/pixel_image.h"

namespace tarvik {

// A glyph or picture drawn keyed: its bitmap resource for 96 DPI, its drawing for any DPI (also at 96 DPI
// where the resource is missing).
struct Picture {
    const char* resource = nullptr;
    KeyedImage (*draw)(int dpi) = nullptr;

    explicit operator bool() const { return resource || draw; }
};

// A cursor: its resource's 32-pixel image for 96 DPI, its drawing for any DPI.
struct CursorPicture {
    const char* resource = nullptr;
    CursorImage (*draw)(int dpi) = nullptr;
};

// The picture's bitmap at `dpi`; null when it has none.
HBITMAP PictureBitmap(const Picture& picture, int dpi);
// The cursor at `dpi`; null when it has none.
HCURSOR PictureCursor(const CursorPicture& cursor, int dpi);

}  // namespace tarvik
