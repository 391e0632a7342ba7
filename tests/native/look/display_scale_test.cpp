#include "look/window/display_scale.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

struct ScaleCase {
    int value;
    int dpi;
    int expected;
};

TEST(DisplayScale, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    const ScaleCase cases[] = {
        // At 96 DPI nothing moves.
        {254, 96, 254},
        {0, 96, 0},
        {-11, 96, -11},
        {1, 96, 1},
        // 125 %: 13.75 and 1.25 round to 14 and 1, a quarter up or down.
        {11, 120, 14},
        {1, 120, 1},
        {2, 120, 3},
        {254, 120, 318},
        {13, 120, 16},
        // 150 %: the halves, as MulDiv gives them.
        {1, 144, 2},
        {3, 144, 5},
        {11, 144, 17},
        {19, 144, 29},
        {41, 144, 62},
        // Font heights are negative and round away from zero too, like their positive sizes.
        {-11, 144, -17},
        {-11, 120, -14},
        {-13, 144, -20},
        {-21, 144, -32},
        // 200 %.
        {254, 192, 508},
        {-11, 192, -22},
        {1, 192, 2},
        // A scale between the usual ones (175 %), and one below 100 %.
        {11, 168, 19},
        {19, 168, 33},
        {11, 72, 8},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(Scaled(c.value, c.dpi), c.expected) << c.value << " px at " << c.dpi << " DPI";
}

TEST(DisplayScale, ScalingAgreesWithItsMirrorImage) {
    for (int dpi : {96, 120, 144, 168, 192, 240})
        for (int value = 0; value < 400; ++value)
            EXPECT_EQ(Scaled(-value, dpi), -Scaled(value, dpi)) << value << " at " << dpi;
}

}  // namespace
}  // namespace tarvik
