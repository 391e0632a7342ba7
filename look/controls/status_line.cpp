#include "look/controls/status_line.h"

#include <algorithm>
#include <cstring>

#include "look/controls/accessible_control.h"
#include "look/controls/path_ellipsis.h"
#include "look/lettering/text_out.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"

namespace tarvik {

namespace {

constexpr char kOwnDcStatic[] = "TarvikStatusLine";

// STATIC itself, but with a DC of its own (CS_OWNDC): getting a common DC costs the system a new
// visible region every time, and selecting the font into it a new realisation, while a walk draws a
// new text for every entry. The window procedure stays STATIC's, so the line is still a static text to
// the system, to screen readers (RealGetWindowClass) and to UI automation. Should the class not
// register, the line is a plain STATIC and draws on common DCs.
const char* LineClass() {
    static const char* const name = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        if (!GetClassInfoExA(nullptr, "STATIC", &wc))
            return "STATIC";
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kOwnDcStatic;
        wc.style |= CS_OWNDC;
        return RegisterClassExA(&wc) != 0 ? kOwnDcStatic : "STATIC";
    }();
    return name;
}

// The part of the line's client area that the form's outline does not cover. A new text is drawn
// inside it only, so the outline drawn by WM_PAINT stays as it is.
RECT InsideOutline(HWND line) {
    RECT form, client, placed;
    GetClientRect(GetAncestor(line, GA_ROOT), &form);
    GetClientRect(line, &client);
    placed = client;
    MapWindowPoints(line, GetAncestor(line, GA_ROOT), reinterpret_cast<POINT*>(&placed), 2);
    const int outline = OutlineWidth(line);
    RECT inside = client;
    inside.left = std::max<LONG>(client.left, outline - placed.left);
    inside.top = std::max<LONG>(client.top, outline - placed.top);
    inside.right = std::min<LONG>(client.right, form.right - outline - placed.left);
    inside.bottom = std::min<LONG>(client.bottom, form.bottom - outline - placed.top);
    return inside;
}

}  // namespace

bool StatusLine::Create(const ChildArgs& args) {
    text_ = args.text;
    if (!CreateControl(args, {.className = LineClass(),
                              .style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY,
                              .font = &fonts::kWindow}))
        return false;
    inside_ = InsideOutline(hwnd_);
    font_ = fonts::Window(Dpi());
    return true;
}

void StatusLine::SetText(const std::string& text) {
    text_ = text;
    if (!details_.empty()) {
        details_.clear();
        hover_.HideHint();
        hover_.SetHint(nullptr, "");
        SetTabStop(false);
    }
    // The line's DC, clipped to what is visible of it: a covered or hidden line draws nothing here
    // and gets its WM_PAINT when it shows again.
    ScopedGetDC dc(hwnd_);
    if (!dc.Get()) {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return;
    }
    DrawText(dc.Get());
}

void StatusLine::Announce() {
    if (!liveRegion_) {
        // Once, on the first text worth announcing: oleacc is not loaded for a start without a command.
        liveRegion_ = true;
        MarkPoliteLiveRegion(hwnd_);
    }
    NotifyLiveRegionChanged(hwnd_);
}

void StatusLine::DpiChanged() {
    Control::DpiChanged();
    font_ = fonts::Window(Dpi());
    ellipsisWidth_ = -1;
    inside_ = InsideOutline(hwnd_);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void StatusLine::Paint(HDC dc) {
    inside_ = InsideOutline(hwnd_);
    DrawText(dc);
    DrawOutlineOverChild(hwnd_, dc);
}

void StatusLine::DrawText(HDC dc) {
    // The font stays in the line's own DC from one text to the next; a common DC forgets it on release.
    if (GetCurrentObject(dc, OBJ_FONT) != font_)
        SelectObject(dc, font_);
    if (ellipsisWidth_ < 0) {
        ellipsisWidth_ = TextExtentOf(dc, kPathEllipsis).cx;
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, ParentColour(hwnd_));
    const std::string& shown = Fitted(dc);
    // One call fills the background and writes the text, so the line never shows an empty state.
    TextOutOf(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &inside_, shown);
    if (focused_) {
        // Around the words, not the blanks the text begins with.
        const int lead = static_cast<int>(std::min(shown.find_first_not_of(' '), shown.size()));
        const SIZE before = TextExtentOf(dc, shown, lead);
        const SIZE all = TextExtentOf(dc, shown);
        const RECT focus = {std::max<LONG>(inside_.left, before.cx - 2), inside_.top,
                            std::min<LONG>(inside_.right, all.cx + 2), inside_.bottom};
        DrawFocusRect(dc, &focus);
    }
}

const std::string& StatusLine::Fitted(HDC dc) {
    SIZE size = {0, 0};
    if (text_.empty() || !ByteExtents(dc, text_, extents_, &size))
        return text_;
    return FitPath(text_, extents_, size.cx, inside_.right, ellipsisWidth_, fitted_) ? fitted_ : text_;
}

LRESULT StatusLine::AnswerGetText(WPARAM size, LPARAM buffer) const {
    if (size == 0 || buffer == 0)
        return 0;
    if (IsWindowUnicode(hwnd_)) {
        std::vector<wchar_t> all(static_cast<size_t>(AnswerGetTextLength()));
        MultiByteToWideChar(CP_ACP, 0, text_.data(), static_cast<int>(text_.size()), all.data(),
                            static_cast<int>(all.size()));
        const size_t copied = std::min(all.size(), static_cast<size_t>(size) - 1);
        auto* wide = reinterpret_cast<wchar_t*>(buffer);
        std::memcpy(wide, all.data(), copied * sizeof(wchar_t));
        wide[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    auto* narrow = reinterpret_cast<char*>(buffer);
    const size_t copied = std::min(text_.size(), static_cast<size_t>(size) - 1);
    std::memcpy(narrow, text_.data(), copied);
    narrow[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

LRESULT StatusLine::AnswerGetTextLength() const {
    if (IsWindowUnicode(hwnd_))
        return MultiByteToWideChar(CP_ACP, 0, text_.data(), static_cast<int>(text_.size()), nullptr, 0);
    return static_cast<LRESULT>(text_.size());
}

void StatusLine::SetDetails(const std::string& details) {
    details_ = details;
    hover_.SetHint(details_.empty() ? nullptr : hint_, hintText_);
    SetTabStop(!details_.empty());
}

void StatusLine::SetTabStop(bool on) {
    const LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, on ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
}

bool StatusLine::ShowDetails() {
    if (details_.empty() || !onDetailsClick_)
        return false;
    hover_.EndHintWait(hwnd_);
    const bool fromKeyboard = focused_;
    // A copy: the box runs a message loop, in which the details may change.
    const std::string details = details_;
    onDetailsClick_(details);
    // Closing, the box activates the form again, which focuses its path field; whoever came by the
    // keyboard goes on from the line instead, as from a button that opened a dialog.
    if (fromKeyboard && hwnd_ && !details_.empty())
        SetFocus(hwnd_);
    return true;
}

bool StatusLine::OnReflected(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT* result) {
    // A quick second click comes as a double click; it is a click all the same.
    const WORD code = HIWORD(wParam);
    if (message != WM_COMMAND || (code != STN_CLICKED && code != STN_DBLCLK))
        return false;
    *result = 0;
    ShowDetails();
    return true;
}

LRESULT StatusLine::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hover_.Handle(hwnd_, message, [] {}))
        return 0;
    switch (message) {
        case WM_SETCURSOR:
            if (!details_.empty() && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursor(nullptr, IDC_HAND));
                return TRUE;
            }
            return Default(message, wParam, lParam);
        case WM_SETTEXT: {
            SetText(TextOfSetText(lParam));
            return TRUE;
        }
        case WM_GETTEXT:
            return AnswerGetText(wParam, lParam);
        case WM_GETTEXTLENGTH:
            return AnswerGetTextLength();
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = message == WM_SETFOCUS;
            InvalidateRect(hwnd_, nullptr, FALSE);
            return Default(message, wParam, lParam);
        case WM_SIZE:
            // Narrowed to make room for a control beside it, or widened again: texts fit the new width.
            inside_ = InsideOutline(hwnd_);
            return Default(message, wParam, lParam);
        case WM_KEYDOWN:
            // The form has no dialog manager, so the keys come here as typed (no WM_GETDLGCODE asked).
            // A key held down repeats: only its first press counts, or the box would open again at once.
            if ((wParam == VK_RETURN || wParam == VK_SPACE) && (lParam & (1 << 30)) == 0 && ShowDetails())
                return 0;
            return Default(message, wParam, lParam);
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace tarvik
