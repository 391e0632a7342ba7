// The About window's logo: the icon's 48-unit layout (draw_logo(48) in resources/generate_resources.py),
// which it keeps at every scale, so that it looks the same at each.
#include <array>
#include <string_view>

#include "look/drawn_pictures.h"
#include "look/picture_canvas.h"

namespace tarvik {

using namespace drawing;

namespace {

constexpr int kSize = 48;
constexpr Box kTab = {2.5, 6, 20.5, 14};
constexpr Box kBack = {2.5, 10, 44.5, 42};
constexpr Box kFront = {1.5, 17, 45.5, 43};
constexpr double kOutline = 1.5;
constexpr double kRadius = 2.0;
// The row of attribute tiles: the first one's corner, each one's size, the gap between them.
constexpr double kTileX = 4, kTileY = 24, kTileWidth = 9, kTileHeight = 11, kTileGap = 1;
constexpr double kTileRadius = 1.0;

struct Tile {
    Colour colour;
    std::array<std::string_view, 7> letter;  // 5 x 7 cells
};
constexpr Tile kTiles[] = {
    {{40, 90, 200}, {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {{200, 50, 40}, {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {{100, 100, 120}, {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {{30, 140, 60}, {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
};
constexpr int kLetterColumns = 5;
constexpr int kLetterRows = 7;
constexpr Ink kLetterInk[] = {{'#', kWhite}};

}  // namespace

KeyedImage DrawLogo(int dpi) {
    const double scale = DrawingScale(dpi);
    // Edges and the outline's width on whole pixels above 100 %; at 100 % the design's own, between pixels
    // where it means to be.
    const auto snapped = [scale](const Box& box, double radius) {
        return Rect{OnPixels(box.x0, scale), OnPixels(box.y0, scale), OnPixels(box.x1, scale), OnPixels(box.y1, scale),
                    radius};
    };
    const double outline = OnPixels(kOutline, scale);
    Canvas c(kSize, kSize, scale, SamplesFor(kSize));
    constexpr Colour brown = {130, 92, 18};
    const Rect tab = snapped(kTab, kRadius);
    const Rect back = snapped(kBack, kRadius);
    c.Fill(UnionOf<Rect>{{tab, back}}, brown);
    c.Fill(UnionOf<Rect>{{tab.Inset(outline), back.Inset(outline)}}, Colour{222, 165, 45});
    const Rect front = snapped(kFront, kRadius);
    c.Fill(front, brown);
    c.Fill(front.Inset(outline), VerticalGradient({255, 230, 128}, {240, 184, 58}, front.y0, front.y1));

    for (int n = 0; n < 4; ++n) {
        const Tile& tile = kTiles[n];
        const double x = kTileX + n * (kTileWidth + kTileGap);
        const Rect place = snapped({x, kTileY, x + kTileWidth, kTileY + kTileHeight}, kTileRadius);
        c.Fill(place, tile.colour);
        if (scale == 1) {
            // Whole units from the tile's corner, the odd one left and above.
            const double left = x + static_cast<int>(kTileWidth - kLetterColumns) / 2;
            const double top = kTileY + static_cast<int>(kTileHeight - kLetterRows) / 2;
            c.PixelArt(left, top, tile.letter, kLetterInk);
            continue;
        }
        // Scaled, a letter's cells are whole pixels (cells of 1.25 pixels would draw its strokes unevenly), as
        // many as the scale rounds to, centred in the tile on a pixel edge.
        const double pixels = std::max(1.0, std::floor(scale + 0.5));
        const double width = kLetterColumns * pixels;
        const double height = kLetterRows * pixels;
        const double atX = std::floor(place.x0 * scale + (place.x1 - place.x0) * scale / 2 - width / 2 + 0.5);
        const double atY = std::floor(place.y0 * scale + (place.y1 - place.y0) * scale / 2 - height / 2 + 0.5);
        c.PixelArt(atX / scale, atY / scale, tile.letter, kLetterInk, pixels / scale);
    }
    return c.Keyed();
}

}  // namespace tarvik
