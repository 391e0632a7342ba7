#include "engine/base/file_system_win.h"

#include <windows.h>

#include "engine/base/attributes.h"
#include "engine/base/entry_names_win.h"
#include "engine/base/file_identity_win.h"
#include "engine/base/whole_path.h"
#include "winapi/wide_text.h"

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

bool RunsUnderWine() {
    static const bool isWine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return isWine;
}

// Wine's listing reports a link to a file as a plain file, and its attribute calls follow such a link
// to its target. Windows reports every link in the listing and in its attributes, so the costly
// check of LeadsElsewhere is made under Wine only.
bool SystemHidesFileLinks() {
    return RunsUnderWine();
}

HANDLE OpenForAttributes(const std::wstring& path, DWORD access, DWORD flags) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The name of what `path` opens, links resolved (entry_names_win.h).
std::optional<std::wstring> ReachedNameOfPath(const std::wstring& path, std::vector<unsigned char>& buffer) {
    const HANDLE handle = OpenForAttributes(path, FILE_READ_ATTRIBUTES, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::wstring> name = ReachedName(handle, buffer);
    CloseHandle(handle);
    return name;
}

// Gives the entry behind `handle` the value; zero in the record would mean "leave as it is".
uint32_t SetAttributesByHandle(HANDLE handle, uint32_t value) {
    FILE_BASIC_INFO basic = {};  // zero times: leave them as they are
    basic.FileAttributes = value != 0 ? value : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic)) ? 0 : GetLastError();
}

// A link or junction gets its value on itself, through a handle to the link. SetFileAttributesW would
// follow it and change its target, which may lie outside the chosen tree. Where the system opens the
// target even so (Wine does), the link is left as it is.
uint32_t SetLinkAttributes(const std::wstring& path, uint32_t value) {
    const HANDLE link =
        OpenForAttributes(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    if (link == INVALID_HANDLE_VALUE)
        return GetLastError();
    // Not a failure: leaving the link alone is what the program means to do where it cannot reach it.
    uint32_t result = 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(link, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        result = SetAttributesByHandle(link, value);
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
    if (!systemPattern || systemPattern->empty()) {
        lastError_ = systemPattern ? ERROR_INVALID_NAME : ERROR_NO_UNICODE_TRANSLATION;
        return nullptr;
    }
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileW(systemPattern->c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE) {
        lastError_ = GetLastError();
        return nullptr;
    }
    auto listing = std::make_unique<Win32Listing>(handle);
    if (!ToFoundEntry(data, first) && !listing->FindNext(first)) {
        lastError_ = ERROR_FILE_NOT_FOUND;  // nothing that can be named in our code page
        return nullptr;
    }
    return listing;
}

Win32FileSystem::~Win32FileSystem() {
    ReleaseHeld();
}

void Win32FileSystem::ReleaseHeld() {
    if (held_ != nullptr)
        CloseHandle(held_);
    held_ = nullptr;
    heldPath_.clear();
}

// Under Wine, an entry that is a link answers to its path but is reached somewhere else: the name
// of what the system opens (through `handle`) is then not its folder's name followed by its own. The
// folder is resolved too, so that links above the chosen tree (Wine's drives are links themselves) do
// not count. A name that cannot be had counts as a link.
bool Win32FileSystem::LeadsElsewhere(const std::wstring& full, size_t folderLength, void* handle) {
    lastReached_.clear();
    if (folderLength >= full.size())
        return false;  // a drive root: nothing above it to lead from
    const std::wstring folder = full.substr(0, folderLength);
    auto folderName = folderNames_.find(folder);
    if (folderName == folderNames_.end()) {
        const std::optional<std::wstring> systemFolder = SystemPath(folder);
        const std::optional<std::wstring> name =
            systemFolder ? ReachedNameOfPath(*systemFolder, nameBuffer_) : std::nullopt;
        if (!name)
            return true;
        folderName = RememberFolder(folder, *name);
    }
    const std::optional<std::wstring> reached = ReachedName(handle, nameBuffer_);
    if (!reached)
        return true;
    std::wstring expected = folderName->second;
    if (expected.empty() || expected.back() != L'\\')
        expected += L'\\';
    const size_t nameBegin = expected.size();
    expected += full.substr(folderLength);
    if (!SamePath(*reached, expected)) {
        // A short name reaches its entry under the long one; the system has no way to tell but asking.
        const std::optional<std::wstring> longName = LongName(full);
        if (!longName)
            return true;
        expected.replace(nameBegin, std::wstring::npos, *longName);
        if (!SamePath(*reached, expected))
            return true;
    }
    lastReached_ = *reached;
    return false;
}

void Win32FileSystem::BeginCommand() {
    // A folder above the tree may have become a link, or another volume, since the last command.
    folderNames_.clear();
    volumeSerials_.clear();
}

std::unordered_map<std::wstring, std::wstring>::iterator Win32FileSystem::RememberFolder(const std::wstring& folder,
                                                                                         const std::wstring& name) {
    if (folderNames_.size() >= kMostFolders)
        folderNames_.clear();
    return folderNames_.insert_or_assign(folder, name).first;
}

// Under Wine the entry is opened once: the handle tells where it leads and what attributes it has, and
// is kept for the change that follows (SetAttributes on the same path), which then costs no second
// open. Only an entry that stays in its folder is kept; anything else is answered as before.
std::optional<uint32_t> Win32FileSystem::ReadAttributesHeld(const std::string& path,
                                                            const std::wstring& widePath,
                                                            const std::wstring& systemPath) {
    size_t folderLength = 0;
    const std::optional<std::wstring> full = tarvik::FullPath(widePath, &folderLength);
    HANDLE handle =
        full ? OpenForAttributes(systemPath, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0) : INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE && full)
        handle = OpenForAttributes(systemPath, FILE_READ_ATTRIBUTES, 0);
    bool read = false;
    DWORD attributes = 0;
    if (handle != INVALID_HANDLE_VALUE) {
        FILE_BASIC_INFO basic;
        if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof(basic))) {
            read = true;
            attributes = basic.FileAttributes;
        }
    }
    const bool staysInFolder =
        read && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !LeadsElsewhere(*full, folderLength, handle);
    if (staysInFolder) {
        held_ = handle;
        heldPath_ = path;
        // A folder's entries come next in a walk: its resolved name is known now, without a second open.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !lastReached_.empty())
            RememberFolder(*full + L'\\', lastReached_);
        return attributes;
    }
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    // Not to be opened, a link, or the system reports a reparse point itself: the entry's own answer,
    // marked as a link.
    const DWORD own = GetFileAttributesW(systemPath.c_str());
    if (own == INVALID_FILE_ATTRIBUTES) {
        lastError_ = GetLastError();
        return std::nullopt;
    }
    return own | FILE_ATTRIBUTE_REPARSE_POINT;
}

std::optional<uint32_t> Win32FileSystem::ReadAttributes(const std::string& path) {
    ReleaseHeld();
    const std::optional<std::wstring> widePath = WideFromAnsi(path);
    const std::optional<std::wstring> systemPath = widePath ? SystemPath(*widePath) : std::nullopt;
    if (!systemPath || systemPath->empty()) {
        lastError_ = widePath ? ERROR_INVALID_NAME : ERROR_NO_UNICODE_TRANSLATION;
        return std::nullopt;
    }
    if (SystemHidesFileLinks())
        return ReadAttributesHeld(path, *widePath, *systemPath);
    const DWORD attributes = GetFileAttributesW(systemPath->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        lastError_ = GetLastError();
        return std::nullopt;
    }
    return attributes;
}

uint32_t Win32FileSystem::SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath || systemPath->empty()) {
        ReleaseHeld();
        return ERROR_INVALID_NAME;
    }
    if (!current)
        current = ReadAttributes(path);
    const uint32_t merged = MergeAttributes(value, current ? &*current : nullptr);
    uint32_t result;
    if (current && (*current & FILE_ATTRIBUTE_REPARSE_POINT))
        result = SetLinkAttributes(*systemPath, merged);
    else if (held_ != nullptr && path == heldPath_)
        result = SetAttributesByHandle(held_, merged);
    else
        result = SetFileAttributesW(systemPath->c_str(), merged) ? 0 : GetLastError();
    ReleaseHeld();
    return result;
}

// Wine keeps Hidden and System in an extended attribute and Read-only as a file's write bits; it
// reports Archive on every file and never on a folder, and a folder's Read-only from its write bits,
// which it leaves alone.
uint32_t Win32FileSystem::KeptAttributes(bool directory) const {
    if (!RunsUnderWine())
        return kBoxAttributes;
    return directory ? kAttrHidden | kAttrSystem : kAttrReadOnly | kAttrHidden | kAttrSystem;
}

std::optional<std::string> Win32FileSystem::FullPath(const std::string& path) {
    const std::optional<std::wstring> wide = WideFromAnsi(path);
    const std::optional<std::wstring> full = wide ? tarvik::FullPath(*wide, nullptr) : std::nullopt;
    std::optional<std::string> ansi = full ? AnsiFromWide(*full) : std::nullopt;
    if (!ansi) {
        const DWORD error = wide && !full ? GetLastError() : ERROR_NO_UNICODE_TRANSLATION;
        lastError_ = error != 0 ? error : ERROR_INVALID_NAME;
    }
    return ansi;
}

// Asked only of an entry the command changes. The volume's serial is asked once a volume root: it
// costs far more than the index (under Wine about 1 ms, a call to the mount manager), and every entry
// below the root that a command reaches without a reparse point lies on the same volume.
std::optional<EntryIdentity> Win32FileSystem::IdentityOfLastRead(const std::string& path) {
    if (held_ == nullptr || path != heldPath_)
        return std::nullopt;
    const std::optional<uint64_t> index = FileIndexOf(held_);
    if (!index)
        return std::nullopt;
    const std::string root = VolumeRoot(path);
    auto volume = volumeSerials_.find(root);
    if (volume == volumeSerials_.end()) {
        const std::optional<uint32_t> serial = VolumeSerialOf(held_);
        if (!serial)
            return std::nullopt;
        volume = volumeSerials_.emplace(root, *serial).first;
    }
    return EntryIdentity{volume->second, *index};
}

std::optional<EntryIdentity> Win32FileSystem::Identity(const std::string& path) {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath || systemPath->empty())
        return std::nullopt;
    const HANDLE handle = OpenForAttributes(*systemPath, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<uint64_t> index = FileIndexOf(handle);
    const std::optional<uint32_t> volume = index ? VolumeSerialOf(handle) : std::nullopt;
    CloseHandle(handle);
    if (!volume)
        return std::nullopt;
    return EntryIdentity{*volume, *index};
}

std::optional<bool> Win32FileSystem::IsLinkNow(const std::string& path) {
    const std::optional<uint32_t> attributes = ReadAttributes(path);
    if (!attributes)
        return std::nullopt;
    if (!(*attributes & FILE_ATTRIBUTE_REPARSE_POINT) || SystemHidesFileLinks())
        return (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Only the listing tells the kind of reparse point: a cloud placeholder is the entry itself.
    const std::optional<std::wstring> systemPath = SystemPath(path);
    WIN32_FIND_DATAW data;
    const HANDLE listing = systemPath ? FindFirstFileW(systemPath->c_str(), &data) : INVALID_HANDLE_VALUE;
    if (listing == INVALID_HANDLE_VALUE)
        return true;
    FindClose(listing);
    return IsLink(FoundEntry{std::string(), data.dwFileAttributes, data.dwReserved0});
}

std::string Win32FileSystem::ErrorMessage(uint32_t error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length != 0 && text ? std::wstring(text, length) : std::wstring();
    if (text)
        LocalFree(text);
    // The system's texts end in a line break; some run over several lines.
    for (wchar_t& c : message) {
        if (c == L'\r' || c == L'\n')
            c = L' ';
    }
    const size_t end = message.find_last_not_of(L' ');
    message.erase(end == std::wstring::npos ? 0 : end + 1);
    const std::optional<std::string> ansi = AnsiFromWide(message);
    if (!ansi || ansi->empty())
        return "Error " + std::to_string(error) + ".";
    return *ansi;
}

}  // namespace tarvik
