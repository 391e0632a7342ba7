#include "look/lettering/window_face.h"

namespace tarvik {

WindowFace WindowFaceFor(const std::string& languageTag) {
    static const struct {
        const char* tag;
        WindowFace face;
    } kFaces[] = {
        {"pl", {"Microsoft Sans Serif", kEastEuropeCharset, false}},
        {"ru", {"Microsoft Sans Serif", kRussianCharset, false}},
        {"zh-CN", {"SimSun", kGb2312Charset, false}},
        {"ja", {"MS UI Gothic", kShiftJisCharset, false}},
    };
    for (const auto& entry : kFaces) {
        if (languageTag == entry.tag)
            return entry.face;
    }
    return {"MS Sans Serif", kDefaultCharset, true};
}

}  // namespace tarvik
