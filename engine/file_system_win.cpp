#include "engine/file_system_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include <vector>

#include "engine/attributes.h"
#include "engine/wide_text_win.h"

namespace tarvik {

namespace {

// Fills `entry` from the listing; false when the name has no form in our code page (only a lone
// surrogate under UTF-8), so that the entry is passed over rather than handled under another name.
bool ToFoundEntry(const WIN32_FIND_DATAW& data, FoundEntry* entry) {
    std::optional<std::string> name = AnsiFromWide(data.cFileName);
    if (!name)
        return false;
    entry->name = std::move(*name);
    entry->attributes = data.dwFileAttributes;
    entry->reparseTag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
    return true;
}

class Win32Listing : public FileSystem::Listing {
  public:
    explicit Win32Listing(HANDLE handle) : handle_(handle) {}
    ~Win32Listing() override { Close(); }

    bool FindNext(FoundEntry* entry) override {
        if (handle_ == INVALID_HANDLE_VALUE)
            return false;
        WIN32_FIND_DATAW data;
        do {
            if (!FindNextFileW(handle_, &data))
                return false;
        } while (!ToFoundEntry(data, entry));
        return true;
    }

    void Close() override {
        if (handle_ == INVALID_HANDLE_VALUE)
            return;
        FindClose(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_;
};

// Wine's listing reports a link to a file as a plain file, and its attribute calls follow such a link
// to its target. Windows reports every link in the listing and in its attributes, so the costly
// check of LeadsElsewhere is made under Wine only.
bool SystemHidesFileLinks() {
    static const bool isWine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return isWine;
}

HANDLE OpenForAttributes(const std::wstring& path, DWORD access, DWORD flags) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The name of what the system opens through `path`, links resolved; nothing when it cannot say.
// NtQueryObject rather than GetFinalPathNameByHandleW, which under Wine fails on names longer than
// MAX_PATH.
std::optional<std::wstring> ReachedName(const std::wstring& path) {
    const HANDLE handle = OpenForAttributes(path, FILE_READ_ATTRIBUTES, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // A name is a UNICODE_STRING, at most 65535 bytes long.
    std::vector<unsigned char> buffer(sizeof(OBJECT_NAME_INFORMATION) + 65536);
    ULONG returned = 0;
    const NTSTATUS status =
        NtQueryObject(handle, ObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &returned);
    CloseHandle(handle);
    if (status < 0)
        return std::nullopt;
    const auto* name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(buffer.data());
    if (!name->Name.Buffer || name->Name.Length == 0)
        return std::nullopt;
    return std::wstring(name->Name.Buffer, name->Name.Length / sizeof(wchar_t));
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A link or junction gets its value on itself, through a handle to the link. SetFileAttributesW would
// follow it and change its target, which may lie outside the chosen tree. Where the system opens the
// target even so (Wine does), the link is left as it is.
uint32_t SetLinkAttributes(const std::wstring& path, uint32_t value) {
    const HANDLE link =
        OpenForAttributes(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    if (link == INVALID_HANDLE_VALUE)
        return GetLastError();
    uint32_t result = ERROR_NOT_SUPPORTED;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(link, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        FILE_BASIC_INFO basic = {};  // zero times: leave them as they are
        basic.FileAttributes = value;
        result = SetFileInformationByHandle(link, FileBasicInfo, &basic, sizeof(basic)) ? 0 : GetLastError();
    }
    CloseHandle(link);
    return result;
}

}  // namespace

std::unique_ptr<FileSystem::Listing> Win32FileSystem::FindFirst(const std::string& pattern,
                                                                uint32_t /*mask*/,
                                                                FoundEntry* first) {
    // The mask names every attribute a listed entry can carry, so it filters nothing: the Win32
    // listing has no mask to pass it to.
    const std::optional<std::wstring> systemPattern = SystemPath(pattern);
    if (!systemPattern || systemPattern->empty())
        return nullptr;
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileW(systemPattern->c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto listing = std::make_unique<Win32Listing>(handle);
    if (!ToFoundEntry(data, first) && !listing->FindNext(first))
        return nullptr;
    return listing;
}

// Under Wine, an entry that is a link answers to its path but is reached somewhere else: the name
// of what the system opens is then not its folder's name followed by its own. The folder
// is resolved too, so that links above the chosen tree (Wine's drives are links themselves) do not
// count. An entry that cannot be opened to tell counts as a link.
bool Win32FileSystem::LeadsElsewhere(const std::string& path) {
    const std::optional<std::wstring> wide = WideFromAnsi(path);
    size_t folderLength = 0;
    const std::optional<std::wstring> full = wide ? FullPath(*wide, &folderLength) : std::nullopt;
    if (!full)
        return true;
    if (folderLength >= full->size())
        return false;  // a drive root: nothing above it to lead from
    const std::wstring folder = full->substr(0, folderLength);
    if (folder != lastFolder_) {
        const std::optional<std::wstring> systemFolder = SystemPath(folder);
        const std::optional<std::wstring> folderName = systemFolder ? ReachedName(*systemFolder) : std::nullopt;
        if (!folderName)
            return true;
        lastFolder_ = folder;
        lastFolderName_ = *folderName;
    }
    const std::optional<std::wstring> systemPath = SystemPath(*full);
    const std::optional<std::wstring> reached = systemPath ? ReachedName(*systemPath) : std::nullopt;
    if (!reached)
        return true;
    std::wstring expected = lastFolderName_;
    if (expected.empty() || expected.back() != L'\\')
        expected += L'\\';
    expected += full->substr(folderLength);
    return !SamePath(*reached, expected);
}

std::optional<uint32_t> Win32FileSystem::ReadAttributes(const std::string& path) {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath || systemPath->empty())
        return std::nullopt;
    DWORD attributes = GetFileAttributesW(systemPath->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && SystemHidesFileLinks() && LeadsElsewhere(path))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes;
}

uint32_t Win32FileSystem::SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath || systemPath->empty())
        return ERROR_INVALID_NAME;
    if (!current)
        current = ReadAttributes(path);
    const uint32_t merged = MergeAttributes(value, current ? &*current : nullptr);
    if (current && (*current & FILE_ATTRIBUTE_REPARSE_POINT))
        return SetLinkAttributes(*systemPath, merged);
    if (SetFileAttributesW(systemPath->c_str(), merged))
        return 0;
    return GetLastError();
}

}  // namespace tarvik
