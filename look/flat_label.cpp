#include "look/flat_label.h"

#include "look/flat_hint.h"
#include "look/fonts.h"
#include "look/paint.h"

namespace tarvik {

bool FlatLabel::Create(HWND parent, int id, const std::string& text, int x, int y, int width, int height) {
    if (!CreateControl("STATIC", 0, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, text, x, y, width, height, parent, id))
        return false;
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts::Window()), FALSE);
    return true;
}

void FlatLabel::SetStyle(const FlatLabelStyle& style) {
    style_ = style;
    if (style.font) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(style.font), FALSE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatLabel::SetOnClick(std::function<void()> onClick, HCURSOR cursor) {
    onClick_ = std::move(onClick);
    cursor_ = cursor;
    // Without SS_NOTIFY a STATIC sends its parent no STN_CLICKED. The style stays once set: after
    // a later call with an empty handler, OnReflected leaves the click unanswered.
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

LRESULT FlatLabel::SubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT painted = 0;
    if (AnswerPaint(hwnd_, message, [this](HDC dc) { Paint(dc); }, &painted)) return painted;
    switch (message) {
        case WM_SETTEXT: {
            // Store the text without the class's own immediate paint, then paint ours, unerased. The
            // subclass sees the message in the window's own character set.
            const LRESULT result = IsWindowUnicode(hwnd_) ? DefWindowProcW(hwnd_, message, wParam, lParam)
                                                          : DefWindowProcA(hwnd_, message, wParam, lParam);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return result;
        }
        case WM_SETCURSOR:
            if (cursor_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(cursor_);
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            if (hint_ && !tracking_) {
                tracking_ = true;
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, hwnd_, HOVER_DEFAULT};
                TrackMouseEvent(&track);
            }
            break;
        case WM_MOUSEHOVER:
            if (hint_) hint_->ShowFor(hwnd_, hintText_);
            return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            if (hint_) hint_->Hide();
            return 0;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatLabel::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, ParentColour(hwnd_));
    const std::string text = Text();
    HGDIOBJ oldFont = SelectObject(dc, style_.font ? style_.font : fonts::Window());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style_.colour == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : style_.colour);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, style_.format);
    SelectObject(dc, oldFont);
    DrawOutlineOverChild(hwnd_, dc);
}

}  // namespace tarvik
