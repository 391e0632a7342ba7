#include "look/form_keyboard.h"

#include "look/accelerator.h"
#include "look/tab_order.h"

namespace tarvik {

bool FormKeyboard::PreTranslate(const MSG& msg) {
    const HWND form = form_.Hwnd();
    if (!form || !msg.hwnd || (msg.hwnd != form && !IsChild(form, msg.hwnd)))
        return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    if (msg.message == WM_SYSKEYDOWN && (GetKeyState(VK_MENU) < 0)) {
        const WPARAM key = msg.wParam;
        const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (letterOrDigit && ClickAccelerator(static_cast<char>(key)))
            return true;
    }
    return false;
}

bool FormKeyboard::ClickAccelerator(char letter) {
    for (FlatButton* button : buttons_) {
        if (MarksAccelerator(button->Text(), letter)) {
            button->Click();
            return true;
        }
    }
    return false;
}

void FormKeyboard::MoveFocus(bool backward) {
    const HWND focus = GetFocus();
    const int count = static_cast<int>(tabOrder_.size());
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (tabOrder_[i]->Hwnd() == focus)
            current = i;
    const int next = NextTabStop(count, current, backward, [this](int i) {
        const HWND hwnd = tabOrder_[i]->Hwnd();
        return hwnd && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowVisible(hwnd) &&
               IsWindowEnabled(hwnd);
    });
    if (next >= 0)
        SetFocus(tabOrder_[next]->Hwnd());
}

}  // namespace tarvik
