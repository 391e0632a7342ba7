#include "look/flat_hint.h"

#include "look/colours.h"
#include "look/fonts.h"
#include "look/paint.h"

namespace tarvik {

namespace {
constexpr int kMaxHintWidth = 200;  // the whole balloon, strip and border included
// Lines break between words; a word longer than a line (a path) breaks where it must, as in a
// multi-line edit field, rather than running out of the balloon.
constexpr UINT kHintTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
constexpr int kStripWidth = 12;
constexpr int kPadding = 4;
constexpr int kCursorOffset = 16;  // below the hot spot, clear of the arrow cursor
}  // namespace

bool FlatHint::EnsureCreated() {
    if (hwnd_)
        return true;
    return CreateWindowOf({.className = "TarvikHint",
                           .exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                           .style = WS_POPUP,
                           .classStyle = CS_SAVEBITS});
}

void FlatHint::ShowFor(const std::string& text) {
    if (text.empty() || !EnsureCreated())
        return;
    text_ = text;
    RECT measure = {0, 0, kMaxHintWidth - kStripWidth - 2 * kPadding - 2, 0};
    {
        ScopedGetDC dc(hwnd_);
        ScopedSelect font(dc.Get(), fonts::Window());
        DrawTextA(dc.Get(), text.c_str(), -1, &measure, kHintTextFormat | DT_CALCRECT);
    }
    const int width = measure.right + kStripWidth + 2 * kPadding + 2;
    const int height = measure.bottom + 2 * kPadding + 2;

    POINT cursor;
    GetCursorPos(&cursor);
    HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoA(monitor, &info);
    // The strip faces the cursor: on the left normally, on the right when the balloon must open leftward.
    int x = cursor.x;
    arrowLeft_ = x + width <= info.rcWork.right;
    if (!arrowLeft_)
        x = cursor.x - width;
    int y = cursor.y + kCursorOffset;
    if (y + height > info.rcWork.bottom)
        y = cursor.y - height - 4;
    SetWindowPos(hwnd_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatHint::Hide() {
    if (hwnd_ && IsWindowVisible(hwnd_))
        ShowWindow(hwnd_, SW_HIDE);
}

LRESULT FlatHint::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatHint::Paint(HDC target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    BufferedPaint paint(target, client);
    HDC dc = paint.Dc();
    FillSolid(dc, client, colours::kWhite);
    const RECT strip = arrowLeft_ ? RECT{1, 1, 1 + kStripWidth, client.bottom - 1}
                                  : RECT{client.right - 1 - kStripWidth, 1, client.right - 1, client.bottom - 1};
    FillSolid(dc, strip, colours::kHintArrowStrip);
    // A small black arrow at the top of the strip, pointing up toward the cursor.
    const int cx = (strip.left + strip.right) / 2;
    for (int row = 0; row < 4; ++row)
        FillSolid(dc, RECT{cx - row, strip.top + 3 + row, cx + row + 1, strip.top + 4 + row}, colours::kBlack);
    FillSolid(dc, RECT{cx - 1, strip.top + 7, cx + 2, strip.top + 11}, colours::kBlack);
    DrawFrame(dc, client, colours::kBlack);

    ScopedSelect font(dc, fonts::Window());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours::kBlack);
    RECT text = client;
    text.top += 1 + kPadding;
    text.bottom -= 1 + kPadding;
    if (arrowLeft_) {
        text.left = strip.right + kPadding;
        text.right -= 1 + kPadding;
    } else {
        text.left += 1 + kPadding;
        text.right = strip.left - kPadding;
    }
    DrawTextA(dc, text_.c_str(), -1, &text, kHintTextFormat);
}

}  // namespace tarvik
