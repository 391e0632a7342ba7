// The About window's pointing hand (draw_cursor in resources/generate_resources.py): at 96 DPI a crisp 32-pixel
// cursor; at other scales each of its pixels a square of the scale's size, whose edges between pixels
// become partial coverage in the alpha channel.
#include <cmath>

#include "look/pictures/drawn_pictures.h"
#include "look/pictures/recipe.h"

namespace tarvik {

using namespace drawing;

namespace {

// The index fingertip's top pixel.
constexpr int kHotX = 13;
constexpr int kHotY = 8;
// B is the outline, W the hand; rows 0 to 7 and 29 to 31 are empty.
constexpr int kFirstRow = 8;
constexpr auto kHand = PackArt(
    "............BBB\n"
    "...........BWWWB\n"
    "...........BWWWB\n"
    "...........BWWWB\n"
    "...........BWWWB\n"
    "...........BWWWBBBB\n"
    "...........BWWWBWWWBBBB\n"
    "...........BWWWBWWWBWWWBBBB\n"
    "...........BWWWBWWWBWWWBWWWB\n"
    "...........BWWWBWWWBWWWBWWWB\n"
    ".......BBBBBWWWBWWWBWWWBWWWB\n"
    "......BWWWWWWWWBWWWBWWWBWWWB\n"
    "......BWWWWWWWWWWWWWWWWWWWWB\n"
    ".......BWWWWWWWWWWWWWWWWWWWB\n"
    "........BWWWWWWWWWWWWWWWWWWB\n"
    ".........BWWWWWWWWWWWWWWWWWB\n"
    "..........BWWWWWWWWWWWWWWWWB\n"
    "...........BWWWWWWWWWWWWWWB\n"
    "............BWWWWWWWWWWWWWB\n"
    "............BWWWWWWWWWWWWWB\n"
    "............BBBBBBBBBBBBBBB\n");
constexpr PackedArt kArt[] = {kHand.Packed()};
constexpr Step kCursor[] = {PixelArtStep(0, kFirstRow, 0)};
constexpr Recipe kCursorRecipe = {32, 0, kCursor, 1, nullptr, kArt};

}  // namespace

CursorImage DrawHandCursor(int dpi) {
    const double scale = DrawingScale(dpi);
    // The hot spot is the pixel where the 96-DPI hot spot's pixel begins, which stays on the top of the tip.
    return {DrawWithAlpha(kCursorRecipe, dpi), static_cast<int>(std::floor(kHotX * scale + 0.5)),
            static_cast<int>(std::floor(kHotY * scale + 0.5))};
}

}  // namespace tarvik
