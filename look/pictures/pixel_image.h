#pragma once
// A picture as plain pixels, in top-down rows: the drawings (look/pictures/drawn_pictures.h) make them anywhere, the
// native tests read them, and the window layer turns them into bitmaps and cursors.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvik {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Rgba&) const = default;
};

template <typename Pixel>
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // width * height of them, row after row from the top

    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where a glyph or the logo shows nothing it is this colour, which the window layer leaves out when it draws
// the picture (keyed on its bottom-left pixel).
inline constexpr Rgb kKeyColour = {255, 0, 255};

// A button glyph or the logo: opaque pixels, the key colour around the shape.
using KeyedImage = PixelImage<Rgb>;

// A cursor: colours with their coverage as alpha (not premultiplied), and the pixel that points.
struct CursorImage {
    PixelImage<Rgba> image;
    int hotX = 0;
    int hotY = 0;
};

}  // namespace tarvik
