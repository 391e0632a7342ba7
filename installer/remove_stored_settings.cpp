// The custom action RemoveStoredSettings, run at the end of an uninstall given REMOVESETTINGS=1 (and not during
// an upgrade, which keeps them). Without that property the user's stored settings and Undo journals stay, so
// that a later installation starts where the user left off.

#include <windows.h>
// After windows.h, which they need.
#include <msiquery.h>

#include <string>
#include <string_view>
#include <vector>

#include "installer/installer_message.h"

namespace {

constexpr wchar_t kVendorKey[] = L"Software\\Tarvik";
constexpr wchar_t kProgramKeyName[] = L"TarvikAttributes";
// The program's journal folder below %LOCALAPPDATA%, outermost first, as engine/journal/store_win.cpp makes it.
constexpr const wchar_t* kJournalFolders[] = {L"Tarvik", L"TarvikAttributes", L"Undo"};

// A journal's own name (engine/journal/format.cpp, IsJournalName): nothing else in the folder is ours.
bool IsJournalName(const std::wstring& name) {
    const std::wstring_view shape = L"ddddddddTdddddd.dddZ-dd.txt";
    if (name.size() != shape.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= L'0' && name[i] <= L'9';
        if (shape[i] == L'd' ? !digit : name[i] != shape[i])
            return false;
    }
    return true;
}

// The Undo journals name the user's files by their full paths: they go with the settings. Then the journal
// folder and the two the program made around it, innermost first, each only once it is empty (RemoveDirectoryW
// removes no folder that holds anything).
void RemoveUndoJournals(MSIHANDLE install) {
    using namespace tarvik_setup;
    // Windows Installer's LocalAppDataFolder ends with a backslash.
    std::wstring folder = Property(install, L"LocalAppDataFolder");
    if (folder.empty()) {
        LogLine(install, L"no LocalAppDataFolder: Undo journals left as they are");
        return;
    }
    std::vector<std::wstring> folders;
    for (const wchar_t* part : kJournalFolders) {
        if (folder.back() != L'\\')
            folder += L'\\';
        folder += part;
        folders.push_back(folder);
    }
    int removed = 0, left = 0;
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder + L"\\*.txt").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsJournalName(data.cFileName))
                continue;
            if (DeleteFileW((folder + L"\\" + data.cFileName).c_str()))
                ++removed;
            else
                ++left;
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Innermost first: a folder that still holds something keeps the ones around it.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (!RemoveDirectoryW(it->c_str()))
            break;
    }
    LogLine(install, L"Undo journals removed: " + std::to_wstring(removed) +
                         (left ? L", could not remove " + std::to_wstring(left) : std::wstring()));
}

}  // namespace

extern "C" UINT __stdcall RemoveStoredSettings(MSIHANDLE install) {
    using namespace tarvik_setup;
    RemoveUndoJournals(install);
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
