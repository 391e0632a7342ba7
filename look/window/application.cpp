#include "look/window/application.h"

#include "look/window/window.h"

namespace tarvik {

Application& Application::Instance() {
    static Application application;
    return application;
}

void Application::RunUntil(const bool& done) {
    MSG msg;
    while (!done && !terminated_) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            terminated_ = true;
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1)
            break;  // only for an invalid window handle, which we never pass
        Dispatch(msg);
    }
}

int Application::Run() {
    const bool never = false;
    RunUntil(never);
    return exitCode_;
}

void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            exitCode_ = static_cast<int>(msg.wParam);
            continue;
        }
        Dispatch(msg);
    }
}

void Application::Terminate() {
    PostQuitMessage(0);
}

void Application::SetCursor(ScreenCursor cursor) {
    cursor_ = cursor;
    // Show the change at once instead of at the next mouse move.
    ::SetCursor(LoadCursor(nullptr, cursor == ScreenCursor::HourGlass ? IDC_WAIT : IDC_ARROW));
}

bool Application::ApplyCursor() {
    if (cursor_ == ScreenCursor::Default)
        return false;
    ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
    return true;
}

HWND Application::ActiveOwner() const {
    HWND active = GetActiveWindow();
    if (active)
        return active;
    return mainWindow_ ? mainWindow_->Hwnd() : nullptr;
}

}  // namespace tarvik
