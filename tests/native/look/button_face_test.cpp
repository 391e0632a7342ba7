#include "look/pictures/button_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "look/pictures/drawn_pictures.h"
#include "look/window/display_scale.h"

namespace tarvik {
namespace {

TEST(ButtonFace, CentresTheGlyphAndTheCaptionAsAGroup) {
    const struct {
        const char* what;
        FaceSize button, glyph, caption;
        GlyphPlace place;
        int dpi;
        ButtonFace expected;
    } cases[] = {
        {"a glyph alone", {41, 41}, {32, 32}, {}, GlyphPlace::Above, 96, {4, 4, 20, 36}},
        {"a glyph above its caption", {51, 55}, {32, 32}, {20, 13}, GlyphPlace::Above, 96, {9, 3, 15, 39}},
        {"a glyph right of its caption", {85, 21}, {16, 16}, {58, 13}, GlyphPlace::RightOfCaption, 96, {65, 2, 3, 4}},
        {"the gap between them scaled", {77, 83}, {48, 48}, {30, 20}, GlyphPlace::Above, 144, {14, 4, 23, 58}},
        {"a caption alone", {65, 25}, {}, {14, 13}, GlyphPlace::Above, 96, {32, 6, 25, 6}},
        {"a glyph larger than its button", {20, 20}, {32, 32}, {}, GlyphPlace::Above, 96, {-6, -6, 10, 26}},
    };
    for (const auto& c : cases) {
        const ButtonFace face = LayOutButtonFace(c.button, c.glyph, c.caption, c.place, c.dpi);
        EXPECT_EQ(face.glyphX, c.expected.glyphX) << c.what;
        EXPECT_EQ(face.glyphY, c.expected.glyphY) << c.what;
        EXPECT_EQ(face.captionX, c.expected.captionX) << c.what;
        EXPECT_EQ(face.captionY, c.expected.captionY) << c.what;
    }
}

// The main window's buttons with glyphs, as its layout places them at 96 DPI, and their captions' sizes in the
// window font there (a font of each scale is about that size scaled).
struct GlyphButton {
    const char* name;
    int x, y, width, height;
    KeyedImage (*glyph)(int dpi);
    int glyphSize;  // at 96 DPI
    FaceSize caption;
    GlyphPlace place;
};

const GlyphButton kButtons[] = {
    {"BtnClose", 207, 21, 41, 41, DrawCloseGlyph, 32, {}, GlyphPlace::Above},
    {"BtnAbout", 4, 21, 41, 41, DrawAboutGlyph, 32, {}, GlyphPlace::Above},
    {"BtnRun", 100, 21, 51, 55, DrawRunGlyph, 32, {20, 13}, GlyphPlace::Above},
    {"BtnRun2", 296, 104, 51, 57, DrawRun2Glyph, 32, {20, 13}, GlyphPlace::Above},
    {"BtnJust", 85, 216, 85, 21, DrawJustGlyph, 16, {58, 13}, GlyphPlace::RightOfCaption},
    {"BtnBrowseFolder", 211, 15, 28, 23, DrawBrowseGlyph, 16, {}, GlyphPlace::Above},
};

// The glyph's top-left corner at 96 DPI as the layout means it, before it is rounded to a whole pixel there (a
// 32-pixel glyph in 41 leaves 4.5 on each side, drawn at 4): what a pixel rounded off at 96 DPI would be five
// at 480.
double DesignedGlyphX(const GlyphButton& b) {
    const double spacing = b.caption.height > 0 ? 4 : 0;
    if (b.place == GlyphPlace::RightOfCaption)
        return (b.width - (b.caption.width + spacing + b.glyphSize)) / 2.0 + b.caption.width + spacing;
    return (b.width - b.glyphSize) / 2.0;
}

double DesignedGlyphY(const GlyphButton& b) {
    const double spacing = b.caption.height > 0 ? 4 : 0;
    if (b.place == GlyphPlace::RightOfCaption)
        return (b.height - b.glyphSize) / 2.0;
    return (b.height - (b.glyphSize + spacing + b.caption.height)) / 2.0;
}

TEST(ButtonFace, AtEachScaleTheDrawnGlyphSitsWhereItsPlaceAt96DpiScaledIs) {
    for (const GlyphButton& b : kButtons) {
        // The place at 96 DPI is the designed one, rounded.
        const ButtonFace at96 =
            LayOutButtonFace({b.width, b.height}, {b.glyphSize, b.glyphSize}, b.caption, b.place, 96);
        EXPECT_LE(std::abs(at96.glyphX - DesignedGlyphX(b)), 0.5) << b.name;
        EXPECT_LE(std::abs(at96.glyphY - DesignedGlyphY(b)), 0.5) << b.name;
        for (const int dpi : {120, 144, 168, 192, 240, 288, 480}) {
            // The button's edges are scaled, as the layout scales a place (look/window/window_dpi.h).
            const FaceSize button = {Scaled(b.x + b.width, dpi) - Scaled(b.x, dpi),
                                     Scaled(b.y + b.height, dpi) - Scaled(b.y, dpi)};
            const KeyedImage glyph = b.glyph(dpi);
            const FaceSize caption = {Scaled(b.caption.width, dpi), Scaled(b.caption.height, dpi)};
            const ButtonFace face = LayOutButtonFace(button, {glyph.width, glyph.height}, caption, b.place, dpi);
            const double scale = DrawingScale(dpi);
            EXPECT_LE(std::abs(face.glyphX - DesignedGlyphX(b) * scale), 1.0) << b.name << " at " << dpi << " DPI";
            EXPECT_LE(std::abs(face.glyphY - DesignedGlyphY(b) * scale), 1.0) << b.name << " at " << dpi << " DPI";
            // And it fits: the glyph fills the room the layout gives it, no more.
            EXPECT_LE(face.glyphX + glyph.width, button.width) << b.name << " at " << dpi << " DPI";
            EXPECT_LE(face.glyphY + glyph.height, button.height) << b.name << " at " << dpi << " DPI";
            EXPECT_GE(face.glyphX, 0) << b.name << " at " << dpi << " DPI";
            EXPECT_GE(face.glyphY, 0) << b.name << " at " << dpi << " DPI";
        }
    }
}

}  // namespace
}  // namespace tarvik
