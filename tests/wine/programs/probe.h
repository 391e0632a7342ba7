/*
 * A command takes its arguments by position and reports through the Result it is handed: it adds
 * key/value pairs and returns true, or records an error with Fail and returns false. Waiting
 * commands read their time with WaitArg, and several pass it on to PollUntil. The text helpers
 * turn handles, flags and error codes into strings for those pairs, while Wide and Utf8 convert
 * around wide Windows calls.
 */
#pragma once
// What the probe's files share: a command's result and arguments, the commands each file provides,
// and the small helpers more than one of them needs.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvik_probe {

using Args = std::vector<std::string>;

// Starts as a success. Pairs keep the order they were added in, and a repeated key is kept twice
// instead of being overwritten.
struct Result {
    bool ok = true;
    std::string error;
    std::vector<std::pair<std::string, std::string>> values;

    void Add(const std::string& key, const std::string& value) { values.emplace_back(key, value); }
    // The false return lets a command end with `return result.Fail(...)`. Pairs added earlier
    // stay, and a second call replaces the message.
    bool Fail(const std::string& message) {
        ok = false;
        error = message;
        return false;
    }
};

// probe_windows.cpp
bool CmdWindow(const Args& args, Result& result);
bool CmdGone(const Args& args, Result& result);
bool CmdForeground(const Args& args, Result& result);
bool CmdControl(const Args& args, Result& result);
bool CmdFocus(const Args& args, Result& result);
bool CmdWaitText(const Args& args, Result& result);
bool CmdWaitTextNot(const Args& args, Result& result);
bool CmdList(const Args& args, Result& result);
bool CmdSettle(const Args& args, Result& result);
bool CmdReady(const Args& args, Result& result);
bool CmdActivate(const Args& args, Result& result);
bool CmdKill(const Args& args, Result& result);
bool CmdDpiChanged(const Args& args, Result& result);

// probe_system.cpp
bool CmdAttr(const Args& args, Result& result);
bool CmdSetAttr(const Args& args, Result& result);
bool CmdShortName(const Args& args, Result& result);
bool CmdMemory(const Args& args, Result& result);

// probe_registry.cpp
bool CmdRegQuery(const Args& args, Result& result);
bool CmdRegSet(const Args& args, Result& result);
bool CmdRegCreate(const Args& args, Result& result);
bool CmdRegDelete(const Args& args, Result& result);

// probe_processes.cpp
bool CmdKillAll(const Args& args, Result& result);
bool CmdStart(const Args& args, Result& result);
bool CmdShellOpen(const Args& args, Result& result);
bool CmdWaitExit(const Args& args, Result& result);
bool CmdEndTree(const Args& args, Result& result);
// Terminates one process and waits for its end; refuses the probe itself.
bool EndProcess(DWORD process, Result& result);

// ---- helpers ---------------------------------------------------------------------------------------

constexpr DWORD kPollIntervalMs = 20;

inline std::string Hex(uint64_t value) {
    char text[24];
    snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

inline std::string Flag(bool value) {
    return value ? "1" : "0";
}

// For a code saved beforehand, when cleanup such as CloseHandle runs between the failure and the
// report and could change the last error.
inline std::string CodeText(const char* call, unsigned long code) {
    return std::string(call) + " failed, error " + std::to_string(code);
}

// Must directly follow the failed call, since it reads the thread's last error.
inline std::string ErrorText(const char* call) {
    return CodeText(call, GetLastError());
}

// Changes ASCII letters only. Bytes of multi-byte UTF-8 characters pass through intact, so
// accented letters still compare by case.
inline std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// `length` counts UTF-16 units without a terminator. The first conversion measures, the second
// fills; a failed measurement gives an empty string.
inline std::string Utf8(const wchar_t* text, size_t length) {
    if (length == 0)
        return {};
    const int units = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, units, &out[0], bytes, nullptr, nullptr);
    return out;
}

inline std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], units);
    return out;
}

// With trailing text, "12x" for instance, it returns false but has already stored 12. Base 0 also
// accepts a 0x prefix.
inline bool ParseNumber(const std::string& text, int base, long long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = strtoll(text.c_str(), &end, base);
    return end != nullptr && *end == '\0';
}

// An optional wait or timeout in milliseconds at args[index].
inline DWORD WaitArg(const Args& args, size_t index, DWORD absent = 0) {
    long long value = 0;
    if (index >= args.size())
        return absent;
    // An argument that is present but negative or unreadable gives 0, not `absent`; for PollUntil
    // that means a single look.
    return ParseNumber(args[index], 10, &value) && value >= 0 ? static_cast<DWORD>(value) : 0;
}

// Polls `test` until it returns true or `waitMs` has passed; looks at least once.
inline bool PollUntil(DWORD waitMs, const std::function<bool()>& test) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        // Testing before checking the deadline gives one last look after the final sleep: with 50
        // ms, the looks come at roughly 0, 20, 40 and 60 ms.
        if (test())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(kPollIntervalMs);
    }
}

}  // namespace tarvik_probe
