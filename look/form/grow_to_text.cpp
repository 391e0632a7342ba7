#include "look/form/grow_to_text.h"

#include <algorithm>

#include "look/lettering/text_out.h"
#include "look/window/window_base.h"

namespace tarvik {

void GrowToText(WindowBase& control, HFONT font, int lead, int right) {
    const HWND hwnd = control.Hwnd();
    RECT measured = {0, 0, 0, 0};
    {
        const HDC dc = GetDC(hwnd);
        if (!dc)
            return;
        const HGDIOBJ old = SelectObject(dc, font);
        // "&" marks an access key in a caption and takes no room, as the controls draw it.
        DrawTextOf(dc, control.Text(), &measured, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    RECT rect;
    if (!GetWindowRect(hwnd, &rect))
        return;
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    const int width = rect.right - rect.left;
    const int needed = std::min<int>(lead + measured.right, right - rect.left);
    if (needed <= width)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, needed, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarvik
