// The inflater on small streams of each block type, as Python's zlib writes them (raw, wbits -15), and
// on streams cut short or damaged. The compiled languages (dynamic blocks) are inflated by every
// test that reads a text.

#include "texts/inflate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

std::string Inflated(const std::vector<uint8_t>& data, bool* ok = nullptr) {
    std::string out;
    const bool inflated = Inflate(data.data(), data.size(), out);
    if (ok)
        *ok = inflated;
    return inflated ? out : "<failed>";
}

// zlib.compressobj(level, DEFLATED, -15, 9, strategy) of the texts in the comments.
const std::vector<uint8_t> kStored = {0x01, 0x03, 0x00, 0xfc, 0xff, 0x61, 0x62, 0x63};  // "abc", level 0
const std::vector<uint8_t> kFixed = {0x4b, 0x4c, 0x4a, 0x4e, 0x84, 0x21, 0x85, 0x8c,
                                     0xd4, 0x9c, 0x9c, 0x7c, 0x08, 0x09, 0x00};  // "abcabcabcabc hello hello", Z_FIXED

TEST(Inflate, ReadsStoredAndFixedBlocksWithOverlappingCopies) {
    EXPECT_EQ(Inflated(kStored), "abc");
    EXPECT_EQ(Inflated(kFixed), "abcabcabcabc hello hello");
}

TEST(Inflate, RefusesStreamsCutShortOrDamaged) {
    for (size_t size = 0; size < kFixed.size() - 1; ++size) {
        bool ok = true;
        Inflated(std::vector<uint8_t>(kFixed.begin(), kFixed.begin() + size), &ok);
        EXPECT_FALSE(ok) << size;
    }
    std::vector<uint8_t> badLength = kStored;
    badLength[3] = 0xfd;  // the length's complement no longer matches
    EXPECT_EQ(Inflated(badLength), "<failed>");
    EXPECT_EQ(Inflated({0x07}), "<failed>");  // block type 3
    // A copy from before the start: distance 1 with nothing written yet (fixed code 257, distance 0).
    EXPECT_EQ(Inflated({0x03, 0x02, 0x00}), "<failed>");
}

}  // namespace
}  // namespace tarvik
