// live_region_events: which texts a screen reader is told to read out from a window's status line, for
// the Wine tests. It hooks EVENT_OBJECT_LIVEREGIONCHANGED out of context, as a screen reader does, for
// the process of the window, and reads the control's text as each event arrives.
//
//   live_region_events CAPTION CONTROL_ID COUNT TIMEOUT
//
// CAPTION is the exact caption of a top-level window, CONTROL_ID the id of its control to watch.
// Prints "hooked=1" once the hook is set, then "event.I=TEXT" for each event of that control (its
// text when the event came) and "other.I=ID" for each of another window, until COUNT events of the
// control came or TIMEOUT milliseconds passed; then "count=N". Exit code 0, 1 when the window or the
// hook cannot be had, 2 when the command line is wrong.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "line_output.h"

namespace {

using tarvik_test::PrintLine;

#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;
#endif

HWND watched = nullptr;
int events = 0;
int others = 0;

// Asked of the control itself: GetWindowText of another process's window reads only what the system
// keeps, and the status line keeps its text itself.
std::string Text(HWND window) {
    constexpr UINT kTimeoutMs = 5000;
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length))
        return "!no answer";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             kTimeoutMs, &copied))
        return "!no answer";
    text.resize(static_cast<size_t>(copied));
    return text;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD) {
    if (event != EVENT_OBJECT_LIVEREGIONCHANGED)
        return;
    if (hwnd == watched && object == OBJID_CLIENT)
        PrintLine("event." + std::to_string(events++), Text(hwnd));
    else
        PrintLine("other." + std::to_string(others++), std::to_string(GetDlgCtrlID(hwnd)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: live_region_events CAPTION CONTROL_ID COUNT TIMEOUT\n");
        return 2;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    watched = window ? GetDlgItem(window, atoi(argv[2])) : nullptr;
    if (watched == nullptr) {
        PrintLine("error", "no such window or control");
        return 1;
    }
    const int count = atoi(argv[3]);
    const ULONGLONG deadline = GetTickCount64() + strtoul(argv[4], nullptr, 10);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        PrintLine("error", "SetWinEventHook failed, " + std::to_string(GetLastError()));
        return 1;
    }
    PrintLine("hooked", "1");
    // Out-of-context events come as messages to this thread.
    while (events < count) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    UnhookWinEvent(hook);
    PrintLine("count", std::to_string(events));
    return 0;
}
