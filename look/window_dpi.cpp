#include "look/window_dpi.h"

#include <unordered_map>

#include "look/paint.h"
#include "winapi/late_bound.h"

namespace tarvik {

namespace {

std::unordered_map<HWND, int>& FormDpis() {
    static std::unordered_map<HWND, int> dpis;
    return dpis;
}

}  // namespace

int SystemDpi() {
    // Since Windows 10 1607; before it the screen's LOGPIXELSY says the same.
    static LateBound<UINT WINAPI()> getDpiForSystem(L"user32.dll", "GetDpiForSystem");
    if (auto* get = getDpiForSystem.Get())
        return static_cast<int>(get());
    const ScopedGetDC screen(nullptr);
    const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : kDesignDpi;
    return dpi > 0 ? dpi : kDesignDpi;
}

int SystemWindowDpi(HWND window) {
    static LateBound<UINT WINAPI(HWND)> getDpiForWindow(L"user32.dll", "GetDpiForWindow");
    // A zero answer, as for an invalid handle, also falls through to the system-wide DPI.
    if (auto* get = getDpiForWindow.Get())
        if (const UINT dpi = get(window))
            return static_cast<int>(dpi);
    return SystemDpi();
}

int WindowDpi(HWND window) {
    const auto found = FormDpis().find(GetAncestor(window, GA_ROOT));
    return found != FormDpis().end() ? found->second : SystemWindowDpi(window);
}

void SetFormDpi(HWND form, int dpi) {
    FormDpis()[form] = dpi;
}

void ForgetFormDpi(HWND form) {
    FormDpis().erase(form);
}

Place Scaled(const Place& place, int dpi) {
    const int left = Scaled(place.x, dpi);
    const int top = Scaled(place.y, dpi);
    // At 144 DPI, x 10 and width 20 give the edges 15 and 45, so the width is 45 - 15 = 30.
    return {left, top, Scaled(place.x + place.width, dpi) - left, Scaled(place.y + place.height, dpi) - top};
}

}  // namespace tarvik
