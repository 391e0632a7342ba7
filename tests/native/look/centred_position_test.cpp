/*
 * Checks the arithmetic that centres one rectangle in another, on plain numbers with no real
 * window or monitor. Two tables feed the same call: the first holds windows that fit their area,
 * the second windows that exceed it in at least one direction. Each row's label is printed on
 * failure, so a broken case can be told from its neighbours in the loop.
 */
#include "look/window/centred_position.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

struct CentreCase {
    const char* what;
    // Edges in the order left, top, right, bottom, not a position and a size: {500, 480, 700, 580}
    // is 200 by 100.
    PlainRect window;
    PlainRect area;
    bool clamp;
    PlainPoint expected;
};

TEST(CentredPosition, PutsTheWindowInTheMiddleOfTheArea) {
    // Clamping is on throughout but changes no result, as no window here exceeds its area. For the
    // monitor on the left, x is -1920 + (1920 - 400) / 2 = -1160.
    const CentreCase cases[] = {
        {"the primary screen", {0, 0, 200, 100}, {0, 0, 800, 600}, true, {300, 250}},
        {"only the window's size counts", {500, 480, 700, 580}, {0, 0, 800, 600}, true, {300, 250}},
        {"an area away from the origin", {0, 0, 200, 100}, {100, 50, 900, 650}, true, {400, 300}},
        {"a window as large as the area", {0, 0, 800, 600}, {0, 0, 800, 600}, true, {0, 0}},
        {"an odd area leaves the extra pixel right", {0, 0, 200, 100}, {0, 0, 801, 601}, true, {300, 250}},
        {"an odd window leaves it right too", {0, 0, 201, 101}, {0, 0, 800, 600}, true, {299, 249}},
        {"a monitor left of the primary one", {0, 0, 400, 300}, {-1920, 0, 0, 1080}, true, {-1160, 390}},
        {"a monitor above and left", {0, 0, 200, 100}, {-1280, -1024, 0, 0}, true, {-740, -562}},
        {"a window placed on another monitor", {-1500, -900, -1300, -800}, {0, 0, 800, 600}, true, {300, 250}},
    };
    for (const CentreCase& c : cases) {
        const PlainPoint at = CentredPosition(c.window, c.area, c.clamp);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(CentredPosition, AWindowLargerThanTheAreaIsClampedOnlyWhenAsked) {
    // Each axis is clamped by itself: at 1000 by 100 in 800 by 600, x is raised from -100 to 0
    // while y stays centred at 250.
    const CentreCase cases[] = {
        {"larger both ways, clamped", {0, 0, 1000, 700}, {0, 0, 800, 600}, true, {0, 0}},
        {"larger both ways, unclamped", {0, 0, 1000, 700}, {0, 0, 800, 600}, false, {-100, -50}},
        {"wider only, clamped", {0, 0, 1000, 100}, {0, 0, 800, 600}, true, {0, 250}},
        {"taller only, clamped", {0, 0, 200, 700}, {0, 0, 800, 600}, true, {300, 0}},
        // An odd overhang is halved towards zero: one pixel more sticks out right and below.
        {"odd overhang, unclamped", {0, 0, 805, 603}, {0, 0, 800, 600}, false, {-2, -1}},
        {"on a monitor at negative coordinates, clamped", {0, 0, 1100, 800}, {-1024, -768, 0, 0}, true, {-1024, -768}},
        {"on a monitor at negative coordinates, unclamped",
         {0, 0, 1100, 800},
         {-1024, -768, 0, 0},
         false,
         {-1062, -784}},
        {"clamped to an offset area's corner, not to the origin",
         {0, 0, 1000, 700},
         {100, 50, 900, 650},
         true,
         {100, 50}},
    };
    for (const CentreCase& c : cases) {
        const PlainPoint at = CentredPosition(c.window, c.area, c.clamp);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

}  // namespace
}  // namespace tarvik
