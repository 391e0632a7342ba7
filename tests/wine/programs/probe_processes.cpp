// The probe's process commands: start a program with an exact command line or through the shell,
// wait for its end, and end it with everything it started, so that a test needs no launcher start.

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <map>
#include <set>

#include "probe.h"

namespace tarvik_probe {
namespace {

constexpr DWORD kProcessExitWaitMs = 5000;

// The processes this probe started, by id. Their handles stay open for the probe's life: a handle
// keeps the exit code readable and tells the process apart from a later one that got its id.
std::map<DWORD, HANDLE>& Started() {
    static std::map<DWORD, HANDLE> started;
    return started;
}

void Remember(HANDLE process) {
    const DWORD id = GetProcessId(process);
    HANDLE& kept = Started()[id];
    if (kept != nullptr)
        CloseHandle(kept);  // an earlier process that had this id
    kept = process;
}

// A handle to a process this probe started, else one opened by id (null when there is none).
// `owned` tells whether the caller must close it.
HANDLE ProcessHandle(DWORD id, DWORD access, bool* owned) {
    const auto found = Started().find(id);
    if (found != Started().end()) {
        *owned = false;
        return found->second;
    }
    *owned = true;
    return OpenProcess(access, FALSE, id);
}

bool ParseId(const std::string& text, DWORD* id, Result& result) {
    long long value = 0;
    if (!ParseNumber(text, 10, &value) || value < 0 || value > 0xFFFFFFFFll)
        return result.Fail("not a process id: " + text);
    *id = static_cast<DWORD>(value);
    return true;
}

std::string ImagePath(HANDLE process) {
    for (DWORD size = 512; size <= (DWORD{1} << 16); size *= 2) {
        std::wstring buffer(size, L'\0');
        DWORD length = size;
        if (QueryFullProcessImageNameW(process, 0, &buffer[0], &length))
            return Utf8(buffer.c_str(), length);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
    }
    return {};
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WindowsFolder() {
    const UINT size = GetWindowsDirectoryW(nullptr, 0);
    if (size == 0)
        return {};
    std::wstring folder(size, L'\0');
    const UINT length = GetWindowsDirectoryW(&folder[0], size);
    return length < size ? Utf8(folder.c_str(), length) : std::string();
}

struct ProcessEntry {
    DWORD id;
    DWORD parent;
};

bool Snapshot(std::vector<ProcessEntry>* processes, Result& result) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return result.Fail(ErrorText("CreateToolhelp32Snapshot"));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID != 0)
            processes->push_back({entry.th32ProcessID, entry.th32ParentProcessID});
    CloseHandle(snapshot);
    return true;
}

ULONGLONG CreationTime(HANDLE process) {
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// Terminates the process behind `handle` and waits for its end; true when it has ended, also when
// it had ended before.
bool Terminate(HANDLE handle, std::string* error) {
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0)
        return true;
    if (!TerminateProcess(handle, 1) && WaitForSingleObject(handle, 0) != WAIT_OBJECT_0) {
        *error = ErrorText("TerminateProcess");
        return false;
    }
    if (WaitForSingleObject(handle, kProcessExitWaitMs) != WAIT_OBJECT_0) {
        *error = "the process did not end in time";
        return false;
    }
    return true;
}

// A handle on NUL that child processes inherit as their standard handles.
HANDLE OpenNul() {
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       OPEN_EXISTING, 0, nullptr);
}

struct ShellCall {
    SHELLEXECUTEINFOW info;
    BOOL done;
    DWORD error;
};

DWORD WINAPI RunShellCall(void* data) {
    auto* call = static_cast<ShellCall*>(data);
    call->done = ShellExecuteExW(&call->info);
    call->error = call->done ? 0 : GetLastError();
    return 0;
}

}  // namespace

bool EndProcess(DWORD process, Result& result) {
    if (process == GetCurrentProcessId())
        return result.Fail("refusing to end the probe itself");
    const HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
    if (handle == nullptr)
        return result.Fail(ErrorText("OpenProcess"));
    std::string error;
    const bool ended = Terminate(handle, &error);
    CloseHandle(handle);
    return ended || result.Fail(error);
}

// The Wine system processes (services, explorer, the device host...) run from the Windows folder;
// everything a test started runs from elsewhere, except the Windows programs it names (msiexec.exe,
// start.exe...).
bool CmdKillAll(const Args& args, Result& result) {
    const std::string systemFolder = Lower(WindowsFolder()) + "\\";
    if (systemFolder.size() < 2)
        return result.Fail(ErrorText("GetWindowsDirectoryW"));
    std::set<std::string> named;
    for (const std::string& image : args)
        named.insert(Lower(image));
    std::vector<ProcessEntry> processes;
    if (!Snapshot(&processes, result))
        return false;

    size_t killed = 0;
    size_t failed = 0;
    for (const ProcessEntry& process : processes) {
        if (process.id == GetCurrentProcessId())
            continue;
        const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.id);
        if (handle == nullptr)
            continue;  // gone meanwhile, or not ours to see
        const std::string image = ImagePath(handle);
        CloseHandle(handle);
        const std::string lower = Lower(image);
        if (image.empty() ||
            (lower.compare(0, systemFolder.size(), systemFolder) == 0 && named.count(Lower(FileName(image))) == 0))
            continue;
        Result one;
        if (EndProcess(process.id, one)) {
            result.Add("killed." + std::to_string(killed++), std::to_string(process.id) + "|" + image);
        } else {
            result.Add("failed." + std::to_string(failed++),
                       std::to_string(process.id) + "|" + image + "|" + one.error);
        }
    }
    result.Add("killed", std::to_string(killed));
    if (failed != 0)
        return result.Fail(std::to_string(failed) + " processes could not be ended");
    return true;
}

// The child gets NUL as its standard handles: under Wine it would otherwise get the probe's own
// (the pipes to the test), and a test reading them would not see their end while it runs.
bool CmdStart(const Args& args, Result& result) {
    std::wstring line = Wide(args[1]);
    line.push_back(L'\0');  // CreateProcessW may write into the line
    const std::wstring folder = Wide(args[0]);
    const HANDLE nul = OpenNul();
    if (nul == INVALID_HANDLE_VALUE)
        return result.Fail(ErrorText("CreateFileW NUL"));
    // With an output file the program's standard output and error go there, for the test to read once
    // it has ended; never the probe's own pipes.
    HANDLE output = nul;
    if (args.size() > 2) {
        SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
        output = CreateFileW(Wide(args[2]).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            CloseHandle(nul);
            return result.Fail(CodeText("CreateFileW (output)", error));
        }
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    const DWORD error = GetLastError();
    if (output != nul)
        CloseHandle(output);
    CloseHandle(nul);
    if (!started)
        return result.Fail(CodeText("CreateProcessW", error));
    CloseHandle(process.hThread);
    Remember(process.hProcess);
    result.Add("pid", std::to_string(process.dwProcessId));
    return true;
}

// As Explorer runs a menu command. On a thread of its own, whose end takes along any window the
// shell made on it: a window of the probe's that nobody serves would stall every broadcast message.
// The probe's standard handles are NUL meanwhile, so that nothing the shell starts can get the pipes
// to the test.
bool CmdShellOpen(const Args& args, Result& result) {
    const std::wstring verb = Wide(args[0]);
    const std::wstring file = Wide(args[1]);
    ShellCall call = {};
    call.info.cbSize = sizeof(call.info);
    call.info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    call.info.lpVerb = verb.empty() ? nullptr : verb.c_str();
    call.info.lpFile = file.c_str();
    call.info.nShow = SW_SHOWNORMAL;

    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE own[3] = {};
    const HANDLE nul = OpenNul();
    for (int i = 0; i < 3; ++i) {
        own[i] = GetStdHandle(kinds[i]);
        if (nul != INVALID_HANDLE_VALUE)
            SetStdHandle(kinds[i], nul);
    }
    const HANDLE thread = CreateThread(nullptr, 0, RunShellCall, &call, 0, nullptr);
    const DWORD threadError = GetLastError();
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    for (int i = 0; i < 3; ++i)
        SetStdHandle(kinds[i], own[i]);
    if (nul != INVALID_HANDLE_VALUE)
        CloseHandle(nul);

    if (thread == nullptr)
        return result.Fail(CodeText("CreateThread", threadError));
    if (!call.done)
        return result.Fail(CodeText("ShellExecuteExW", call.error));
    if (call.info.hProcess != nullptr) {
        result.Add("pid", std::to_string(GetProcessId(call.info.hProcess)));
        Remember(call.info.hProcess);
    }
    return true;
}

bool CmdWaitExit(const Args& args, Result& result) {
    DWORD id = 0;
    if (!ParseId(args[0], &id, result))
        return false;
    bool owned = false;
    const HANDLE process = ProcessHandle(id, SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, &owned);
    if (process == nullptr)
        return result.Fail(ErrorText("OpenProcess"));
    const DWORD waited = WaitForSingleObject(process, WaitArg(args, 1));
    DWORD code = 0;
    const bool read = waited == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
    const std::string readError = read ? std::string() : ErrorText("GetExitCodeProcess");
    if (owned)
        CloseHandle(process);
    if (waited == WAIT_TIMEOUT)
        return result.Fail("still running");
    if (waited != WAIT_OBJECT_0)
        return result.Fail(ErrorText("WaitForSingleObject"));
    if (!read)
        return result.Fail(readError);
    result.Add("exit", std::to_string(code));
    return true;
}

// The process and its descendants, children before their parents. A process counts as a child only
// when it started after its parent: Wine hands a freed id out again soon, so an old process can
// name as its parent an id that now belongs to someone else.
bool CmdEndTree(const Args& args, Result& result) {
    DWORD rootId = 0;
    if (!ParseId(args[0], &rootId, result))
        return false;
    if (rootId == GetCurrentProcessId())
        return result.Fail("refusing to end the probe itself");
    const DWORD access = PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION;
    bool rootOwned = false;
    const HANDLE root = ProcessHandle(rootId, access, &rootOwned);
    if (root == nullptr) {
        result.Add("ended", "0");
        return true;
    }
    std::vector<ProcessEntry> processes;
    if (!Snapshot(&processes, result)) {
        if (rootOwned)
            CloseHandle(root);
        return false;
    }

    struct Member {
        DWORD id;
        HANDLE handle;
        ULONGLONG created;
        bool owned;
    };
    std::vector<Member> tree = {{rootId, root, CreationTime(root), rootOwned}};
    std::set<DWORD> seen = {rootId, GetCurrentProcessId()};
    for (size_t next = 0; next < tree.size(); ++next) {
        for (const ProcessEntry& process : processes) {
            if (process.parent != tree[next].id || seen.count(process.id) != 0)
                continue;
            const HANDLE handle = OpenProcess(access, FALSE, process.id);
            if (handle == nullptr)
                continue;  // gone meanwhile
            const ULONGLONG created = CreationTime(handle);
            if (created < tree[next].created) {
                CloseHandle(handle);
                continue;
            }
            seen.insert(process.id);
            tree.push_back({process.id, handle, created, true});
        }
    }

    size_t ended = 0;
    size_t failed = 0;
    for (auto member = tree.rbegin(); member != tree.rend(); ++member) {
        const bool running = WaitForSingleObject(member->handle, 0) == WAIT_TIMEOUT;
        std::string error;
        if (running && Terminate(member->handle, &error))
            ++ended;
        else if (running)
            result.Add("failed." + std::to_string(failed++), std::to_string(member->id) + "|" + error);
        if (member->owned)
            CloseHandle(member->handle);
    }
    result.Add("ended", std::to_string(ended));
    if (failed != 0)
        return result.Fail(std::to_string(failed) + " processes could not be ended");
    return true;
}

}  // namespace tarvik_probe
