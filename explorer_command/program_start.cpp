#include "explorer_command/program_start.h"

#include "winapi/program_path.h"

namespace tarvik {
namespace {

// The program's folder without its final "\" (but a drive's root keeps it), when CreateProcessW can
// take it as the working folder (shorter than MAX_PATH); else null: the new process keeps ours.
const wchar_t* WorkingFolder(const std::wstring& program, std::wstring* folder) {
    const size_t slash = program.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return nullptr;
    *folder = program.substr(0, slash == 2 && program[1] == L':' ? slash + 1 : slash);
    return folder->size() < MAX_PATH - 1 ? folder->c_str() : nullptr;
}

}  // namespace

std::wstring ModuleFolder(HMODULE module) {
    const std::wstring path = ModulePath(module);
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring ProgramCommandLine(const std::wstring& program, const std::wstring& folder) {
    return L"\"" + program + L"\" \"" + folder + L"\"";
}

HRESULT StartProgram(const std::wstring& program, const std::wstring& folder) {
    std::wstring commandLine = ProgramCommandLine(program, folder);
    std::wstring workingFolder;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    // The program named apart from the command line, so that no other file is searched for.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        WorkingFolder(program, &workingFolder), &startup, &started)) {
        const DWORD error = GetLastError();
        return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return S_OK;
}

}  // namespace tarvik
