#include "look/controls/flat_group_box.h"

#include "look/lettering/text_out.h"
#include "look/window/colours.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"
#include "look/window/window_dpi.h"

namespace tarvik {

namespace {
constexpr int kCaptionLeft = 8;
}

bool FlatGroupBox::Create(const ChildArgs& args) {
    return CreateControl(args, {.className = "BUTTON",
                                .exStyle = WS_EX_CONTROLPARENT,
                                .style = WS_VISIBLE | WS_CLIPCHILDREN | BS_GROUPBOX,
                                .font = &fonts::kWindow});
}

LRESULT FlatGroupBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            // The button class makes a group box transparent to the mouse; ours holds its boxes.
            return HTCLIENT;
        case WM_SETTEXT:
        case WM_ENABLE: {
            const LRESULT result = Default(message, wParam, lParam);
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatGroupBox::Paint(HDC target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    BufferedPaint paint(target, client);
    HDC dc = paint.Dc();
    FillSolid(dc, client, ParentColour(hwnd_));
    const int dpi = Dpi();
    ScopedSelect font(dc, fonts::Window(dpi));
    const std::string caption = Text();
    RECT textRect = {0, 0, 0, 0};
    DrawTextOf(dc, caption, &textRect, DT_SINGLELINE | DT_CALCRECT);
    const int frameTop = textRect.bottom / 2;
    DrawFrame(dc, RECT{0, frameTop, client.right, client.bottom}, colours::kEdge, LineWidth(dpi));
    if (!caption.empty()) {
        // The caption breaks the top line, with a blank's width of room on each side.
        const int left = Scaled(kCaptionLeft, dpi);
        const int room = Scaled(2, dpi);
        RECT gap = {left - room, 0, left + textRect.right + room, textRect.bottom};
        FillSolid(dc, gap, ParentColour(hwnd_));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT text = {left, 0, left + textRect.right, textRect.bottom};
        DrawTextOf(dc, caption, &text, DT_SINGLELINE);
    }
}

}  // namespace tarvik
