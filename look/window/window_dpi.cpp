#include "look/window/window_dpi.h"

#include "look/window/paint.h"
#include "look/window/per_form.h"
#include "winapi/late_bound.h"

namespace tarvik {

namespace {

PerForm<int>& FormDpis() {
    static PerForm<int> dpis;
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
    if (auto* get = getDpiForWindow.Get())
        if (const UINT dpi = get(window))
            return static_cast<int>(dpi);
    return SystemDpi();
}

int WindowDpi(HWND window) {
    const int* found = FormDpis().Find(GetAncestor(window, GA_ROOT));
    return found ? *found : SystemWindowDpi(window);
}

void SetFormDpi(HWND form, int dpi) {
    FormDpis().Set(form, dpi);
}

void ForgetFormDpi(HWND form) {
    FormDpis().Forget(form);
}

Place Scaled(const Place& place, int dpi) {
    const int left = Scaled(place.x, dpi);
    const int top = Scaled(place.y, dpi);
    return {left, top, Scaled(place.x + place.width, dpi) - left, Scaled(place.y + place.height, dpi) - top};
}

}  // namespace tarvik
