#include "look/display_scale.h"

namespace tarvik {

int Scaled(int value, int dpi) {
    // Widened first, as the product could overflow an int. For -1 at 144 DPI: -((144 + 48) / 96) =
    // -2.
    const long long product = static_cast<long long>(value) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi));
}

int PictureScale(int dpi) {
    const int percent = dpi * 100 / kDesignDpi;
    if (percent >= 200)
        return 200;
    if (percent >= 150)
        return 150;
    if (percent >= 125)
        return 125;
    return 100;
}

const char* PictureSuffix(int dpi) {
    switch (PictureScale(dpi)) {
        case 200:
            return "_200";
        case 150:
            return "_150";
        case 125:
            return "_125";
        default:
            return "";
    }
}

}  // namespace tarvik
