/*
 * Finds the rectangle of a window's monitor, or of the primary screen when that fails, and centres
 * a window in it.
 */
#include "look/centring.h"

namespace tarvik {

RECT ScreenArea() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT MonitorArea(HWND window) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && GetMonitorInfoA(monitor, &info))
        return info.rcMonitor;
    return ScreenArea();
}

void CentreWindow(HWND window, const RECT& area, bool clamp) {
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return;  // it stays where it is
    // Offset from the area's left edge: 1920 wide with a 400 wide window gives 760, a 2000 wide
    // window gives -40.
    int x = (area.right - area.left - (rect.right - rect.left)) / 2;
    int y = (area.bottom - area.top - (rect.bottom - rect.top)) / 2;
    if (clamp) {
        // An oversized window then overflows right and below, keeping its caption reachable.
        x = x < 0 ? 0 : x;
        y = y < 0 ? 0 : y;
    }
    SetWindowPos(window, nullptr, area.left + x, area.top + y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarvik
