#include "look/controls/flat_hint.h"

#include "look/lettering/text_out.h"
#include "look/window/colours.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"
#include "look/window/window_dpi.h"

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

void FlatHint::ShowFor(const std::string& text, int dpi) {
    if (text.empty() || !EnsureCreated())
        return;
    text_ = text;
    dpi_ = dpi;
    const int strip = Scaled(kStripWidth, dpi);
    const int padding = Scaled(kPadding, dpi);
    const int border = LineWidth(dpi);
    RECT measure = {0, 0, Scaled(kMaxHintWidth, dpi) - strip - 2 * padding - 2 * border, 0};
    {
        ScopedGetDC dc(hwnd_);
        ScopedSelect font(dc.Get(), fonts::Window(dpi));
        DrawTextOf(dc.Get(), text, &measure, kHintTextFormat | DT_CALCRECT);
    }
    const int width = measure.right + strip + 2 * padding + 2 * border;
    const int height = measure.bottom + 2 * padding + 2 * border;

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
    int y = cursor.y + Scaled(kCursorOffset, dpi);
    if (y + height > info.rcWork.bottom)
        y = cursor.y - height - Scaled(4, dpi);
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
    const auto scaled = [this](int value) { return Scaled(value, dpi_); };
    const int border = LineWidth(dpi_);
    const int stripWidth = scaled(kStripWidth);
    const int padding = scaled(kPadding);
    const RECT strip =
        arrowLeft_ ? RECT{border, border, border + stripWidth, client.bottom - border}
                   : RECT{client.right - border - stripWidth, border, client.right - border, client.bottom - border};
    FillSolid(dc, strip, colours::kHintArrowStrip);
    // A small black arrow at the top of the strip, pointing up toward the cursor.
    const int cx = (strip.left + strip.right) / 2;
    for (int row = 0; row < 4; ++row)
        FillSolid(
            dc, RECT{cx - scaled(row), strip.top + scaled(3 + row), cx + scaled(row + 1), strip.top + scaled(4 + row)},
            colours::kBlack);
    FillSolid(dc, RECT{cx - scaled(1), strip.top + scaled(7), cx + scaled(2), strip.top + scaled(11)}, colours::kBlack);
    DrawFrame(dc, client, colours::kBlack, border);

    ScopedSelect font(dc, fonts::Window(dpi_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours::kBlack);
    RECT text = client;
    text.top += border + padding;
    text.bottom -= border + padding;
    if (arrowLeft_) {
        text.left = strip.right + padding;
        text.right -= border + padding;
    } else {
        text.left += border + padding;
        text.right = strip.left - padding;
    }
    DrawTextOf(dc, text_, &text, kHintTextFormat);
}

}  // namespace tarvik
