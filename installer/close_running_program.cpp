// The custom action CloseRunningProgram, run at the start of an uninstall (also the one a major upgrade makes
// of the earlier version). A running copy of the installed program would otherwise survive as an orphan: its
// exe cannot be deleted while it runs, and its next start registers the Explorer verb again. So every process
// whose image is the installed exe gets the close request a user's Alt+F4 would send, on which the program
// saves its settings and ends; one that has not ended within the wait fails the uninstall, with a message,
// before anything was removed.

#include <windows.h>
// After windows.h, which they need.
#include <msiquery.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "installer/installer_message.h"

namespace tarvik_setup {
namespace {

// The class of the program's main window, which answers WM_CLOSE by saving and ending.
constexpr wchar_t kMainWindowClass[] = L"TfrmAttributesMain";
constexpr wchar_t kProgramFile[] = L"TarvikAttributes.exe";
// Saving the settings takes a moment; a program busy in a long Run answers between two entries.
constexpr DWORD kWaitForEndMs = 20000;

struct RunningCopy {
    DWORD id;
    HANDLE handle;
};

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring ImagePath(HANDLE process) {
    std::wstring path(32768, L'\0');  // the longest path the system can report
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, &path[0], &length))
        return std::wstring();
    path.resize(length);
    return path;
}

// The running processes whose image is `exePath`, opened so that we can wait for them.
std::vector<RunningCopy> RunningCopies(const std::wstring& exePath) {
    std::vector<RunningCopy> copies;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return copies;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (CompareStringOrdinal(entry.szExeFile, -1, kProgramFile, -1, TRUE) != CSTR_EQUAL)
            continue;
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (!process)
            continue;  // not ours to ask (another user's session); it does not hold this user's files
        if (SamePath(ImagePath(process), exePath))
            copies.push_back({entry.th32ProcessID, process});
        else
            CloseHandle(process);  // a portable copy elsewhere is left alone
    }
    CloseHandle(snapshot);
    return copies;
}

struct CloseRequest {
    DWORD processId;
    int windowsAsked;
};

BOOL CALLBACK AskMainWindowToClose(HWND window, LPARAM parameter) {
    auto* request = reinterpret_cast<CloseRequest*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = L"";
    if (owner == request->processId && GetClassNameW(window, className, ARRAYSIZE(className)) &&
        lstrcmpW(className, kMainWindowClass) == 0) {
        // Posted, not sent: a program in the middle of a Run reads it at its next pump, and we never hang on it.
        if (PostMessageW(window, WM_CLOSE, 0, 0))
            ++request->windowsAsked;
    }
    return TRUE;
}

}  // namespace
}  // namespace tarvik_setup

extern "C" UINT __stdcall CloseRunningProgram(MSIHANDLE install) {
    using namespace tarvik_setup;
    const std::wstring exePath = Property(install, L"INSTALLDIR") + kProgramFile;
    const std::vector<RunningCopy> copies = RunningCopies(exePath);
    if (copies.empty())
        return ERROR_SUCCESS;

    for (const RunningCopy& copy : copies) {
        CloseRequest request = {copy.id, 0};
        EnumWindows(AskMainWindowToClose, reinterpret_cast<LPARAM>(&request));
        LogLine(install, L"asked running process " + std::to_wstring(copy.id) + L" to close through " +
                             std::to_wstring(request.windowsAsked) + L" main window(s)");
    }
    // One after the other against one deadline: WaitForMultipleObjects would stop at 64 handles.
    const ULONGLONG deadline = GetTickCount64() + kWaitForEndMs;
    bool allEnded = true;
    for (const RunningCopy& copy : copies) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(copy.handle, left) != WAIT_OBJECT_0)
            allEnded = false;
        CloseHandle(copy.handle);
    }
    if (!allEnded) {
        ReportError(install,
                    L"TarvikAttributes is still running from " + exePath +
                        L" and did not close when asked. Close it, then uninstall again. Nothing was removed.");
        return ERROR_INSTALL_FAILURE;
    }
    LogLine(install, L"every running copy has closed");
    return ERROR_SUCCESS;
}
