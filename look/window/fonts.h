#pragma once
// Fonts shared by the windows: asked for as designed at 96 DPI, made once for each DPI they are
// wanted at, alive for the whole run.

#include <windows.h>

namespace tarvik {

// A font as designed: its face, its height as CreateFont takes it at 96 DPI (negative: the height
// of its characters), bold or not, its character set. `scalableFace` stands in for a bitmap face
// that has no size for the scale wanted; `lineHeight`, where given, is the bitmap face's line (its
// letters and the room above and below them) at 96 DPI: the controls were laid out around that line,
// so the face standing in is sized by it, scaled, rather than by its letters, and still fits the line
// where it has more room above and below its letters. `ofLanguage`: the windows' own font, whose face
// follows the language the texts speak (look/lettering/window_face.h): another face is drawn at every scale by
// `lineHeight`, in its language's character set.
struct FontDesign {
    const char* face = nullptr;
    int height = 0;
    bool bold = false;
    BYTE charset = DEFAULT_CHARSET;
    const char* scalableFace = nullptr;
    int lineHeight = 0;
    bool ofLanguage = false;
};

namespace fonts {

// "MS Sans Serif", 11 pixels, in its bitmap sizes. Those fit 96 DPI only (its sizes are 11, 13 and
// 16 pixels and up, where 125, 150 and 200 % need 14, 17 and 22): at the other scales its TrueType
// counterpart that Windows ships, "Microsoft Sans Serif", drawn to the same design, takes its place,
// sized so that its line is as high as the bitmap face's 13-pixel line scaled, and no higher than a
// control 13 pixels high at 96 DPI can be at that scale.
inline constexpr FontDesign kWindow = {"MS Sans Serif", -11, false, DEFAULT_CHARSET, "Microsoft Sans Serif", 13, true};
// The same, bold (title bars, Label1).
inline constexpr FontDesign kWindowBold = {"MS Sans Serif",        -11, true, DEFAULT_CHARSET,
                                           "Microsoft Sans Serif", 13,  true};

// The font `design` asks for at `dpi`; null should the system make none.
HFONT Get(const FontDesign& design, int dpi);
inline HFONT Window(int dpi) {
    return Get(kWindow, dpi);
}
inline HFONT WindowBold(int dpi) {
    return Get(kWindowBold, dpi);
}

}  // namespace fonts
}  // namespace tarvik
