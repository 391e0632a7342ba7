#include "engine/base/entry_names_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include "winapi/wide_text.h"

namespace tarvik {

// NtQueryObject rather than GetFinalPathNameByHandleW, which under Wine fails on names longer than
// MAX_PATH.
std::optional<std::wstring> ReachedName(void* handle, std::vector<unsigned char>& buffer) {
    // A name is a UNICODE_STRING, at most 65535 bytes long.
    buffer.resize(sizeof(OBJECT_NAME_INFORMATION) + 65536);
    ULONG returned = 0;
    const NTSTATUS status =
        NtQueryObject(handle, ObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &returned);
    if (status < 0)
        return std::nullopt;
    const auto* name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data());
    if (!name->Name.Buffer || name->Name.Length == 0)
        return std::nullopt;
    return std::wstring(name->Name.Buffer, name->Name.Length / sizeof(wchar_t));
}

std::optional<std::wstring> LongName(const std::wstring& full) {
    const std::optional<std::wstring> systemPath = SystemPath(full);
    if (!systemPath)
        return std::nullopt;
    std::wstring longPath(MAX_PATH, L'\0');
    DWORD length = GetLongPathNameW(systemPath->c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (length >= longPath.size()) {
        longPath.resize(length);
        length = GetLongPathNameW(systemPath->c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    }
    if (length == 0 || length >= longPath.size())
        return std::nullopt;
    longPath.resize(length);
    const size_t slash = longPath.find_last_of(L'\\');
    return slash == std::wstring::npos ? longPath : longPath.substr(slash + 1);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace tarvik
