/*
 * Runs a script in a hidden Windows PowerShell and gathers what it prints. RunPowerShell passes
 * the script encoded on the command line and the variables in the child's environment block, and
 * sends both output streams to one temporary file. It reads that file only after the wait is over,
 * so a child that prints much never blocks on a full pipe. LineAfter picks a marked line out of
 * such output.
 */
#include "installer/powershell_run.h"

#include <algorithm>

namespace tarvik_setup {
namespace {

// Base64 of the script as UTF-16LE, the form -EncodedCommand reads.
std::wstring Encoded(const std::wstring& script) {
    static const wchar_t kDigits[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    for (wchar_t c : script) {
        // Low byte first, as UTF-16LE has it; a surrogate pair passes as two units.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    std::wstring out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes give 24 bits, cut into four digits of 6 bits; a byte past the end counts as
        // 0 and its digit becomes "=". The script "A" is the bytes 41 00, so n is 0x410000, the
        // digits are 16, 16 and 0, and the result is "QQA=".
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : L'=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : L'=';
    }
    return out;
}

std::wstring NameOf(const std::wstring& entry) {
    // An entry such as "=C:=C:\" keeps its leading "=" in the name.
    const size_t equals = entry.find(L'=', 1);
    // For "=C:=C:\" the search finds index 3 and the name is "=C:". Without a further "=", npos
    // makes the whole entry the name.
    return entry.substr(0, equals);
}

// Ignores case, as Windows does for variable names: "Path" and "PATH" are one variable.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// This process's environment with `variables` set, sorted by name as CreateProcess wants it.
std::wstring EnvironmentWith(const std::vector<std::pair<std::wstring, std::wstring>>& variables) {
    std::vector<std::wstring> entries;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        // The block is a row of NUL-terminated strings closed by an empty one, so each step skips
        // a text and its NUL.
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1)
            entries.emplace_back(p);
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : variables) {
        // The inherited entry goes first, or the child would get the name twice. Of two pairs with
        // the same name in `variables`, the later one wins.
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& e) { return SameName(NameOf(e), name); }),
                      entries.end());
        entries.push_back(name + L"=" + value);
    }
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::wstring x = NameOf(a), y = NameOf(b);
        return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()),
                                    TRUE) == CSTR_LESS_THAN;
    });
    std::wstring block;
    for (const std::wstring& e : entries)
        block += e + L'\0';
    // The additional NUL is the empty string that ends the block.
    return block + L'\0';
}

std::wstring PowerShellPath() {
    std::wstring windows(MAX_PATH, L'\0');
    const UINT length = GetSystemWindowsDirectoryW(&windows[0], MAX_PATH);
    // When the buffer is too small the call returns the size it needs, so such a length means
    // there is no usable path.
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    windows.resize(length);
    // A 32-bit process sees SysWOW64 as System32; Sysnative is the real one.
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return windows + (wow64 ? L"\\Sysnative" : L"\\System32") + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
}

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty())
        return std::wstring();
    // This call only measures. The byte count is given, so no NUL is included in the length, and
    // with flags 0 a malformed sequence, such as a character split by ReadAll's cut, does not fail
    // the conversion.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return text;
}

// A temporary file that goes when its last handle closes, inheritable, for the child's output.
HANDLE OutputFile() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(MAX_PATH + 1, &folder[0]);
    if (length == 0 || length > MAX_PATH)
        return INVALID_HANDLE_VALUE;
    folder.resize(length);
    std::wstring name(MAX_PATH, L'\0');
    if (!GetTempFileNameW(folder.c_str(), L"tvk", 0, &name[0]))
        return INVALID_HANDLE_VALUE;
    name.resize(wcslen(name.c_str()));
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // GetTempFileNameW has already created the file to reserve its name, hence CREATE_ALWAYS and
    // not CREATE_NEW.
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadAll(HANDLE file) {
    std::string bytes;
    // The child's inherited handle shares its file position with ours, which therefore stands at
    // the end of what was printed; without the rewind nothing would be read.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD got = 0;
    // What a script of ours prints is a few lines; a runaway one is cut at 1 MiB.
    while (bytes.size() < (1u << 20) && ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    return bytes;
}

}  // namespace

PowerShellResult RunPowerShell(const std::wstring& script,
                               const std::vector<std::pair<std::wstring, std::wstring>>& variables,
                               DWORD timeoutMs) {
    PowerShellResult result;
    result.program = PowerShellPath();
    const HANDLE output = OutputFile();
    if (result.program.empty() || output == INVALID_HANDLE_VALUE) {
        result.startError = GetLastError();
        if (output != INVALID_HANDLE_VALUE)
            CloseHandle(output);
        return result;
    }
    // The output as UTF-8, whatever the console's code page.
    const std::wstring wholeScript = L"[Console]::OutputEncoding = [Text.Encoding]::UTF8\n" + script;
    // Base64 has no quotes or spaces, so the script needs no escaping. The string is not const
    // because CreateProcessW may write into its command line.
    std::wstring commandLine = L"\"" + result.program +
                               L"\" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -EncodedCommand " +
                               Encoded(wholeScript);
    std::wstring environment = EnvironmentWith(variables);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // Without these flags the handles and the SW_HIDE set below would be ignored.
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    // Handle inheritance must be TRUE for the child to reach the output file, and
    // CREATE_UNICODE_ENVIRONMENT tells the system that the block is UTF-16.
    if (!CreateProcessW(result.program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, &environment[0], nullptr, &startup, &process)) {
        // Read before CloseHandle, which could change the last error.
        result.startError = GetLastError();
        CloseHandle(output);
        return result;
    }
    result.started = true;
    CloseHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        result.timedOut = true;
        TerminateProcess(process.hProcess, ERROR_TIMEOUT);
        // TerminateProcess returns before the process is gone; this gives it up to five seconds to
        // end before its exit code and output are read.
        WaitForSingleObject(process.hProcess, 5000);
    }
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    result.output = FromUtf8(ReadAll(output));
    CloseHandle(output);
    return result;
}

std::wstring LineAfter(const std::wstring& output, const std::wstring& marker) {
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find(L'\n', start);
        if (end == std::wstring::npos)
            end = output.size();
        std::wstring line = output.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // Matches at the start of a line only: with the marker "OK:" the line "OK:12" gives "12".
        // An empty answer means either no such line or nothing behind the marker.
        if (line.compare(0, marker.size(), marker) == 0)
            return line.substr(marker.size());
        start = end + 1;
    }
    return std::wstring();
}

}  // namespace tarvik_setup
