#pragma once
// The face the windows' texts are drawn in, by the language they speak: kept portable so that the
// choice is tested natively.

#include <cstdint>
#include <string>

namespace tarvik {

// The character sets the faces are asked for in, as CreateFont takes them (look/window/fonts.cpp checks these
// against <windows.h>).
inline constexpr uint8_t kDefaultCharset = 1;
inline constexpr uint8_t kEastEuropeCharset = 238;
inline constexpr uint8_t kRussianCharset = 204;
inline constexpr uint8_t kGb2312Charset = 134;
inline constexpr uint8_t kShiftJisCharset = 128;

struct WindowFace {
    const char* face;
    uint8_t charset;
    // "MS Sans Serif" at 100 %, a bitmap face with "Microsoft Sans Serif" standing in at other scales;
    // otherwise `face` is scalable and drawn at every scale by the line the controls were laid out around.
    bool bitmapAtDesignDpi;
};

// For a language tag as texts/ names it ("de", "pt-BR", "zh-CN"). "MS Sans Serif" shows the Western
// languages (Windows-1252); the face Windows itself gives its dialogs in the others, where it has the
// script's letters: "Microsoft Sans Serif" in the Central European and Cyrillic character sets (the
// bitmap "MS Sans Serif" of a Western Windows has neither), "SimSun" for Simplified Chinese and
// "MS UI Gothic" for Japanese. A language we do not know gets the Western face.
WindowFace WindowFaceFor(const std::string& languageTag);

}  // namespace tarvik
