/*
 * Centres glyph and caption as one block along the axis they share, and each by itself across it.
 */
#include "look/pictures/button_face.h"

#include "look/window/display_scale.h"

namespace tarvik {

namespace {
constexpr int kGlyphSpacing = 4;
}

ButtonFace LayOutButtonFace(FaceSize button, FaceSize glyph, FaceSize caption, GlyphPlace place, int dpi) {
    // Without a gap for a missing part, the other one is centred alone.
    const int spacing = (glyph.width > 0 && caption.height > 0) ? Scaled(kGlyphSpacing, dpi) : 0;
    ButtonFace face;
    if (place == GlyphPlace::RightOfCaption) {
        const int total = caption.width + spacing + glyph.width;
        // Button width 100, caption 40, glyph 16 and spacing 4 give captionX 20 and glyphX 64.
        face.captionX = (button.width - total) / 2;
        face.glyphX = face.captionX + caption.width + spacing;
        face.captionY = (button.height - caption.height) / 2;
        face.glyphY = (button.height - glyph.height) / 2;
    } else {
        const int total = glyph.height + spacing + caption.height;
        // Negative when the content is taller: height 20 and total 25 give -2, overhanging both
        // edges.
        face.glyphY = (button.height - total) / 2;
        face.captionY = face.glyphY + glyph.height + spacing;
        face.glyphX = (button.width - glyph.width) / 2;
        face.captionX = (button.width - caption.width) / 2;
    }
    return face;
}

}  // namespace tarvik
