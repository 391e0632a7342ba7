#include "look/fonts.h"

namespace tarvik::fonts {

HFONT Create(const char* face, int height, bool bold, BYTE charset) {
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

HFONT Window() {
    static const HFONT font = Create("MS Sans Serif", -11, false);
    return font;
}

HFONT WindowBold() {
    static const HFONT font = Create("MS Sans Serif", -11, true);
    return font;
}

}  // namespace tarvik::fonts
