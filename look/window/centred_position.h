#pragma once
// Where a window goes to stand in the middle of an area, kept portable so its arithmetic is tested
// natively: rectangles as plain numbers, as GetWindowRect and the monitor's area give them.

namespace tarvik {

struct PlainRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct PlainPoint {
    int x = 0;
    int y = 0;
};

// The top-left corner that puts `window` (only its size counts) in the middle of `area`; an odd
// difference leaves the extra pixel right and below. With `clamp`, a window larger than the area keeps its
// top-left corner inside it instead of reaching beyond the top or left.
PlainPoint CentredPosition(const PlainRect& window, const PlainRect& area, bool clamp);

}  // namespace tarvik
