#include "look/controls/flat_label.h"

#include "look/lettering/text_out.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"

namespace tarvik {

bool FlatLabel::Create(const ChildArgs& args) {
    text_ = args.text;
    return CreateControl(args,
                         {.className = "STATIC", .style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX, .font = &fonts::kWindow});
}

void FlatLabel::SetStyle(const FlatLabelStyle& style) {
    style_ = style;
    SetFontDesign(style.font);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

HFONT FlatLabel::Font() const {
    // A font the system could not make falls back to the window font.
    const HFONT font = style_.font ? fonts::Get(*style_.font, Dpi()) : nullptr;
    return font ? font : fonts::Window(Dpi());
}

void FlatLabel::FitToText(int right) {
    const std::string text = Text();
    RECT measured = {0, 0, 0, 0};
    int height = 0;
    {
        ScopedGetDC dc(hwnd_);
        if (!dc.Get())
            return;
        ScopedSelect font(dc.Get(), Font());
        height = DrawTextOf(dc.Get(), text, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (height == 0)
        return;
    RECT rect;
    if (!GetWindowRect(hwnd_, &rect))
        return;
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
    const int left = right < 0 ? rect.left : right - measured.right;
    SetWindowPos(hwnd_, nullptr, left, rect.top, measured.right, measured.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FlatLabel::SetOnClick(std::function<void()> onClick, HCURSOR cursor) {
    onClick_ = std::move(onClick);
    cursor_ = cursor;
    SetWindowLongPtrA(hwnd_, GWL_STYLE, GetWindowLongPtrA(hwnd_, GWL_STYLE) | SS_NOTIFY);
}

bool FlatLabel::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED && onClick_) {
        onClick_();
        *result = 0;
        return true;
    }
    return false;
}

LRESULT FlatLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a label that answers clicks (SS_NOTIFY) gets the mouse at all.
    if (hover_.Handle(hwnd_, message, [] {}))
        return 0;
    switch (message) {
        case WM_SETTEXT: {
            // Stored without the class's own painting, then painted here at once, like a label of
            // the system.
            const LRESULT result = IsWindowUnicode(hwnd_) ? DefWindowProcW(hwnd_, message, wParam, lParam)
                                                          : DefWindowProcA(hwnd_, message, wParam, lParam);
            text_ = TextOfSetText(lParam);
            PaintNow();
            return result;
        }
        case WM_SETCURSOR:
            if (cursor_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(cursor_);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatLabel::PaintNow() {
    if (!IsWindowVisible(hwnd_))
        return;
    ScopedGetDC dc(hwnd_);
    if (!dc.Get()) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    Paint(dc.Get());
}

void FlatLabel::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const std::string& text = text_;
    ScopedSelect font(dc, Font());
    SetTextColor(dc, style_.colour == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : style_.colour);
    const COLORREF background = ParentColour(hwnd_);
    // A left-aligned line that fits goes out in one call that fills the background too, the common
    // case of the status line during a walk; everything else through DrawText.
    const UINT kPlainLine = DT_SINGLELINE | DT_NOPREFIX;
    const UINT kPlacement = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK;
    if ((style_.format & kPlainLine) == kPlainLine && !(style_.format & kPlacement) &&
        TextExtentOf(dc, text).cx <= client.right) {
        SetBkColor(dc, background);
        TextOutOf(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &client, text);
    } else {
        FillSolid(dc, client, background);
        SetBkMode(dc, TRANSPARENT);
        DrawTextOf(dc, text, &client, style_.format);
    }
    DrawOutlineOverChild(hwnd_, dc);
}

}  // namespace tarvik
