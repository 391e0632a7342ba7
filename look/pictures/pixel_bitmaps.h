#pragma once
// Bitmaps and cursors made of pixels drawn in memory (look/pictures/pixel_image.h).

#include <windows.h>

#include "look/pictures/pixel_image.h"

namespace tarvik {

// A 24-bit DIB section of the image, for DrawTransparentGlyph; null when it cannot be made.
HBITMAP MakeBitmap(const KeyedImage& image);

// A cursor of the image's colours and alpha, its AND mask set where the image is transparent, with the image's
// hot spot; null when it cannot be made.
HCURSOR MakeCursor(const CursorImage& cursor);

}  // namespace tarvik
