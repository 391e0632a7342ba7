#include "look/window/centring.h"

#include "look/window/centred_position.h"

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
    const PlainPoint at = CentredPosition({rect.left, rect.top, rect.right, rect.bottom},
                                          {area.left, area.top, area.right, area.bottom}, clamp);
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarvik
