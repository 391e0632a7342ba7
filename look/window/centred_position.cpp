#include "look/window/centred_position.h"

namespace tarvik {

PlainPoint CentredPosition(const PlainRect& window, const PlainRect& area, bool clamp) {
    int x = (area.right - area.left - (window.right - window.left)) / 2;
    int y = (area.bottom - area.top - (window.bottom - window.top)) / 2;
    if (clamp) {
        x = x < 0 ? 0 : x;
        y = y < 0 ? 0 : y;
    }
    return PlainPoint{area.left + x, area.top + y};
}

}  // namespace tarvik
