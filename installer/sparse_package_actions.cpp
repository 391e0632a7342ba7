// The custom actions RegisterSparsePackage and RemoveSparsePackage: the sparse package TarvikAttributes.msix
// puts the Explorer command (TarvikAttributesShell.dll) on Windows 11's first menu once it is registered for
// the user with the install folder as its external location. Both run deferred, as the installing user, and
// take the install folder as CustomActionData. Neither ever fails the installation: without the package the
// classic command, which the program writes at every start, still serves; what went wrong goes to the log.
// Registration goes through Windows PowerShell's Add-AppxPackage (the PackageManager API is WinRT, which
// MinGW-w64 has no headers for). A PowerShell that printed no answer (Wine's stub, say) counts as a failure,
// whatever its exit code.

#include <windows.h>
// After windows.h, which they need.
#include <msiquery.h>
#include <restartmanager.h>

#include <string>
#include <vector>

#include "installer/installer_message.h"
#include "installer/powershell_run.h"

namespace tarvik_setup {
namespace {

constexpr wchar_t kPackageFile[] = L"TarvikAttributes.msix";
constexpr wchar_t kShellDll[] = L"TarvikAttributesShell.dll";
constexpr DWORD kPowerShellTimeoutMs = 120000;
constexpr DWORD kSurrogateEndMs = 5000;

// The scripts read their paths from the environment; each prints one line that starts with "registered ",
// "removed ", "none" or "failed: ".
constexpr wchar_t kRegisterScript[] =
    L"$ErrorActionPreference = 'Stop'\n"
    L"try {\n"
    L"  Add-AppxPackage -Path $env:TARVIK_SPARSE_PACKAGE -ExternalLocation $env:TARVIK_INSTALL_FOLDER "
    L"-ForceUpdateFromAnyVersion\n"
    L"  $p = @(Get-AppxPackage -Name 'Tarvik.TarvikAttributes')\n"
    L"  if ($p.Count -gt 0) { 'registered ' + $p[0].PackageFullName } else { 'failed: not listed after "
    L"Add-AppxPackage' }\n"
    L"} catch { 'failed: ' + $_.Exception.Message }\n";
constexpr wchar_t kRemoveScript[] =
    L"$ErrorActionPreference = 'Stop'\n"
    L"try {\n"
    L"  $p = @(Get-AppxPackage -Name 'Tarvik.TarvikAttributes')\n"
    L"  if ($p.Count -eq 0) { 'none registered' }\n"
    L"  foreach ($one in $p) { Remove-AppxPackage -Package $one.PackageFullName; 'removed ' + $one.PackageFullName }\n"
    L"} catch { 'failed: ' + $_.Exception.Message }\n";

std::wstring WithSlash(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

std::wstring Trimmed(std::wstring text) {
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

// Why the script's run gave no answer, for the log.
std::wstring WhyNoAnswer(const PowerShellResult& run) {
    if (!run.started)
        return L"PowerShell could not be started (" + run.program + L", error " + std::to_wstring(run.startError) +
               L")";
    if (run.timedOut)
        return L"PowerShell did not end within " + std::to_wstring(kPowerShellTimeoutMs / 1000) + L" s";
    const std::wstring failed = LineAfter(run.output, L"failed: ");
    if (!failed.empty())
        return failed;
    return L"PowerShell gave no answer (exit code " + std::to_wstring(run.exitCode) + L", output \"" +
           Trimmed(run.output) + L"\")";
}

bool EndsWithDllhost(const std::wstring& image) {
    static const std::wstring kName = L"\\dllhost.exe";
    return image.size() >= kName.size() &&
           CompareStringOrdinal(image.c_str() + image.size() - kName.size(), static_cast<int>(kName.size()),
                                kName.c_str(), static_cast<int>(kName.size()), TRUE) == CSTR_EQUAL;
}

std::wstring ImageOf(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, &path[0], &length))
        return std::wstring();
    path.resize(length);
    return path;
}

bool SameStart(HANDLE process, const FILETIME& expected) {
    FILETIME created, exited, kernel, user;
    return GetProcessTimes(process, &created, &exited, &kernel, &user) && CompareFileTime(&created, &expected) == 0;
}

// Ends the COM surrogates (dllhost.exe, of either bitness) that hold the DLL, which Explorer keeps loaded for
// a while after its last use; anything else holding it is named in the log. The Restart Manager finds them
// across bitness, where a 32-bit action could not list a 64-bit process's modules.
void EndSurrogatesHolding(MSIHANDLE install, const std::wstring& dll) {
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = L"";
    DWORD status = RmStartSession(&session, 0, key);
    if (status != ERROR_SUCCESS) {
        LogLine(install,
                L"cannot ask the Restart Manager what holds " + dll + L" (error " + std::to_wstring(status) + L")");
        return;
    }
    LPCWSTR files[] = {dll.c_str()};
    std::vector<RM_PROCESS_INFO> holders;
    status = RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr);
    for (int attempt = 0; status == ERROR_SUCCESS && attempt < 3; ++attempt) {
        UINT needed = 0, count = static_cast<UINT>(holders.size());
        DWORD reasons = 0;
        status = RmGetList(session, &needed, &count, holders.empty() ? nullptr : holders.data(), &reasons);
        if (status == ERROR_MORE_DATA) {
            holders.resize(needed);
            status = ERROR_SUCCESS;
            continue;
        }
        if (status == ERROR_SUCCESS)
            holders.resize(count);
        break;
    }
    RmEndSession(session);
    if (status != ERROR_SUCCESS) {
        LogLine(install,
                L"the Restart Manager could not list what holds " + dll + L" (error " + std::to_wstring(status) + L")");
        return;
    }
    if (holders.empty())
        LogLine(install, L"no process holds " + dll);
    for (const RM_PROCESS_INFO& holder : holders) {
        const DWORD id = holder.Process.dwProcessId;
        const HANDLE process =
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
        if (!process) {
            LogLine(install, L"process " + std::to_wstring(id) + L" holds " + dll + L" and cannot be opened");
            continue;
        }
        const std::wstring image = ImageOf(process);
        // The same process the Restart Manager saw, not a new one under a reused id.
        if (EndsWithDllhost(image) && SameStart(process, holder.Process.ProcessStartTime)) {
            const bool ended = TerminateProcess(process, 0) && WaitForSingleObject(process, kSurrogateEndMs) == 0;
            LogLine(install, (ended ? L"ended the COM surrogate " : L"could not end the COM surrogate ") +
                                 std::to_wstring(id) + L" that held " + dll);
        } else {
            LogLine(install,
                    L"process " + std::to_wstring(id) + L" (" + image + L") holds " + dll + L"; it is left alone");
        }
        CloseHandle(process);
    }
}

}  // namespace
}  // namespace tarvik_setup

extern "C" UINT __stdcall RegisterSparsePackage(MSIHANDLE install) {
    using namespace tarvik_setup;
    const std::wstring folder = WithSlash(Property(install, L"CustomActionData"));
    const std::wstring package = folder + kPackageFile;
    const PowerShellResult run =
        RunPowerShell(kRegisterScript, {{L"TARVIK_SPARSE_PACKAGE", package}, {L"TARVIK_INSTALL_FOLDER", folder}},
                      kPowerShellTimeoutMs);
    const std::wstring registered = LineAfter(run.output, L"registered ");
    if (!registered.empty()) {
        LogLine(install, L"registered the sparse package " + registered + L" with its external location " + folder);
        return ERROR_SUCCESS;
    }
    LogLine(install, L"could not register the sparse package " + package + L": " + WhyNoAnswer(run) +
                         L". The Explorer command stays under \"Show more options\" alone (an unsigned package, or "
                         L"one whose certificate this machine does not trust, is refused)");
    return ERROR_SUCCESS;
}

extern "C" UINT __stdcall RemoveSparsePackage(MSIHANDLE install) {
    using namespace tarvik_setup;
    const std::wstring folder = WithSlash(Property(install, L"CustomActionData"));
    const PowerShellResult run = RunPowerShell(kRemoveScript, {}, kPowerShellTimeoutMs);
    const std::wstring removed = LineAfter(run.output, L"removed ");
    if (!removed.empty())
        LogLine(install, L"removed the sparse package " + removed);
    else if (!LineAfter(run.output, L"none").empty())
        LogLine(install, L"no sparse package registered for this user");
    else
        LogLine(install, L"could not remove the sparse package: " + WhyNoAnswer(run));
    EndSurrogatesHolding(install, folder + kShellDll);
    return ERROR_SUCCESS;
}
