// probe: reads another program's windows and files the way UI automation would, for the Wine tests.
//
//   probe COMMAND [ARGUMENT]... [--and COMMAND [ARGUMENT]...]...
//
// CAPTION is the exact caption of a top-level window, ID a control id (decimal or 0x hex), WAIT an
// optional wait in milliseconds (default 0: look once).
//   window CAPTION [WAIT]                 rect, client size, state, focused control of its thread, Wine's X window
//   gone CAPTION [WAIT]                   succeeds once no top-level window has the caption
//   foreground CAPTION [WAIT]             succeeds once the window is the foreground window
//   control CAPTION ID [WAIT]             a control of the window: text, check state, rect, state
//   focus CAPTION                         the focused control of the window's thread
//   wait-text CAPTION ID TEXT [WAIT]      until the control's text equals TEXT
//   wait-text-not CAPTION ID TEXT [WAIT]  until the control's text differs from TEXT
//   list                                  every top-level window
//   attr PATH                             GetFileAttributesA, in hex
//   set-attr PATH HEX                     SetFileAttributesA
//   memory                                physical memory in bytes
//   reg-text KEY NAME                     a REG_SZ value of a key under HKCU or HKCR (NAME "" for
//                                         the default) read through the wide call, so any letter
//                                         arrives whole (reg.exe prints "?" for what its console
//                                         code page lacks)
//   kill CAPTION [WAIT]                   ends the process that owns the window
//   kill-all                              ends every process whose image lies outside the Windows folder
//
// Each command prints "command=NAME", "ok=1" or "ok=0" plus "error=TEXT", then its values, one
// key=value per line (see line_output.h). Exit code 0 when every command succeeded, 1 when one
// failed, 2 when the command line is wrong (then nothing runs).

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "line_output.h"

namespace {

using tarvik_test::PrintLine;

// A window that does not answer within this time counts as hung; the probe must not hang with it.
constexpr UINT kMessageTimeoutMs = 5000;
constexpr DWORD kPollIntervalMs = 20;
constexpr DWORD kProcessExitWaitMs = 5000;

struct Result {
    bool ok = true;
    std::string error;
    std::vector<std::pair<std::string, std::string>> values;

    void Add(const std::string& key, const std::string& value) { values.emplace_back(key, value); }
    bool Fail(const std::string& message) {
        ok = false;
        error = message;
        return false;
    }
};

std::string Hex(uint64_t value) {
    char text[24];
    snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string HandleText(HWND window) {
    return Hex(reinterpret_cast<uintptr_t>(window));
}

std::string RectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

std::string ErrorText(const char* call) {
    return std::string(call) + " failed, error " + std::to_string(GetLastError());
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

// Polls `test` until it returns true or `waitMs` has passed; looks at least once.
bool PollUntil(DWORD waitMs, const std::function<bool()>& test) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        if (test())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(kPollIntervalMs);
    }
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

bool IsChild(HWND window) {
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
    result.Add("focus_id", focus != nullptr && IsChild(focus) ? std::to_string(GetDlgCtrlID(focus)) : "0");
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

// ---- the commands --------------------------------------------------------------------------------

using Args = std::vector<std::string>;

bool ParseNumber(const std::string& text, int base, long long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = strtoll(text.c_str(), &end, base);
    return end != nullptr && *end == '\0';
}

DWORD WaitArg(const Args& args, size_t index) {
    long long value = 0;
    return index < args.size() && ParseNumber(args[index], 10, &value) ? static_cast<DWORD>(value) : 0;
}

int IdArg(const std::string& text) {
    long long value = 0;
    ParseNumber(text, 0, &value);
    return static_cast<int>(value);
}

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

bool CmdAttr(const Args& args, Result& result) {
    result.Add("path", args[0]);
    const DWORD attributes = GetFileAttributesA(args[0].c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return result.Fail(ErrorText("GetFileAttributesA"));
    result.Add("attr", Hex(attributes));
    return true;
}

bool CmdRegText(const Args& args, Result& result) {
    const std::string& path = args[0];
    HKEY root = nullptr;
    if (path.compare(0, 5, "HKCU\\") == 0)
        root = HKEY_CURRENT_USER;
    else if (path.compare(0, 5, "HKCR\\") == 0)
        root = HKEY_CLASSES_ROOT;
    else
        return result.Fail("not a HKCU\\ or HKCR\\ key: " + path);
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str() + 5, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return result.Fail("cannot open " + path);
    const int nameUnits = MultiByteToWideChar(CP_UTF8, 0, args[1].c_str(), -1, nullptr, 0);
    std::wstring name(static_cast<size_t>(nameUnits > 0 ? nameUnits : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, args[1].c_str(), -1, name.data(), nameUnits);
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (status == ERROR_SUCCESS)
        status = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return result.Fail("no value " + args[1] + " in " + path);
    if (type != REG_SZ)
        return result.Fail("not REG_SZ: " + args[1]);
    data.resize(wcsnlen(data.c_str(), size / sizeof(wchar_t)));
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, data.data(), static_cast<int>(data.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, data.data(), static_cast<int>(data.size()), text.data(), bytes, nullptr, nullptr);
    result.Add("type", "REG_SZ");
    result.Add("data", text);
    return true;
}

bool CmdSetAttr(const Args& args, Result& result) {
    long long value = 0;
    if (!ParseNumber(args[1], 16, &value))
        return result.Fail("not a hexadecimal value: " + args[1]);
    result.Add("path", args[0]);
    if (!SetFileAttributesA(args[0].c_str(), static_cast<DWORD>(value)))
        return result.Fail(ErrorText("SetFileAttributesA"));
    return true;
}

bool CmdMemory(const Args&, Result& result) {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return result.Fail(ErrorText("GlobalMemoryStatusEx"));
    result.Add("total_phys", std::to_string(status.ullTotalPhys));
    result.Add("avail_phys", std::to_string(status.ullAvailPhys));
    return true;
}

bool EndProcess(DWORD process, Result& result) {
    if (process == GetCurrentProcessId())
        return result.Fail("refusing to end the probe itself");
    const HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
    if (handle == nullptr)
        return result.Fail(ErrorText("OpenProcess"));
    bool ended = TerminateProcess(handle, 1) != 0;
    if (!ended)
        result.Fail(ErrorText("TerminateProcess"));
    if (ended && WaitForSingleObject(handle, kProcessExitWaitMs) != WAIT_OBJECT_0)
        ended = result.Fail("the process did not end in time");
    CloseHandle(handle);
    return ended;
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

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string WindowsFolder() {
    const UINT size = GetWindowsDirectoryA(nullptr, 0);
    if (size == 0)
        return {};
    std::string folder(size, '\0');
    const UINT length = GetWindowsDirectoryA(&folder[0], size);
    folder.resize(length < size ? length : 0);
    return folder;
}

std::string ImagePath(HANDLE process) {
    return ReadGrowing([process](char* buffer, size_t size) -> size_t {
        DWORD length = static_cast<DWORD>(size);
        if (!QueryFullProcessImageNameA(process, 0, buffer, &length)) {
            // Too small a buffer asks for a bigger one; any other failure leaves the name empty.
            return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? size : 0;
        }
        return length;
    });
}

// The Wine system processes (services, explorer, the device host...) run from the Windows folder;
// everything a test started runs from elsewhere.
bool CmdKillAll(const Args&, Result& result) {
    const std::string systemFolder = Lower(WindowsFolder()) + "\\";
    if (systemFolder.size() < 2)
        return result.Fail(ErrorText("GetWindowsDirectoryA"));
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return result.Fail(ErrorText("CreateToolhelp32Snapshot"));
    std::vector<DWORD> processes;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId())
            processes.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);

    size_t killed = 0;
    size_t failed = 0;
    for (const DWORD process : processes) {
        const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
        if (handle == nullptr)
            continue;  // gone meanwhile, or not ours to see
        const std::string image = ImagePath(handle);
        CloseHandle(handle);
        if (image.empty() || Lower(image).compare(0, systemFolder.size(), systemFolder) == 0)
            continue;
        Result one;
        if (EndProcess(process, one)) {
            result.Add("killed." + std::to_string(killed++), std::to_string(process) + "|" + image);
        } else {
            result.Add("failed." + std::to_string(failed++), std::to_string(process) + "|" + image + "|" + one.error);
        }
    }
    result.Add("killed", std::to_string(killed));
    if (failed != 0)
        return result.Fail(std::to_string(failed) + " processes could not be ended");
    return true;
}

struct Command {
    const char* name;
    size_t minArgs;
    size_t maxArgs;
    bool (*run)(const Args&, Result&);
};

// clang-format off
const Command kCommands[] = {
    {"window", 1, 2, CmdWindow},
    {"gone", 1, 2, CmdGone},
    {"foreground", 1, 2, CmdForeground},
    {"control", 2, 3, CmdControl},
    {"focus", 1, 1, CmdFocus},
    {"wait-text", 3, 4, CmdWaitText},
    {"wait-text-not", 3, 4, CmdWaitTextNot},
    {"list", 0, 0, CmdList},
    {"attr", 1, 1, CmdAttr},
    {"set-attr", 2, 2, CmdSetAttr},
    {"memory", 0, 0, CmdMemory},
    {"reg-text", 2, 2, CmdRegText},
    {"kill", 1, 2, CmdKill},
    {"kill-all", 0, 0, CmdKillAll},
};
// clang-format on

const Command* FindCommand(const std::string& name) {
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<const Command*, Args>> plan;
    Args words(argv + 1, argv + argc);
    size_t i = 0;
    while (i < words.size()) {
        const Command* command = FindCommand(words[i]);
        if (command == nullptr) {
            fprintf(stderr, "probe: unknown command '%s'\n", words[i].c_str());
            return 2;
        }
        Args args;
        for (++i; i < words.size() && words[i] != "--and"; ++i)
            args.push_back(words[i]);
        if (args.size() < command->minArgs || args.size() > command->maxArgs) {
            fprintf(stderr, "probe: '%s' takes %zu to %zu arguments\n", command->name, command->minArgs,
                    command->maxArgs);
            return 2;
        }
        plan.emplace_back(command, args);
        if (i < words.size())
            ++i;  // the "--and"
    }
    if (plan.empty()) {
        fprintf(stderr, "usage: probe COMMAND [ARGUMENT]... [--and COMMAND [ARGUMENT]...]...\n");
        return 2;
    }

    bool allOk = true;
    for (const auto& step : plan) {
        Result result;
        step.first->run(step.second, result);
        PrintLine("command", step.first->name);
        PrintLine("ok", Flag(result.ok));
        if (!result.ok)
            PrintLine("error", result.error);
        for (const auto& value : result.values)
            PrintLine(value.first, value.second);
        allOk = allOk && result.ok;
    }
    return allOk ? 0 : 1;
}
