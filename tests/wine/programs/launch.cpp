// launch: starts a program the way a real client would, for the Wine tests.
//
//   launch FILE               CreateProcessA with the exact command line held in FILE (UTF-8), so a
//                             test controls every quote and blank the program sees
//   launch --wait FILE        the same, then waits for the program to end and prints "exit=N", its
//                             whole exit code as the system keeps it (Wine hands a program's exit
//                             code to Linux in 8 bits only, and now and then not at all)
//   launch --verb VERB PATH   ShellExecuteExA with VERB on PATH, as Explorer does for a menu command
//
// Prints "ok=1" and "pid=N" (the started process, where the system tells it), or "ok=0" and
// "error=TEXT". Does not wait for the started program unless asked to.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "line_output.h"

namespace {

using tarvik_test::PrintLine;

int Fail(const std::string& what) {
    PrintLine("ok", "0");
    PrintLine("error", what + " failed, error " + std::to_string(GetLastError()));
    return 1;
}

int LaunchCommandLine(const char* file, bool wait) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Fail(std::string("reading ") + file);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return Fail("CreateProcessA");
    PrintLine("ok", "1");
    PrintLine("pid", std::to_string(process.dwProcessId));
    CloseHandle(process.hThread);
    int result = 0;
    if (wait) {
        DWORD code = 0;
        if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process.hProcess, &code)) {
            result = Fail("waiting for the program");
        } else {
            PrintLine("exit", std::to_string(code));
        }
    }
    CloseHandle(process.hProcess);
    return result;
}

int LaunchVerb(const char* verb, const char* path) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb;
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info))
        return Fail("ShellExecuteExA");
    PrintLine("ok", "1");
    if (info.hProcess) {
        PrintLine("pid", std::to_string(GetProcessId(info.hProcess)));
        CloseHandle(info.hProcess);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2)
        return LaunchCommandLine(argv[1], false);
    if (argc == 3 && std::string(argv[1]) == "--wait")
        return LaunchCommandLine(argv[2], true);
    if (argc == 4 && std::string(argv[1]) == "--verb")
        return LaunchVerb(argv[2], argv[3]);
    fprintf(stderr, "usage: launch FILE | launch --wait FILE | launch --verb VERB PATH\n");
    return 2;
}
