#include "look/window/window_base.h"

#include "look/window/control.h"
#include "look/window/error_box.h"
#include "look/window/paint.h"
#include "look/window/window_dpi.h"

namespace tarvik {

std::string WindowBase::Text() const {
    const int length = GetWindowTextLengthA(hwnd_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd_, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void WindowBase::SetText(const std::string& text) {
    SetWindowTextA(hwnd_, text.c_str());
}

void WindowBase::SetFont(HFONT font) {
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

int WindowBase::Dpi() const {
    return WindowDpi(hwnd_);
}

int WindowBase::Scale(int value) const {
    return Scaled(value, Dpi());
}

void WindowBase::SetFontDesign(const FontDesign* design) {
    if (!design)
        return;
    fontDesign_ = design;
    SetFont(fonts::Get(*design, Dpi()));
}

void WindowBase::DpiChanged() {
    if (fontDesign_)
        SetFont(fonts::Get(*fontDesign_, Dpi()));
}

void WindowBase::ApplyCreateArgs(const CreateArgs& args) {
    SetFontDesign(args.font);
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT WindowBase::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Notifications of our controls go back to them, whichever window holds them.
    LRESULT answer = 0;
    if (ReflectToControl(message, wParam, lParam, &answer))
        return answer;
    if (PaintsItself() && AnswerPaint(
                              hwnd_, message, [this](HDC dc) { Paint(dc); }, &answer))
        return answer;
    return HandleMessage(message, wParam, lParam);
}

bool WindowBase::AnswerGuarded(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    bool handled = false;
    GuardedCall([&] {
        *result = Dispatch(message, wParam, lParam);
        handled = true;
    });
    return handled;
}

std::string WindowBase::TextOfSetText(LPARAM lParam) const {
    if (!lParam)
        return std::string();
    if (!IsWindowUnicode(hwnd_))
        return reinterpret_cast<const char*>(lParam);
    const auto* wide = reinterpret_cast<const wchar_t*>(lParam);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
    text.pop_back();  // the terminating NUL
    return text;
}

}  // namespace tarvik
