#pragma once
// The windows are designed at 96 DPI (a display scale of 100 %); at another scale every size and
// place is the designed one times DPI / 96, rounded here, one way for all.

namespace tarvik {

inline constexpr int kDesignDpi = 96;

// `value` pixels at 96 DPI, at `dpi`: to the nearest pixel, halves away from zero, as MulDiv rounds.
// A line of one pixel is one pixel up to 143 DPI and two from 144 (150 %) on.
int Scaled(int value, int dpi);

// The width of a line drawn one pixel wide at 96 DPI (outlines, frames, edges): one pixel up to
// 143 DPI, two from 144.
inline int LineWidth(int dpi) {
    return Scaled(1, dpi);
}

}  // namespace tarvik
