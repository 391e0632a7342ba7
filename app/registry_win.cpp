// https://learn.microsoft.com/windows/win32/sysinfo/registry-functions
#include "app/registry_win.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace tarvik {
namespace {

HKEY ToHkey(Registry::Handle handle) {
    return reinterpret_cast<HKEY>(handle);
}

Registry::Handle ToHandle(HKEY key) {
    return reinterpret_cast<Registry::Handle>(key);
}

REGSAM ToSam(KeyAccess access) {
    switch (access) {
        case KeyAccess::kRead:
            return KEY_READ;
        case KeyAccess::kReadWrite:
            return KEY_READ | KEY_WRITE;
        case KeyAccess::kAll:
            return KEY_ALL_ACCESS;
    }
    return KEY_READ;
}

}  // namespace

Registry::Handle WinRegistry::RootHandle(RegistryRoot root) {
    return ToHandle(root == RegistryRoot::kClassesRoot ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER);
}

Registry::Handle WinRegistry::CreateKey(Handle parent, const std::string& path, KeyAccess access) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG result = RegCreateKeyExA(ToHkey(parent), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        ToSam(access), nullptr, &key, &disposition);
    return result == ERROR_SUCCESS ? ToHandle(key) : 0;
}

Registry::Handle WinRegistry::OpenKey(Handle parent, const std::string& path, KeyAccess access) {
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExA(ToHkey(parent), path.c_str(), 0, ToSam(access), &key);
    return result == ERROR_SUCCESS ? ToHandle(key) : 0;
}

Registry::QueryStatus WinRegistry::QueryValue(Handle key, const std::string& name, RawValue* value) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG result = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND) {
        return QueryStatus::kMissing;
    }
    if (result != ERROR_SUCCESS) {
        return QueryStatus::kFailed;
    }
    // The value may grow between the two calls (another program writing it); a few rounds settle it.
    std::string data;
    for (int attempt = 0; attempt < 4; ++attempt) {
        data.resize(size);
        result =
            RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        if (result != ERROR_MORE_DATA) {
            break;
        }
    }
    if (result == ERROR_FILE_NOT_FOUND) {
        return QueryStatus::kMissing;  // deleted between the two calls
    }
    if (result != ERROR_SUCCESS) {
        return QueryStatus::kFailed;
    }
    // The size asked first can be larger than what arrives (ANSI text converted from the stored
    // UTF-16), so the second call's size is the one that counts.
    data.resize(std::min<std::size_t>(size, data.size()));
    value->type = type;
    value->data = std::move(data);
    return QueryStatus::kOk;
}

bool WinRegistry::SetValue(Handle key, const std::string& name, uint32_t type, const std::string& data) {
    const LONG result = RegSetValueExA(ToHkey(key), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                       static_cast<DWORD>(data.size()));
    return result == ERROR_SUCCESS;
}

void WinRegistry::CloseKey(Handle key) {
    // Nothing useful can follow a failed close of a key we are done with.
    RegCloseKey(ToHkey(key));
}

}  // namespace tarvik
