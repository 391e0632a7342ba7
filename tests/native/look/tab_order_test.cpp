/*
 * Checks which entry NextTabStop moves the focus to for Tab and Shift+Tab, with the order treated
 * as a ring. Each row lists which entries are reachable, and the loop hands that list over as a
 * callback, so the stepping is tested on plain indexes without a window.
 */
#include "look/form/tab_order.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace tarvik {
namespace {

struct TabStepCase {
    const char* what;
    std::vector<bool> reachable;
    // May lie outside the order. From -1, forward over {false, true, true} gives 1, the first
    // reachable entry; backward over three reachable entries gives 0, not 2.
    int current;
    bool backward;
    // -1 when no entry is reachable, the empty order included. A current entry that is the only
    // reachable one is its own next stop.
    int next;
};

// The main window's order is the path field, the eight boxes and, last, the status line, which is
// reachable only while it has details to show; a shorter order stands for it where the length does
// not matter.
TEST(NextTabStop, StepsOnlyOnWhatCanTakeTheFocus) {
    const std::vector<bool> noDetails = {true, true, true, true, true, true, true, true, true, false};
    const std::vector<bool> withDetails(10, true);
    const TabStepCase cases[] = {
        {"Tab from the path field", noDetails, 0, false, 1},
        {"Tab from the last box passes over the line without details", noDetails, 8, false, 0},
        {"Shift+Tab from the path field passes over it too", noDetails, 0, true, 8},
        {"Tab from the last box reaches the line with details", withDetails, 8, false, 9},
        {"Tab from the line wraps to the path field", withDetails, 9, false, 0},
        {"Shift+Tab from the path field reaches the line", withDetails, 0, true, 9},
        {"Shift+Tab from the line goes back to the last box", withDetails, 9, true, 8},
        {"from a line that has just lost its tab stop", noDetails, 9, false, 0},
        {"from outside the order, forward", {false, true, true}, -1, false, 1},
        {"from outside the order, backward", {true, true, true}, -1, true, 0},
        {"a lone reachable entry keeps the focus", {false, true, false}, 1, false, 1},
        {"a lone reachable entry keeps it backward too", {false, true, false}, 1, true, 1},
        {"several unreachable in a row are passed over", {true, false, false, true}, 0, false, 3},
        {"and backward", {true, false, false, true}, 0, true, 3},
        {"nothing reachable", {false, false}, 0, false, -1},
        {"nothing reachable, from outside", {false, false}, -1, true, -1},
        {"an empty order", {}, -1, false, -1},
    };
    for (const TabStepCase& c : cases) {
        const int count = static_cast<int>(c.reachable.size());
        // at() throws for an index outside the order, so a step that asked about -1 or `count`
        // would fail the test instead of reading past the vector.
        const auto reachable = [&c](int i) { return static_cast<bool>(c.reachable.at(static_cast<size_t>(i))); };
        EXPECT_EQ(NextTabStop(count, c.current, c.backward, reachable), c.next) << c.what;
    }
}

}  // namespace
}  // namespace tarvik
