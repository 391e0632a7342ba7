// The custom action DetectWindows11: sets TARVIK_WINDOWS11 to 1 on Windows 11 (build 22000 or later) and
// clears it elsewhere, so that no command line can set it. The sparse package is registered only there: on
// Windows 10 its command would show in the classic menu beside the one the program writes, twice.
// Windows Installer's own VersionNT and WindowsBuild cannot tell: Windows 11 reports the version 10.0 of
// Windows 10, and the installer's properties come from a version call that a compatibility manifest shapes.
// RtlGetVersion answers the system's own numbers whatever manifest the process has.

#include <windows.h>
// After windows.h, which they need.
#include <msiquery.h>

#include <string>

#include "installer/installer_message.h"

namespace {

constexpr DWORD kFirstWindows11Build = 22000;

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

// The system's build number, 0 when it cannot be read.
DWORD SystemBuild(DWORD* major) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Through a function type of no arguments, which GCC lets any function pointer be cast to without a warning.
    const auto getVersion = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                        reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlGetVersion")))
                                  : nullptr;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!getVersion || getVersion(&version) != 0)
        return 0;
    *major = version.dwMajorVersion;
    return version.dwBuildNumber;
}

}  // namespace

extern "C" UINT __stdcall DetectWindows11(MSIHANDLE install) {
    using namespace tarvik_setup;
    DWORD major = 0;
    const DWORD build = SystemBuild(&major);
    const bool windows11 = major >= 10 && build >= kFirstWindows11Build;
    MsiSetPropertyW(install, L"TARVIK_WINDOWS11", windows11 ? L"1" : L"");
    LogLine(install, L"Windows " + std::to_wstring(major) + L", build " + std::to_wstring(build) +
                         (windows11 ? L": Windows 11, the sparse package will be registered"
                                    : L": before Windows 11, the sparse package is not registered (the classic "
                                      L"command serves)"));
    return ERROR_SUCCESS;
}
