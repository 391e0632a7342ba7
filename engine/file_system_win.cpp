#include "engine/file_system_win.h"

#include <windows.h>

#include <cstring>

#include "engine/attributes.h"

namespace tarvik {

bool FitsAnsiPathLimit(const std::string& path) {
    // A byte never stands for more than one UTF-16 unit, so short texts need no conversion.
    if (path.size() < MAX_PATH)
        return true;
    const int units = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    return units > 0 && units < MAX_PATH;
}

namespace {

// A name that fills cFileName may have been cut to fit it; such an entry is passed over rather
// than handled under a name that belongs to something else.
bool NameIsWhole(const WIN32_FIND_DATAA& data) {
    return memchr(data.cFileName, 0, sizeof(data.cFileName) - 1) != nullptr;
}

class Win32Listing : public FileSystem::Listing {
  public:
    explicit Win32Listing(HANDLE handle) : handle_(handle) {}
    ~Win32Listing() override { Close(); }

    bool FindNext(FoundEntry* entry) override {
        if (handle_ == INVALID_HANDLE_VALUE)
            return false;
        WIN32_FIND_DATAA data;
        do {
            if (!FindNextFileA(handle_, &data))
                return false;
        } while (!NameIsWhole(data));
        entry->name = data.cFileName;
        entry->attributes = data.dwFileAttributes;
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

}  // namespace

std::unique_ptr<FileSystem::Listing> Win32FileSystem::FindFirst(const std::string& pattern,
                                                                uint32_t /*mask*/,
                                                                FoundEntry* first) {
    // The mask names every attribute a listed entry can carry, so it filters nothing: the Win32
    // listing has no mask to pass it to.
    if (pattern.empty() || !FitsAnsiPathLimit(pattern))
        return nullptr;
    WIN32_FIND_DATAA data;
    const HANDLE handle = FindFirstFileA(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto listing = std::make_unique<Win32Listing>(handle);
    if (!NameIsWhole(data)) {
        FoundEntry next;
        if (!listing->FindNext(&next))
            return nullptr;
        *first = next;
        return listing;
    }
    first->name = data.cFileName;
    first->attributes = data.dwFileAttributes;
    return listing;
}

std::optional<uint32_t> Win32FileSystem::ReadAttributes(const std::string& path) {
    if (path.empty() || !FitsAnsiPathLimit(path))
        return std::nullopt;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return attributes;
}

namespace {

// A link or junction gets its value on itself, through a handle to the link. SetFileAttributesA would
// follow it and change its target, which may lie outside the chosen tree. Where the system opens the
// target even so (Wine does), the link is left as it is.
uint32_t SetLinkAttributes(const std::string& path, uint32_t value) {
    const HANDLE link = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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

uint32_t Win32FileSystem::SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) {
    if (path.empty() || !FitsAnsiPathLimit(path))
        return ERROR_FILENAME_EXCED_RANGE;
    if (!current)
        current = ReadAttributes(path);
    const uint32_t merged = MergeAttributes(value, current ? &*current : nullptr);
    if (current && (*current & FILE_ATTRIBUTE_REPARSE_POINT))
        return SetLinkAttributes(path, merged);
    if (SetFileAttributesA(path.c_str(), merged))
        return 0;
    return GetLastError();
}

}  // namespace tarvik
