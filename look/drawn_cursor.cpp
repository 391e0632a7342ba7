// The About window's pointing hand (draw_cursor in resources/generate_resources.py): at 96 DPI a crisp 32-pixel
// cursor; at other scales each of its pixels a square of the scale's size, whose edges between pixels
// become partial coverage in the alpha channel.
#include <array>
#include <string_view>

#include "look/drawn_pictures.h"
#include "look/picture_canvas.h"

namespace tarvik {

using namespace drawing;

namespace {

constexpr int kSize = 32;
// The index fingertip's top pixel.
constexpr int kHotX = 13;
constexpr int kHotY = 8;
// B is the outline, W the hand; rows 0 to 7 and 29 to 31 are empty.
constexpr int kFirstRow = 8;
constexpr std::array<std::string_view, 21> kHand = {
    "............BBB",
    "...........BWWWB",
    "...........BWWWB",
    "...........BWWWB",
    "...........BWWWB",
    "...........BWWWBBBB",
    "...........BWWWBWWWBBBB",
    "...........BWWWBWWWBWWWBBBB",
    "...........BWWWBWWWBWWWBWWWB",
    "...........BWWWBWWWBWWWBWWWB",
    ".......BBBBBWWWBWWWBWWWBWWWB",
    "......BWWWWWWWWBWWWBWWWBWWWB",
    "......BWWWWWWWWWWWWWWWWWWWWB",
    ".......BWWWWWWWWWWWWWWWWWWWB",
    "........BWWWWWWWWWWWWWWWWWWB",
    ".........BWWWWWWWWWWWWWWWWWB",
    "..........BWWWWWWWWWWWWWWWWB",
    "...........BWWWWWWWWWWWWWWB",
    "............BWWWWWWWWWWWWWB",
    "............BWWWWWWWWWWWWWB",
    "............BBBBBBBBBBBBBBB",
};
constexpr Ink kInks[] = {{'B', {0, 0, 0}}, {'W', kWhite}};

}  // namespace

CursorImage DrawHandCursor(int dpi) {
    const double scale = DrawingScale(dpi);
    Canvas c(kSize, kSize, scale);
    c.PixelArt(0, kFirstRow, kHand, kInks);
    // The hot spot is the pixel where the 96-DPI hot spot's pixel begins, which stays on the top of the tip.
    return {c.WithAlpha(), static_cast<int>(std::floor(kHotX * scale + 0.5)),
            static_cast<int>(std::floor(kHotY * scale + 0.5))};
}

}  // namespace tarvik
