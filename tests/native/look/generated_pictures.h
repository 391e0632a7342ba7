#pragma once
// The 100 % pictures resources/generate_resources.py writes into the native build tree (see CMakeLists.txt
// beside this file), read the way Windows reads them, so that a drawing at 96 DPI is compared with its resource.

#include <string>

#include "look/pictures/pixel_image.h"

namespace tarvik::testing {

// The folder the generator wrote into.
std::string GeneratedFolder();

// The picture of a bottom-up BMP of 8 bits with a palette or of 24 bits, as `file` in the generated folder
// ("glyph_about.bmp"). Fails the test (and answers an empty image) when it cannot be read.
KeyedImage ReadGeneratedBitmap(const std::string& file);

// The cursor file's image of `size` pixels square, its colours and alpha, and the hot spot in its directory
// entry.
CursorImage ReadGeneratedCursor(const std::string& file, int size);

}  // namespace tarvik::testing
