#pragma once
// The step of Tab and Shift+Tab through a form's order, kept portable so its rule is tested natively.
// As in a dialog, only what can take the focus now is stepped on, so a control joins the order and
// leaves it again by its WS_TABSTOP alone (the status line, while it has details to show).

namespace tarvik {

// The index that Tab (Shift+Tab with `backward`) moves to from `current` in an order of `count`
// entries, of which `reachable(i)` tells whether entry i can take the focus now. From outside the order
// (`current` -1) the step goes to the first reachable entry, either way; an entry that is alone stays.
// -1 when none is reachable. A template, so the program asks its windows directly, with no list built.
template <typename Reachable>
int NextTabStop(int count, int current, bool backward, Reachable&& reachable) {
    for (int step = 1; step <= count; ++step) {
        const int next = current < 0 ? step - 1 : (current + (backward ? count - step : step)) % count;
        if (reachable(next))
            return next;
    }
    return -1;
}

}  // namespace tarvik
