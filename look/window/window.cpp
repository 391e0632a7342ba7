#include "look/window/window.h"

#include "look/window/application.h"

namespace tarvik {

Window::~Window() {
    if (hwnd_) {
        // Detach first: messages sent while the window goes must not reach a half-destroyed object.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Window::CreateWindowOf(const CreateArgs& args) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    if (!GetClassInfoExA(instance, args.className, &existing)) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = args.classStyle;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        const int icon = Application::Instance().Resources().classIcon;
        wc.hIcon = icon != 0 ? LoadIconA(instance, MAKEINTRESOURCEA(icon)) : nullptr;
        wc.lpszClassName = args.className;
        if (!RegisterClassExA(&wc))
            return false;
    }
    const Place& place = args.place;
    if (!CreateWindowExA(args.exStyle, args.className, args.text.c_str(), args.style, place.x, place.y, place.width,
                         place.height, args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), instance,
                         this))
        return false;
    ApplyCreateArgs(args);
    return true;
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The object may outlive its window (or be going itself): forget each other first.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    return self->AnswerGuarded(message, wParam, lParam, &result) ? result
                                                                 : DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace tarvik
