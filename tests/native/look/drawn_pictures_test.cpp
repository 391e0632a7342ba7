#include "look/pictures/drawn_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "generated_pictures.h"

namespace tarvik {
namespace {

using testing::ReadGeneratedBitmap;
using testing::ReadGeneratedCursor;

// Where a picture's shapes reach, in units (its pixels at 96 DPI), as its design gives it.
struct Extent {
    double x0, y0, x1, y1;
};

struct PictureCase {
    const char* file;  // the generator's 100 % bitmap
    KeyedImage (*draw)(int dpi);
    int size;  // pixels square at 96 DPI
    Extent extent;
};

const PictureCase kPictures[] = {
    {"glyph_about.bmp", DrawAboutGlyph, 32, {1.4, 1.4, 30.6, 30.6}},  // the outer circle, 16 +- 14.6
    {"glyph_run.bmp", DrawRunGlyph, 32, {6.1, 3.1, 28.4, 28.9}},      // the triangle grown by 1.9
    {"glyph_run2.bmp", DrawRun2Glyph, 32, {1.4, 1.4, 30.6, 30.6}},    // the outer circle
    {"glyph_close.bmp", DrawCloseGlyph, 32, {4.3, 4.3, 27.7, 27.7}},  // the bars from 9 to 23, 4.7 thick
    {"glyph_browse.bmp", DrawBrowseGlyph, 16, {1, 2, 15, 14}},        // the folder's tab, back and front
    {"glyph_just.bmp", DrawJustGlyph, 16, {0.7, 2.2, 15.3, 14.3}},    // the tick, 2.3 thick
    {"logo.bmp", DrawLogo, 48, {1.5, 6, 45.5, 43}},                   // the folder's front, its tab on top
};

// The hand's cells reach from column 6 to 27 and from row 8 to 28.
constexpr Extent kHandExtent = {6, 8, 28, 29};

// 125 % to 500 %: the scales Windows offers and one between them (175 %).
constexpr int kScaledDpis[] = {120, 144, 168, 192, 240, 288, 480};

// Each drawing once for the whole test program: at 480 DPI the logo alone is 240 x 240 pixels.
const KeyedImage& Drawn(const PictureCase& picture, int dpi) {
    static std::map<std::pair<std::string, int>, KeyedImage> drawn;
    const auto key = std::make_pair(std::string(picture.file), dpi);
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    return drawn.emplace(key, picture.draw(dpi)).first->second;
}

double ScaleOf(int dpi) {
    return dpi / 96.0;
}

int SizeAt(int size, int dpi) {
    return static_cast<int>(std::nearbyint(size * ScaleOf(dpi)));
}

// The smallest box holding every pixel `drawn` answers true for, its right and bottom edges exclusive.
struct PixelBox {
    int x0, y0, x1, y1;
};

template <typename Pixel, typename Drawn>
PixelBox BoxOf(const PixelImage<Pixel>& image, Drawn drawn) {
    PixelBox box = {image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (drawn(image.At(x, y)))
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    return box;
}

// Each edge of `box` within a pixel of the extent at `dpi`. The extent is taken in units rather than from the
// 96-DPI drawing's pixels: those are rounded to whole pixels (the about glyph's circle starts 0.4 into its
// pixel 1), and what a pixel rounded off there would be five at 480 DPI.
void ExpectBoxIsTheExtentScaled(const PixelBox& box, const Extent& extent, int dpi, const std::string& what) {
    const double scale = ScaleOf(dpi);
    const double expected[] = {extent.x0 * scale, extent.y0 * scale, extent.x1 * scale, extent.y1 * scale};
    const int found[] = {box.x0, box.y0, box.x1, box.y1};
    const char* edges[] = {"left", "top", "right", "bottom"};
    for (int edge = 0; edge < 4; ++edge)
        EXPECT_LE(std::abs(found[edge] - expected[edge]), 1.0)
            << what << " at " << dpi << " DPI: its " << edges[edge] << " edge is at " << found[edge]
            << ", its design's " << expected[edge];
}

bool NotKey(const Rgb& pixel) {
    return !(pixel == kKeyColour);
}

TEST(DrawnPictures, At96DpiEachIsItsResourcePixelForPixel) {
    // The C++ port does the generator's floating-point operations in its order and rounds as Python's round()
    // does, so no channel differs by even one level.
    for (const PictureCase& picture : kPictures) {
        const KeyedImage resource = ReadGeneratedBitmap(picture.file);
        const KeyedImage& drawn = Drawn(picture, 96);
        ASSERT_EQ(drawn.width, resource.width) << picture.file;
        ASSERT_EQ(drawn.height, resource.height) << picture.file;
        int differing = 0;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) {
                const Rgb a = drawn.At(x, y), b = resource.At(x, y);
                if (a == b)
                    continue;
                if (++differing <= 5)
                    ADD_FAILURE() << picture.file << " (" << x << ", " << y << "): drawn " << int(a.r) << ","
                                  << int(a.g) << "," << int(a.b) << ", resource " << int(b.r) << "," << int(b.g) << ","
                                  << int(b.b);
            }
        EXPECT_EQ(differing, 0) << picture.file << ": pixels unlike the resource's";
    }
}

TEST(DrawnPictures, At96DpiTheHandIsItsCursorResource) {
    const CursorImage resource = ReadGeneratedCursor("cursor_1.cur", 32);
    const CursorImage drawn = DrawHandCursor(96);
    EXPECT_EQ(drawn.hotX, resource.hotX);
    EXPECT_EQ(drawn.hotY, resource.hotY);
    ASSERT_EQ(drawn.image.width, resource.image.width);
    ASSERT_EQ(drawn.image.height, resource.image.height);
    for (int y = 0; y < drawn.image.height; ++y)
        for (int x = 0; x < drawn.image.width; ++x)
            ASSERT_TRUE(drawn.image.At(x, y) == resource.image.At(x, y)) << "(" << x << ", " << y << ")";
}

TEST(DrawnPictures, AtEachScaleAreTheirSizeScaledAndKeyedOnTheirBottomLeftPixel) {
    for (const PictureCase& picture : kPictures)
        for (const int dpi : kScaledDpis) {
            const KeyedImage& drawn = Drawn(picture, dpi);
            EXPECT_EQ(drawn.width, SizeAt(picture.size, dpi)) << picture.file << " at " << dpi << " DPI";
            EXPECT_EQ(drawn.height, SizeAt(picture.size, dpi)) << picture.file << " at " << dpi << " DPI";
            ASSERT_EQ(drawn.pixels.size(), static_cast<std::size_t>(drawn.width) * drawn.height);
            // The window layer leaves out the colour of this pixel.
            EXPECT_TRUE(drawn.At(0, drawn.height - 1) == kKeyColour) << picture.file << " at " << dpi << " DPI";
        }
}

TEST(DrawnPictures, AtEachScaleTheShapesReachAsFarAsTheirDesignScaled) {
    for (const PictureCase& picture : kPictures) {
        ExpectBoxIsTheExtentScaled(BoxOf(Drawn(picture, 96), NotKey), picture.extent, 96, picture.file);
        for (const int dpi : kScaledDpis)
            ExpectBoxIsTheExtentScaled(BoxOf(Drawn(picture, dpi), NotKey), picture.extent, dpi, picture.file);
    }
}

TEST(DrawnHand, AtEachScaleIsItsSizeScaledWithItsHotSpotOnTheFingertip) {
    for (const int dpi : kScaledDpis) {
        const CursorImage hand = DrawHandCursor(dpi);
        const double scale = ScaleOf(dpi);
        EXPECT_EQ(hand.image.width, SizeAt(32, dpi)) << dpi;
        EXPECT_EQ(hand.image.height, SizeAt(32, dpi)) << dpi;
        // Where the 96-DPI hot spot's pixel begins.
        EXPECT_EQ(hand.hotX, static_cast<int>(std::floor(13 * scale + 0.5))) << dpi;
        EXPECT_EQ(hand.hotY, static_cast<int>(std::floor(8 * scale + 0.5))) << dpi;
        // On the outline's black at the top of the fingertip, nothing of the hand above it.
        const Rgba tip = hand.image.At(hand.hotX, hand.hotY);
        EXPECT_TRUE(tip.r == 0 && tip.g == 0 && tip.b == 0 && tip.a >= 128) << dpi << " DPI: alpha " << int(tip.a);
        for (int y = 0; y < hand.hotY; ++y)
            for (int x = 0; x < hand.image.width; ++x)
                EXPECT_EQ(hand.image.At(x, y).a, 0) << dpi << " DPI (" << x << ", " << y << ")";
        ExpectBoxIsTheExtentScaled(BoxOf(hand.image, [](const Rgba& p) { return p.a > 0; }), kHandExtent, dpi,
                                   "the hand");
        for (const Rgba& pixel : hand.image.pixels)
            EXPECT_TRUE(pixel.a > 0 || pixel == Rgba{}) << dpi << " DPI: a transparent pixel is transparent black";
    }
}

TEST(DrawnHand, AtWholeScalesIsCrisp) {
    for (const int dpi : {192, 288, 480}) {
        const CursorImage hand = DrawHandCursor(dpi);
        for (const Rgba& pixel : hand.image.pixels)
            ASSERT_TRUE(pixel.a == 0 || pixel.a == 255) << dpi << " DPI: alpha " << int(pixel.a);
    }
    // Between them the cells' edges fall inside pixels, which the alpha shows.
    const CursorImage hand = DrawHandCursor(120);
    const auto soft = std::count_if(hand.image.pixels.begin(), hand.image.pixels.end(),
                                    [](const Rgba& p) { return p.a > 0 && p.a < 255; });
    EXPECT_GT(soft, 20);
}

}  // namespace
}  // namespace tarvik
