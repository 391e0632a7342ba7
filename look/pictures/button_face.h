#pragma once
// Where a flat button puts its glyph and its caption, kept portable so that the arithmetic is tested natively
// at every scale.

namespace tarvik {

enum class GlyphPlace { Above, RightOfCaption };

struct FaceSize {
    int width = 0;
    int height = 0;
};

// Top-left corners within the button.
struct ButtonFace {
    int glyphX = 0;
    int glyphY = 0;
    int captionX = 0;
    int captionY = 0;
};

// The glyph and the caption centred together in a button of size `button` at `dpi`: the glyph above the
// caption or right of it, 4 pixels at 96 DPI between them where there are both. A size of {0, 0} is no glyph
// or no caption; an odd pixel left over goes right and below.
ButtonFace LayOutButtonFace(FaceSize button, FaceSize glyph, FaceSize caption, GlyphPlace place, int dpi);

}  // namespace tarvik
