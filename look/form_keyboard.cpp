#include "look/form_keyboard.h"

#include <cctype>
#include <string>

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
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (FlatButton* button : buttons_) {
        const std::string caption = button->Text();
        for (size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&')
                continue;
            if (caption[i + 1] == '&') {  // "&&" is a literal ampersand
                ++i;
                continue;
            }
            if (std::toupper(static_cast<unsigned char>(caption[i + 1])) == wanted) {
                button->Click();
                return true;
            }
            break;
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
