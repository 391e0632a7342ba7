/*
 * Checks the face name, character set and bitmap flag that WindowFaceFor answers for a language
 * tag. A tag it has no special face for, such as "sw", gets the same answer as "en".
 */
#include "look/lettering/window_face.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

TEST(WindowFace, EachLanguageGetsAFaceWithItsScript) {
    const struct {
        const char* tag;
        const char* face;
        uint8_t charset;
        // True in exactly the rows whose face is MS Sans Serif.
        bool bitmap;
    } cases[] = {
        {"en", "MS Sans Serif", kDefaultCharset, true},
        {"de", "MS Sans Serif", kDefaultCharset, true},
        {"fr", "MS Sans Serif", kDefaultCharset, true},
        {"es", "MS Sans Serif", kDefaultCharset, true},
        {"it", "MS Sans Serif", kDefaultCharset, true},
        {"pt-BR", "MS Sans Serif", kDefaultCharset, true},
        {"pl", "Microsoft Sans Serif", kEastEuropeCharset, false},
        {"ru", "Microsoft Sans Serif", kRussianCharset, false},
        {"zh-CN", "SimSun", kGb2312Charset, false},
        {"ja", "MS UI Gothic", kShiftJisCharset, false},
        {"sw", "MS Sans Serif", kDefaultCharset, true},
        {"", "MS Sans Serif", kDefaultCharset, true},
    };
    for (const auto& c : cases) {
        const WindowFace face = WindowFaceFor(c.tag);
        // The std::string makes EXPECT_EQ compare characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(face.face), c.face) << c.tag;
        EXPECT_EQ(face.charset, c.charset) << c.tag;
        EXPECT_EQ(face.bitmapAtDesignDpi, c.bitmap) << c.tag;
    }
}

}  // namespace
}  // namespace tarvik
