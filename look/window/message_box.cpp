#include "look/window/message_box.h"

#include "look/window/application.h"
#include "look/window/centring.h"
#include "winapi/system_dialog_look.h"

namespace tarvik {

namespace {
// Message boxes come from the window thread only.
HHOOK centringHook = nullptr;

LRESULT CALLBACK CentreOnActivate(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        CentreWindow(reinterpret_cast<HWND>(wParam), ScreenArea(), true);
        // Only the box itself: unhook before anything else is activated.
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
        return 0;
    }
    return CallNextHookEx(centringHook, code, wParam, lParam);
}
}  // namespace

int CenteredMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    ScopedSystemDialogLook look(Application::Instance().Resources().systemDialogManifest);
    centringHook = SetWindowsHookExA(WH_CBT, CentreOnActivate, nullptr, GetCurrentThreadId());
    const int result = MessageBoxA(owner, text.c_str(), caption.c_str(), type);
    if (centringHook) {
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
    return result;
}

}  // namespace tarvik
