// The probe's window commands: find top-level windows by caption and read them and their controls
// back the way UI automation does, wait for a state, and end a window's process.

#include <algorithm>

#include "probe.h"

namespace tarvik_probe {
namespace {

// A window that does not answer within this time counts as hung; the probe must not hang with it.
constexpr UINT kMessageTimeoutMs = 5000;

std::string HandleText(HWND window) {
    return Hex(reinterpret_cast<uintptr_t>(window));
}

std::string RectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// Reads a text through `read`, which fills at most `size` bytes including the terminator and returns
// the length copied; grows the buffer until the text fits.
std::string ReadGrowing(const std::function<size_t(char*, size_t)>& read) {
    size_t size = 256;
    for (;;) {
        std::string buffer(size, '\0');
        const size_t copied = read(&buffer[0], size);
        if (copied + 1 < size || size >= (size_t{1} << 26)) {
            buffer.resize(std::min(copied, size - 1));
            return buffer;
        }
        size *= 2;
    }
}

// For another process's window this reads the stored caption and sends no message, so a hung
// program cannot hang the probe.
std::string Caption(HWND window) {
    return ReadGrowing([window](char* buffer, size_t size) -> size_t {
        const int copied = GetWindowTextA(window, buffer, static_cast<int>(size));
        return copied > 0 ? static_cast<size_t>(copied) : 0;
    });
}

std::string ClassName(HWND window) {
    if (window == nullptr)
        return {};
    return ReadGrowing([window](char* buffer, size_t size) -> size_t {
        const int copied = GetClassNameA(window, buffer, static_cast<int>(size));
        return copied > 0 ? static_cast<size_t>(copied) : 0;
    });
}

// WM_GETTEXT, so that controls which keep their own text (edits) answer with what they show.
bool ControlText(HWND control, std::string* text) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length))
        return false;
    size_t size = static_cast<size_t>(length) + 1;
    for (;;) {
        std::string buffer(size, '\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutA(control, WM_GETTEXT, size, reinterpret_cast<LPARAM>(&buffer[0]), SMTO_ABORTIFHUNG,
                                 kMessageTimeoutMs, &copied))
            return false;
        if (copied + 1 < size || size >= (size_t{1} << 26)) {
            buffer.resize(std::min<size_t>(copied, size - 1));
            *text = buffer;
            return true;
        }
        size *= 2;
    }
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    // A false result only means the enumeration found nothing more to give.
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The visible top-level window with exactly this caption, else a hidden one, else null.
HWND FindByCaption(const std::string& caption) {
    HWND hidden = nullptr;
    for (HWND window : TopLevelWindows()) {
        if (Caption(window) != caption)
            continue;
        if (IsWindowVisible(window))
            return window;
        if (hidden == nullptr)
            hidden = window;
    }
    return hidden;
}

HWND WaitForWindow(const std::string& caption, DWORD waitMs) {
    HWND found = nullptr;
    PollUntil(waitMs, [&] { return (found = FindByCaption(caption)) != nullptr; });
    return found;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<ControlSearch*>(data);
    if (GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = child;
    return FALSE;
}

// GetDlgItem looks at direct children only; controls inside a panel or group box are found by a
// search of all descendants.
HWND FindControl(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    if (control != nullptr)
        return control;
    ControlSearch search = {id, nullptr};
    // A false result means the search stopped at the match, or found nothing: `found` tells which.
    EnumChildWindows(window, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HasChildStyle(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0;
}

void AddFocus(HWND window, Result& result) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (thread == 0 || !GetGUIThreadInfo(thread, &info)) {
        result.Add("focus_error", ErrorText("GetGUIThreadInfo"));
        return;
    }
    const HWND focus = info.hwndFocus;
    result.Add("focus_hwnd", HandleText(focus));
    result.Add("focus_id", focus != nullptr && HasChildStyle(focus) ? std::to_string(GetDlgCtrlID(focus)) : "0");
    result.Add("focus_class", ClassName(focus));
    result.Add("active_hwnd", HandleText(info.hwndActive));
}

void AddRects(HWND window, Result& result) {
    RECT rect = {};
    if (GetWindowRect(window, &rect))
        result.Add("rect", RectText(rect));
    RECT client = {};
    POINT origin = {0, 0};
    if (GetClientRect(window, &client) && ClientToScreen(window, &origin)) {
        result.Add("client", std::to_string(client.right) + "," + std::to_string(client.bottom));
        result.Add("client_origin", std::to_string(origin.x) + "," + std::to_string(origin.y));
    }
}

void AddWindow(HWND window, Result& result) {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    result.Add("hwnd", HandleText(window));
    result.Add("caption", Caption(window));
    result.Add("class", ClassName(window));
    result.Add("pid", std::to_string(process));
    result.Add("tid", std::to_string(thread));
    AddRects(window, result);
    result.Add("visible", Flag(IsWindowVisible(window)));
    result.Add("enabled", Flag(IsWindowEnabled(window)));
    result.Add("foreground", Flag(GetForegroundWindow() == window));
    // Which window is, if any: after a modal window ends, Wine without a window manager at times leaves none.
    result.Add("foreground_hwnd", HandleText(GetForegroundWindow()));
    result.Add("desktop_hwnd", HandleText(GetDesktopWindow()));
    // Wine's X11 driver keeps the window's own X window here; typed keys reach the window only once
    // that X window holds the X input focus.
    result.Add("x11_window", std::to_string(reinterpret_cast<uintptr_t>(GetPropA(window, "__wine_x11_whole_window"))));
    result.Add("minimized", Flag(IsIconic(window)));
    result.Add("maximized", Flag(IsZoomed(window)));
    result.Add("owner", HandleText(GetWindow(window, GW_OWNER)));
    result.Add("style", Hex(static_cast<uint32_t>(GetWindowLongPtrA(window, GWL_STYLE))));
    result.Add("exstyle", Hex(static_cast<uint32_t>(GetWindowLongPtrA(window, GWL_EXSTYLE))));
    AddFocus(window, result);
}

bool AddControl(HWND window, HWND control, Result& result) {
    std::string text;
    if (!ControlText(control, &text))
        return result.Fail(ErrorText("WM_GETTEXT"));
    DWORD_PTR check = 0;
    if (!SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &check))
        return result.Fail(ErrorText("BM_GETCHECK"));
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const bool focused =
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus == control;
    const HWND parent = GetParent(control);
    result.Add("hwnd", HandleText(control));
    result.Add("id", std::to_string(GetDlgCtrlID(control)));
    result.Add("class", ClassName(control));
    result.Add("text", text);
    result.Add("check", std::to_string(check));
    AddRects(control, result);
    result.Add("visible", Flag(IsWindowVisible(control)));
    result.Add("enabled", Flag(IsWindowEnabled(control)));
    result.Add("focused", Flag(focused));
    result.Add("style", Hex(static_cast<uint32_t>(GetWindowLongPtrA(control, GWL_STYLE))));
    result.Add("parent_id", parent != nullptr && parent != window ? std::to_string(GetDlgCtrlID(parent)) : "0");
    return true;
}

int IdArg(const std::string& text) {
    long long value = 0;
    ParseNumber(text, 0, &value);
    return static_cast<int>(value);
}

bool WaitForText(const Args& args, bool wantEqual, Result& result) {
    const int id = IdArg(args[1]);
    std::string text;
    bool seen = false;
    const bool matched = PollUntil(WaitArg(args, 3), [&] {
        const HWND window = FindByCaption(args[0]);
        const HWND control = window != nullptr ? FindControl(window, id) : nullptr;
        if (control == nullptr || !ControlText(control, &text))
            return false;
        seen = true;
        return (text == args[2]) == wantEqual;
    });
    if (seen)
        result.Add("text", text);
    if (!seen)
        return result.Fail("the control was not found or did not answer");
    if (!matched)
        return result.Fail(wantEqual ? "the text did not become the given one" : "the text stayed the same");
    return true;
}

// What keeps the window from taking typed input into control `id` (0: any focus will do), as
// "NAME=VALUE (the other values)"; empty once nothing does.
std::string ReadinessGap(HWND window, int id) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) != 0;
    const HWND focus = known ? info.hwndFocus : nullptr;
    std::string focusId = "none";
    if (focus != nullptr && focus != window && !::IsChild(window, focus))
        focusId = "outside";  // a control of another window, say an open dialog box
    else if (focus != nullptr)
        focusId = focus != window && HasChildStyle(focus) ? std::to_string(GetDlgCtrlID(focus)) : "0";
    struct Condition {
        const char* name;
        std::string value;
        bool met;
    };
    const bool visible = IsWindowVisible(window) != 0;
    const bool enabled = IsWindowEnabled(window) != 0;
    const bool foreground = GetForegroundWindow() == window;
    const Condition conditions[] = {
        {"visible", Flag(visible), visible},
        {"enabled", Flag(enabled), enabled},
        {"foreground", Flag(foreground), foreground},
        {"focus_id", focusId, id == 0 || focusId == std::to_string(id)},
    };
    const Condition* unmet = nullptr;
    for (const Condition& condition : conditions)
        if (!condition.met && unmet == nullptr)
            unmet = &condition;
    if (unmet == nullptr)
        return {};
    std::string others;
    for (const Condition& condition : conditions) {
        if (&condition == unmet)
            continue;
        others += (others.empty() ? "" : " ") + std::string(condition.name) + "=" + condition.value;
    }
    std::string wanted = unmet == &conditions[3] ? ", wanted " + std::to_string(id) : "";
    return std::string(unmet->name) + "=" + unmet->value + wanted + " (" + others + ")";
}

}  // namespace

bool CmdWindow(const Args& args, Result& result) {
    const HWND window = WaitForWindow(args[0], WaitArg(args, 1));
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    AddWindow(window, result);
    return true;
}

bool CmdGone(const Args& args, Result& result) {
    if (!PollUntil(WaitArg(args, 1), [&] { return FindByCaption(args[0]) == nullptr; }))
        return result.Fail("a top-level window still has this caption");
    return true;
}

// A new window becomes the foreground window a moment after it appears.
bool CmdForeground(const Args& args, Result& result) {
    HWND window = nullptr;
    const bool foreground = PollUntil(WaitArg(args, 1), [&] {
        window = FindByCaption(args[0]);
        return window != nullptr && GetForegroundWindow() == window;
    });
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    if (!foreground)
        return result.Fail("the window is not the foreground window");
    AddWindow(window, result);
    return true;
}

bool CmdControl(const Args& args, Result& result) {
    const int id = IdArg(args[1]);
    HWND window = nullptr;
    HWND control = nullptr;
    PollUntil(WaitArg(args, 2), [&] {
        window = FindByCaption(args[0]);
        control = window != nullptr ? FindControl(window, id) : nullptr;
        return control != nullptr;
    });
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    if (control == nullptr)
        return result.Fail("the window has no control with this id");
    return AddControl(window, control, result);
}

bool CmdFocus(const Args& args, Result& result) {
    const HWND window = FindByCaption(args[0]);
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    AddFocus(window, result);
    return true;
}

bool CmdWaitText(const Args& args, Result& result) {
    return WaitForText(args, true, result);
}

bool CmdWaitTextNot(const Args& args, Result& result) {
    return WaitForText(args, false, result);
}

bool CmdList(const Args&, Result& result) {
    const std::vector<HWND> windows = TopLevelWindows();
    result.Add("count", std::to_string(windows.size()));
    for (size_t i = 0; i < windows.size(); ++i) {
        DWORD process = 0;
        GetWindowThreadProcessId(windows[i], &process);
        result.Add("window." + std::to_string(i), HandleText(windows[i]) + "|" + std::to_string(process) + "|" +
                                                      Flag(IsWindowVisible(windows[i])) + "|" + ClassName(windows[i]) +
                                                      "|" + Caption(windows[i]));
    }
    return true;
}

// Two WM_NULL round trips: when the second comes back, the window's thread has handled every message
// sent before the first, and whatever those posted in turn.
bool CmdSettle(const Args& args, Result& result) {
    const HWND window = FindByCaption(args[0]);
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    const DWORD timeoutMs = WaitArg(args, 1, kMessageTimeoutMs);
    for (int round = 0; round < 2; ++round) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer))
            return result.Fail("the window did not answer");
    }
    result.Add("hwnd", HandleText(window));
    return true;
}

// Ready for typed input: shown, enabled, the foreground window, and the focus on the given control.
bool CmdReady(const Args& args, Result& result) {
    const int id = IdArg(args[1]);
    HWND window = nullptr;
    std::string gap;
    const bool ready = PollUntil(WaitArg(args, 2), [&] {
        window = FindByCaption(args[0]);
        if (window == nullptr)
            return false;
        gap = ReadinessGap(window, id);
        return gap.empty();
    });
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    if (!ready)
        return result.Fail("not ready: " + gap);
    AddWindow(window, result);
    return true;
}

// WM_DPICHANGED carries a pointer to the suggested rectangle, which Wine does not carry over to another
// process: the RECT is written into the window's own process and the message points there.
bool CmdDpiChanged(const Args& args, Result& result) {
    long long dpi = 0;
    long long edges[4] = {};
    if (!ParseNumber(args[1], 10, &dpi) || dpi <= 0 || dpi > 0xFFFF)
        return result.Fail("the DPI must be a number from 1 to 65535: " + args[1]);
    for (size_t i = 0; i < 4; ++i)
        if (!ParseNumber(args[2 + i], 10, &edges[i]) || edges[i] < INT32_MIN || edges[i] > INT32_MAX)
            return result.Fail("not a screen coordinate: " + args[2 + i]);
    const RECT suggested = {static_cast<LONG>(edges[0]), static_cast<LONG>(edges[1]), static_cast<LONG>(edges[2]),
                            static_cast<LONG>(edges[3])};
    const HWND window = FindByCaption(args[0]);
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    if (handle == nullptr)
        return result.Fail(ErrorText("OpenProcess"));
    void* remote = VirtualAllocEx(handle, nullptr, sizeof(suggested), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr) {
        result.Fail(ErrorText("VirtualAllocEx"));
        CloseHandle(handle);
        return false;
    }
    SIZE_T written = 0;
    const bool copied =
        WriteProcessMemory(handle, remote, &suggested, sizeof(suggested), &written) && written == sizeof(suggested);
    DWORD_PTR answer = 0;
    bool sent = false;
    if (!copied) {
        result.Fail(ErrorText("WriteProcessMemory"));
    } else {
        const WPARAM dpis = MAKEWPARAM(static_cast<WORD>(dpi), static_cast<WORD>(dpi));
        sent = SendMessageTimeoutW(window, WM_DPICHANGED, dpis, reinterpret_cast<LPARAM>(remote), SMTO_NORMAL,
                                   WaitArg(args, 6, kMessageTimeoutMs), &answer) != 0;
        if (!sent)
            result.Fail(ErrorText("SendMessageTimeoutW"));
    }
    // A message that timed out may still be handled later and read the rectangle: its copy stays then.
    if (sent || !copied)
        VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
    CloseHandle(handle);
    if (!sent)
        return false;
    result.Add("hwnd", HandleText(window));
    result.Add("result", std::to_string(static_cast<LONG_PTR>(answer)));
    return true;
}

// What a window manager does when it gives a window the focus (WM_TAKE_FOCUS): Wine makes it the
// foreground window. Wine lets any process do so.
bool CmdActivate(const Args& args, Result& result) {
    const HWND window = FindByCaption(args[0]);
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    if (!SetForegroundWindow(window))
        return result.Fail(ErrorText("SetForegroundWindow"));
    AddWindow(window, result);
    return true;
}

bool CmdKill(const Args& args, Result& result) {
    const HWND window = WaitForWindow(args[0], WaitArg(args, 1));
    if (window == nullptr)
        return result.Fail("no top-level window has this caption");
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    result.Add("pid", std::to_string(process));
    return EndProcess(process, result);
}

}  // namespace tarvik_probe
