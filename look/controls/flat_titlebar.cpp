#include "look/controls/flat_titlebar.h"

#include <windowsx.h>

#include "look/lettering/text_out.h"
#include "look/window/colours.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"

namespace tarvik {

bool FlatTitlebar::Create(const ChildArgs& args) {
    return CreateWindowOf({.className = "TarvikTitlebar",
                           .style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                           .text = args.text,
                           .place = args.place,
                           .parent = args.parent,
                           .id = args.id});
}

void FlatTitlebar::WatchActivate(WPARAM wParam) {
    const WORD state = LOWORD(wParam);
    if (state == WA_INACTIVE)
        active_ = false;
    else if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
        active_ = true;
    else
        return;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT FlatTitlebar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            const LRESULT result = Default(message, wParam, lParam);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return result;
        }
        case WM_LBUTTONDOWN:
            dragging_ = true;
            pressPoint_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetCapture(hwnd_);
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_) {
                // Keep the press point under the cursor; moves outside the bar count as well.
                const int dx = GET_X_LPARAM(lParam) - pressPoint_.x;
                const int dy = GET_Y_LPARAM(lParam) - pressPoint_.y;
                if (dx != 0 || dy != 0) {
                    HWND window = GetAncestor(hwnd_, GA_ROOT);
                    RECT rect;
                    GetWindowRect(window, &rect);
                    SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (dragging_) {
                dragging_ = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            return 0;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatTitlebar::Paint(HDC target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    BufferedPaint paint(target, client);
    HDC dc = paint.Dc();
    FillSolid(dc, client, colours::kBlack);
    const std::string caption = Text();
    ScopedSelect font(dc, fonts::WindowBold(Dpi()));
    const SIZE text = TextExtentOf(dc, caption);
    const int x = client.right / 2 - text.cx / 2;
    const int y = client.bottom / 2 - text.cy / 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active_ ? colours::kCaptionActive : colours::kCaptionInactive);
    TextOutOf(dc, x, y, 0, nullptr, caption);
}

}  // namespace tarvik
