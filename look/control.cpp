#include "look/control.h"

#include <commctrl.h>

#include "look/error_box.h"
#include "look/window.h"

namespace tarvik {

namespace {
const char kControlProperty[] = "TarvikControl";
constexpr UINT_PTR kSubclassId = 1;
}  // namespace

Control::~Control() {
    if (hwnd_) {
        RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
        RemovePropA(hwnd_, kControlProperty);
    }
}

bool Control::CreateControl(const char* className,
                            DWORD exStyle,
                            DWORD style,
                            const std::string& text,
                            int x,
                            int y,
                            int width,
                            int height,
                            HWND parent,
                            int id) {
    hwnd_ = CreateWindowExA(exStyle, className, text.c_str(), style | WS_CHILD, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_)
        return false;
    SetPropA(hwnd_, kControlProperty, this);
    SetWindowSubclass(hwnd_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

Control* Control::FromHwnd(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropA(hwnd, kControlProperty)) : nullptr;
}

std::string Control::Text() const {
    const int length = GetWindowTextLengthA(hwnd_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd_, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void Control::SetText(const std::string& text) {
    SetWindowTextA(hwnd_, text.c_str());
}

bool Control::OnReflected(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

LRESULT Control::SubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT Control::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    const auto paint = [this](HDC dc) { Paint(dc); };
    if (AnswerBeforeHandlers(hwnd_, message, wParam, lParam, PaintsItself(), paint, &answer))
        return answer;
    return SubclassMessage(message, wParam, lParam);
}

LRESULT Control::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK
Control::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<Control*>(refData);
    if (message == WM_NCDESTROY) {
        // The window goes before its object: unhook so nothing reaches the object afterwards.
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        RemovePropA(hwnd, kControlProperty);
        self->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    bool handled = false;
    GuardedCall([&] {
        result = self->Dispatch(message, wParam, lParam);
        handled = true;
    });
    return handled ? result : DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace tarvik
