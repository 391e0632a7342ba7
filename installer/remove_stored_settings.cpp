// The custom action RemoveStoredSettings, run at the end of an uninstall given REMOVESETTINGS=1 (and not during
// an upgrade, which keeps them). Without that property the user's stored settings stay, so that a later
// installation starts where the user left off.

#include <windows.h>
// After windows.h, which they need.
#include <msiquery.h>

#include "installer/installer_message.h"

namespace {

constexpr wchar_t kVendorKey[] = L"Software\\Tarvik";
constexpr wchar_t kProgramKeyName[] = L"TarvikAttributes";

}  // namespace

extern "C" UINT __stdcall RemoveStoredSettings(MSIHANDLE install) {
    using namespace tarvik_setup;
    HKEY vendor = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kVendorKey, 0, KEY_READ | KEY_WRITE, &vendor) != ERROR_SUCCESS) {
        LogLine(install, L"no stored settings to remove");
        return ERROR_SUCCESS;
    }
    const LSTATUS removed = RegDeleteTreeW(vendor, kProgramKeyName);
    // The vendor key goes too once nothing else of ours is in it; RegDeleteKeyW refuses a key with subkeys.
    DWORD subkeys = 0, values = 0;
    const bool vendorEmpty = RegQueryInfoKeyW(vendor, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                             subkeys == 0 && values == 0;
    RegCloseKey(vendor);
    if (vendorEmpty)
        RegDeleteKeyW(HKEY_CURRENT_USER, kVendorKey);
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) {
        // The program is already gone by now: a leftover settings key is not worth failing the uninstall for.
        LogLine(install, L"could not remove the stored settings, error " + std::to_wstring(removed));
        return ERROR_SUCCESS;
    }
    LogLine(install, L"stored settings removed");
    return ERROR_SUCCESS;
}
