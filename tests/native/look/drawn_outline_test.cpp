// The folders' outlines (the browse glyph's and the logo's) stay on whole pixels at every scale: read across an
// outline's edge, a pixel is the outline's colour, the fill's or the key colour, never a blend of the outline with
// either. An edge between pixels (a 1-unit outline is 1.25 pixels at 125 %) would leave such blends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "look/pictures/drawn_pictures.h"

namespace tarvik {
namespace {

// A fill's colours: a gradient from `from` to `to`, or one colour where they are the same.
struct Fill {
    Rgb from;
    Rgb to;
};

// A row (`across` the folder's sides) or a column (across its top and bottom edges) through the folder, at `at`
// units: where it crosses only outline, fill and background, away from rounded corners and tiles.
struct Line {
    const char* what;
    bool row;
    double at;
};

struct Folder {
    const char* name;
    KeyedImage (*draw)(int dpi);
    Rgb outline;
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<int> dpis;
};

const Folder kFolders[] = {
    {"the browse glyph",
     DrawBrowseGlyph,
     {140, 100, 20},
     {{{226, 172, 48}, {226, 172, 48}}, {{255, 232, 130}, {244, 192, 64}}},
     {{"a row across the back's sides", true, 5},
      {"a row across the front's sides", true, 10.5},
      {"a column across the tab's top and the front's top and bottom", false, 4},
      {"a column across the back's top and the front's top and bottom", false, 11}},
     // Its design is on whole pixels at 100 % too.
     {96, 120, 144, 168, 192, 240, 288, 480}},
    {"the logo",
     DrawLogo,
     {130, 92, 18},
     {{{222, 165, 45}, {222, 165, 45}}, {{255, 230, 128}, {240, 184, 58}}},
     {{"a row across the tab's sides", true, 9.5},
      {"a row across the back's sides", true, 14.5},
      {"a row across the front's sides below the tiles", true, 39.5},
      {"a column between the first two tiles", false, 13.5},
      {"a column between the second and third tiles", false, 23.5}},
     // At 100 % its outline is 1.5 pixels, soft on purpose.
     {120, 144, 168, 192, 240, 288, 480}},
};

// Within one level (the rounding to whole levels) of a colour on the fill's way from `from` to `to`.
bool OnFill(const Rgb& pixel, const Fill& fill) {
    constexpr int kSteps = 512;
    for (int step = 0; step <= kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        const auto near = [t](int value, int from, int to) { return std::abs(value - (from + (to - from) * t)) <= 1; };
        if (near(pixel.r, fill.from.r, fill.to.r) && near(pixel.g, fill.from.g, fill.to.g) &&
            near(pixel.b, fill.from.b, fill.to.b))
            return true;
    }
    return false;
}

std::string Describe(const Rgb& pixel) {
    return std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b);
}

TEST(DrawnOutline, IsNeverBlendedIntoTheFillOrTheBackground) {
    for (const Folder& folder : kFolders)
        for (const int dpi : folder.dpis) {
            const KeyedImage image = folder.draw(dpi);
            for (const Line& line : folder.lines) {
                const int at = static_cast<int>(std::floor(line.at * DrawingScale(dpi)));
                const int length = line.row ? image.width : image.height;
                int outlineRuns = 0;
                bool inOutline = false;
                for (int n = 0; n < length; ++n) {
                    const Rgb pixel = line.row ? image.At(n, at) : image.At(at, n);
                    const bool outline = pixel == folder.outline;
                    outlineRuns += outline && !inOutline;
                    inOutline = outline;
                    if (outline || pixel == kKeyColour)
                        continue;
                    bool filled = false;
                    for (const Fill& fill : folder.fills)
                        filled = filled || OnFill(pixel, fill);
                    EXPECT_TRUE(filled) << folder.name << " at " << dpi << " DPI, " << line.what << " (pixel " << at
                                        << "), at " << n << ": " << Describe(pixel)
                                        << " blends the outline with the fill or the background";
                }
                // Two edges at least, so that the line does cross the outline.
                EXPECT_GE(outlineRuns, 2) << folder.name << " at " << dpi << " DPI, " << line.what;
            }
        }
}

}  // namespace
}  // namespace tarvik
