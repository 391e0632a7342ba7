#include "look/form/keyboard.h"

#include "look/form/accelerator.h"
#include "look/form/tab_order.h"

namespace tarvik {

bool FormKeyboard::PreTranslate(const MSG& msg) {
    const HWND form = form_.Hwnd();
    if (!form || !msg.hwnd || (msg.hwnd != form && !IsChild(form, msg.hwnd)))
        return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    const bool alt = msg.message == WM_SYSKEYDOWN && GetKeyState(VK_MENU) < 0;
    if (msg.message != WM_KEYDOWN && !alt)
        return false;
    if (RunCommand(msg, alt))
        return true;
    if (alt) {
        const WPARAM key = msg.wParam;
        const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (letterOrDigit && ClickAccelerator(static_cast<char>(key), true))
            return true;
    }
    return false;
}

bool FormKeyboard::RunCommand(const MSG& msg, bool alt) {
    for (const KeyCommand& command : commands_) {
        if (command.key != msg.wParam || command.alt != alt)
            continue;
        if (!alt && (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0))
            continue;
        if (command.in && command.in->Hwnd() != msg.hwnd)
            continue;
        // A key left in the queue while a modal window of the form's (a message box, the browser)
        // came up must not reach past it; the form is disabled meanwhile.
        if (!IsWindowEnabled(form_.Hwnd()))
            return true;
        // A key held down repeats: only its first press runs the command.
        if ((msg.lParam & (1 << 30)) == 0 && command.run)
            command.run();
        return true;
    }
    return false;
}

bool FormKeyboard::ClickAccelerator(char letter, bool alt) {
    std::vector<LetterKey> keys;
    keys.reserve(buttons_.size());
    for (const KeyedButton& keyed : buttons_)
        keys.push_back({keyed.button->Text(), keyed.ownLetter, keyed.altOnly});
    const int reached = ButtonForLetter(keys, letter, alt);
    if (reached < 0)
        return false;
    // Not while a modal window of the form's is up (see RunCommand).
    if (!IsWindowEnabled(form_.Hwnd()))
        return true;
    buttons_[static_cast<size_t>(reached)].button->Click();
    return true;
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
