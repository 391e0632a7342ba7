// unclosable_window: a stand-in for a TarvikAttributes that does not end when asked, for the package
// tests. It shows a top-level window of the main window's class and caption and ignores WM_CLOSE, so an
// uninstall meets a running copy it cannot close. The test ends it with the probe's kill.

#include <windows.h>

namespace {

constexpr char kClassName[] = "TfrmAttributesMain";

LRESULT CALLBACK IgnoreClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = IgnoreClose;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (!RegisterClassA(&windowClass))
        return 1;
    const HWND window = CreateWindowExA(0, kClassName, "TarvikAttributes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                        254, 252, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
