// minimal_window: the least a Win32 program does to show a window, as a yardstick for the start-up time
// and memory of TarvikAttributes: it registers a class, creates one window of the main window's size,
// shows it and pumps messages until the window is closed.
//
//   minimal_window [CAPTION]     (default caption "Tarvik minimal window")

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char kClassName[] = "TarvikMinimalWindow";
const char kDefaultCaption[] = "Tarvik minimal window";
// The main window's outer size, so both programs ask the display for the same area.
constexpr int kWidth = 254;
constexpr int kHeight = 252;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int Fail(const char* call) {
    fprintf(stderr, "minimal_window: %s failed, error %lu\n", call, GetLastError());
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    const char* caption = __argc > 1 ? __argv[1] : kDefaultCaption;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassA(&windowClass) == 0)
        return Fail("RegisterClassA");
    const HWND window = CreateWindowExA(0, kClassName, caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                        kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return Fail("CreateWindowExA");
    // The return values tell the window's previous state and whether anything needed painting, not
    // success.
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : Fail("GetMessageA");
}
