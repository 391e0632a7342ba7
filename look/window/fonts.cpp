#include "look/window/fonts.h"

#include <cstring>
#include <vector>

#include "look/lettering/window_face.h"
#include "look/window/display_scale.h"
#include "look/window/paint.h"
#include "texts/texts.h"

namespace tarvik::fonts {

static_assert(kDefaultCharset == DEFAULT_CHARSET && kEastEuropeCharset == EASTEUROPE_CHARSET &&
              kRussianCharset == RUSSIAN_CHARSET && kGb2312Charset == GB2312_CHARSET &&
              kShiftJisCharset == SHIFTJIS_CHARSET);

namespace {

HFONT Create(const char* face, int height, bool bold, BYTE charset) {
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// The metrics of `font` on the screen; false when they cannot be read.
bool MetricsOf(HFONT font, TEXTMETRICA& metrics) {
    const ScopedGetDC screen(nullptr);
    if (!screen.Get())
        return false;
    const ScopedSelect selected(screen.Get(), font);
    return GetTextMetricsA(screen.Get(), &metrics) != FALSE;
}

// Whether `font` is a bitmap font whose characters are not `height` pixels high (a negative height
// as CreateFont takes it): the font mapper then gave the nearest size it has.
bool IsBitmapOfOtherSize(HFONT font, int height) {
    TEXTMETRICA metrics = {};
    // TMPF_VECTOR is set for every scalable font, TrueType included, and clear for a bitmap one.
    const bool bitmap = MetricsOf(font, metrics) && (metrics.tmPitchAndFamily & TMPF_VECTOR) == 0;
    return bitmap && height < 0 && metrics.tmHeight - metrics.tmInternalLeading != -height;
}

// The stand-in face for a line of `lineHeight` pixels at 96 DPI, at `dpi`: asked for by the line scaled, and a
// pixel lower for as long as its line is higher than a control laid out around the line can be at its smallest
// (at 250 % one 13 pixels high at 96 DPI is 32 or 33 high, as its scaled edges round).
HFONT CreateForLine(const char* face, int lineHeight, bool bold, BYTE charset, int dpi) {
    const int room = lineHeight * dpi / kDesignDpi;
    HFONT font = nullptr;
    for (int line = Scaled(lineHeight, dpi); line > 0; --line) {
        if (font)
            DeleteObject(font);
        font = Create(face, line, bold, charset);
        TEXTMETRICA metrics = {};
        if (!font || !MetricsOf(font, metrics) || metrics.tmHeight <= room)
            break;
    }
    return font;
}

}  // namespace

namespace {

bool SameText(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

bool SameDesign(const FontDesign& a, const FontDesign& b) {
    return SameText(a.face, b.face) && a.height == b.height && a.bold == b.bold && a.charset == b.charset &&
           SameText(a.scalableFace, b.scalableFace) && a.lineHeight == b.lineHeight && a.ofLanguage == b.ofLanguage;
}

}  // namespace

HFONT Get(const FontDesign& design, int dpi) {
    struct Made {
        FontDesign design;  // its texts are literals, which live as long as the program
        int dpi;
        HFONT font;
    };
    // A handful: each design the windows use, at the DPIs they have been shown at.
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.dpi == dpi && SameDesign(m.design, design))
            return m.font;
    // The language is chosen before the first window and stays.
    if (design.ofLanguage && design.lineHeight > 0) {
        const WindowFace face = WindowFaceFor(LanguageTag());
        if (!face.bitmapAtDesignDpi) {
            HFONT font = CreateForLine(face.face, design.lineHeight, design.bold, face.charset, dpi);
            made.push_back({design, dpi, font});
            return font;
        }
    }
    const int height = Scaled(design.height, dpi);
    HFONT font = Create(design.face, height, design.bold, design.charset);
    if (font && design.scalableFace && IsBitmapOfOtherSize(font, height)) {
        DeleteObject(font);
        // A positive height asks for the line's height; without one the letters' height is asked.
        font = design.lineHeight > 0
                   ? CreateForLine(design.scalableFace, design.lineHeight, design.bold, design.charset, dpi)
                   : Create(design.scalableFace, height, design.bold, design.charset);
    }
    made.push_back({design, dpi, font});
    return font;
}

}  // namespace tarvik::fonts
