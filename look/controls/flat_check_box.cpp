#include "look/controls/flat_check_box.h"

#include "look/controls/accessible_control.h"
#include "look/lettering/text_out.h"
#include "look/window/colours.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"
#include "look/window/window_dpi.h"

namespace tarvik {

namespace {
constexpr int kBoxSize = 13;
constexpr int kCaptionGap = 5;
}  // namespace

bool FlatCheckBox::Create(const ChildArgs& args) {
    return CreateControl(
        args, {.className = "BUTTON", .style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, .font = &fonts::kWindow});
}

bool FlatCheckBox::Checked() const {
    return SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FlatCheckBox::SetChecked(bool checked) {
    if (asItIs_) {
        checkedBeneath_ = checked;
        return;
    }
    if (Checked() == checked)
        return;
    SendMessageA(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (onClick_)
        onClick_();
}

void FlatCheckBox::SetAsItIs(bool asItIs) {
    if (asItIs == asItIs_)
        return;
    if (asItIs) {
        checkedBeneath_ = Checked();
        asItIs_ = true;
        // A check box of two states takes no third: the button class would make it checked.
        SendMessageA(hwnd_, BM_SETSTYLE, BS_3STATE, FALSE);
        SendMessageA(hwnd_, BM_SETCHECK, BST_INDETERMINATE, 0);
    } else {
        LeaveAsItIs(checkedBeneath_);
    }
    if (onClick_)
        onClick_();
}

void FlatCheckBox::LeaveAsItIs(bool checked) {
    asItIs_ = false;
    SendMessageA(hwnd_, BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
    SendMessageA(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool FlatCheckBox::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message == WM_COMMAND && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED)) {
        // An automatic box has already toggled itself; one "as it is" (BS_3STATE, not automatic)
        // becomes checked, as the system's three-state boxes go from mixed to checked.
        if (asItIs_)
            LeaveAsItIs(true);
        if (onClick_)
            onClick_();
        *result = 0;
        return true;
    }
    return false;
}

void FlatCheckBox::RepaintNow() {
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT FlatCheckBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hover_.Handle(hwnd_, message, [this] { RepaintNow(); }))
        return 0;
    switch (message) {
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_CHAR:
            if (wParam != ' ' && onChar_ && onChar_(static_cast<char>(wParam)))
                return 0;
            break;
        case WM_GETDLGCODE:
            break;
        case WM_CONTEXTMENU:
            // A right-click, Shift+F10 or the menu key: the box has no menu, only its third state.
            SetAsItIs(!asItIs_);
            return 0;
        case WM_GETOBJECT: {
            // The button class's standard object reads a box we paint as a plain client.
            LRESULT answer = 0;
            if (AnswerGetObject(hwnd_, wParam, lParam, AccessibleKind::kCheckBox, &answer))
                return answer;
            break;
        }
        // The button class paints straight away on these, outside WM_PAINT: paint over it at once.
        case BM_SETCHECK:
        case BM_SETSTATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_SETTEXT:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CAPTURECHANGED:
        case WM_UPDATEUISTATE: {
            const LRESULT result = Default(message, wParam, lParam);
            if (hwnd_)
                RepaintNow();
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatCheckBox::Paint(HDC target) {
    RECT client;
    GetClientRect(hwnd_, &client);
    BufferedPaint paint(target, client);
    HDC dc = paint.Dc();
    const COLORREF parent = ParentColour(hwnd_);
    FillSolid(dc, client, parent);

    const LRESULT state = SendMessageA(hwnd_, BM_GETSTATE, 0, 0);
    const bool pressed = (state & BST_PUSHED) != 0;
    const bool focused = GetFocus() == hwnd_;
    const int dpi = Dpi();
    const auto scaled = [dpi](int value) { return Scaled(value, dpi); };
    const int boxSize = scaled(kBoxSize);
    const int top = (client.bottom - boxSize) / 2;
    const RECT box = {0, top, boxSize, top + boxSize};
    FillSolid(dc, box, pressed ? colours::kCheckDown : (hover_.Inside() || focused) ? colours::kWhite : parent);
    DrawFrame(dc, box, colours::kEdge, LineWidth(dpi));
    if ((state & (BST_CHECKED | BST_INDETERMINATE)) == BST_INDETERMINATE) {
        // "As it is": a square filling the middle of the box, neither tick nor empty.
        const int inset = scaled(3);
        const RECT mark = {box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
        FillSolid(dc, mark, colours::kAsItIsMark);
    } else if (state & BST_CHECKED) {
        // A tick of three strokes, two pixels thick at 96 DPI.
        ScopedGdiObject<HPEN> pen(CreatePen(PS_SOLID, LineWidth(dpi), colours::kBlack));
        ScopedSelect selected(dc, pen.Get());
        for (int i = 0; i < scaled(2); ++i) {
            MoveToEx(dc, scaled(3), top + scaled(5) + i, nullptr);
            LineTo(dc, scaled(5), top + scaled(7) + i);
            LineTo(dc, scaled(10), top + scaled(2) + i);
        }
    }

    const std::string caption = Text();
    ScopedSelect font(dc, fonts::Window(dpi));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd_) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    RECT text = {boxSize + scaled(kCaptionGap), 0, client.right, client.bottom};
    DrawTextOf(dc, caption, &text, DT_SINGLELINE | DT_VCENTER);
    if (focused) {
        RECT measured = text;
        DrawTextOf(dc, caption, &measured, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        const int margin = scaled(1);
        RECT focus = {text.left - margin, (client.bottom - height) / 2 - margin, measured.right + margin,
                      (client.bottom + height) / 2 + margin};
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace tarvik
