#include "engine/journal/store_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/journal/format.h"
#include "winapi/wide_text.h"

namespace tarvik {

namespace {

const char* const kFolders[] = {"Tarvik", "TarvikAttributes", "Undo"};

uint32_t LastErrorOr(uint32_t fallback) {
    const DWORD error = GetLastError();
    return error != 0 ? error : fallback;
}

HANDLE OpenJournal(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    const std::optional<std::wstring> system = SystemPath(path);
    if (!system) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(system->c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SetLength(HANDLE file, uint64_t length) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Writes each line with WriteFile, checked: once the call returns the line is in the system's file
// cache, where it stays should the program be ended, and a full disk or a lost folder is an error
// code, never a fault (as a write into a mapped view of the file would be). Nothing else may write
// the file meanwhile: it is open for reading only to others, so that no undo reads a journal still
// being written.
class FileWriter : public JournalStore::Writer {
  public:
    explicit FileWriter(HANDLE file) : file_(file) {}
    ~FileWriter() override { CloseHandle(file_); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    uint32_t Append(std::string_view bytes) override {
        // A line is a few hundred bytes; no journal line comes near a DWORD's range.
        DWORD written = 0;
        const BOOL wrote = WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        if (wrote && written == bytes.size()) {
            used_ += written;
            return 0;
        }
        const uint32_t error = wrote ? ERROR_DISK_FULL : LastErrorOr(ERROR_WRITE_FAULT);
        // A line written in part goes, so that the journal ends in a whole line; where that fails
        // too, a reader takes the part for a line cut short.
        SetLength(file_, used_);
        return error;
    }

  private:
    HANDLE file_;
    uint64_t used_ = 0;
};

class FileReader : public JournalStore::Reader {
  public:
    FileReader(HANDLE file, uint64_t size) : file_(file), size_(size) {}
    ~FileReader() override { CloseHandle(file_); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    uint64_t Size() const override { return size_; }

    uint32_t Read(uint64_t offset, char* buffer, size_t size, size_t* read) override {
        *read = 0;
        while (*read < size) {
            OVERLAPPED at = {};
            const uint64_t from = offset + *read;
            at.Offset = static_cast<DWORD>(from);
            at.OffsetHigh = static_cast<DWORD>(from >> 32);
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<size_t>(size - *read, 1u << 30));
            if (!ReadFile(file_, buffer + *read, want, &got, &at)) {
                const DWORD error = GetLastError();
                return error == ERROR_HANDLE_EOF ? 0 : error;
            }
            if (got == 0)
                break;
            *read += got;
        }
        return 0;
    }

  private:
    HANDLE file_;
    uint64_t size_;
};

// `value` in `width` decimal digits. Not printf: under MinGW that links a formatter of its own that
// weighs more than the whole journal store.
void AppendDigits(std::string& out, unsigned value, size_t width) {
    std::string digits(width, '0');
    for (size_t i = width; i-- > 0; value /= 10)
        digits[i] = static_cast<char>('0' + value % 10);
    out += digits;
}

// "20240501T120359.123Z" for a file name, from the UTC time.
std::string NameStamp(const SYSTEMTIME& t) {
    std::string text;
    AppendDigits(text, t.wYear, 4);
    AppendDigits(text, t.wMonth, 2);
    AppendDigits(text, t.wDay, 2);
    text += 'T';
    AppendDigits(text, t.wHour, 2);
    AppendDigits(text, t.wMinute, 2);
    AppendDigits(text, t.wSecond, 2);
    text += '.';
    AppendDigits(text, t.wMilliseconds, 3);
    return text + 'Z';
}

// "2024-05-01 14:03:59", for people.
std::string ReadableStamp(const SYSTEMTIME& t) {
    std::string text;
    AppendDigits(text, t.wYear, 4);
    text += '-';
    AppendDigits(text, t.wMonth, 2);
    text += '-';
    AppendDigits(text, t.wDay, 2);
    text += ' ';
    AppendDigits(text, t.wHour, 2);
    text += ':';
    AppendDigits(text, t.wMinute, 2);
    text += ':';
    AppendDigits(text, t.wSecond, 2);
    return text;
}

}  // namespace

std::string Win32JournalStore::Folder(bool create, uint32_t* error) {
    *error = 0;
    if (appData_.empty()) {
        // The API's own buffer size: the known-folder call would need a GUID from libuuid, and ole32.
        wchar_t base[MAX_PATH];
        const HRESULT result = SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
        const std::optional<std::string> appData = SUCCEEDED(result) ? AnsiFromWide(base) : std::nullopt;
        if (!appData || appData->empty()) {
            *error = SUCCEEDED(result) ? ERROR_NO_UNICODE_TRANSLATION : HRESULT_CODE(result);
            return std::string();
        }
        appData_ = *appData;
    }
    std::string folder = appData_;
    for (const char* part : kFolders) {
        folder += '\\';
        folder += part;
        // Made when the first journal is: a copy of the program that never changes anything leaves
        // no folder behind.
        if (!create || created_)
            continue;
        const std::optional<std::wstring> system = SystemPath(folder);
        if (!system) {
            *error = ERROR_NO_UNICODE_TRANSLATION;
            return std::string();
        }
        if (!CreateDirectoryW(system->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            *error = LastErrorOr(ERROR_PATH_NOT_FOUND);
            return std::string();
        }
    }
    created_ = created_ || create;
    return folder;
}

std::unique_ptr<JournalStore::Writer> Win32JournalStore::Create(std::string* name, uint32_t* error) {
    // The folder may have been deleted since it was made: it is made again, once.
    for (int folderAttempt = 0; folderAttempt < 2; ++folderAttempt) {
        const std::string folder = Folder(true, error);
        if (folder.empty())
            return nullptr;
        SYSTEMTIME now;
        GetSystemTime(&now);
        const std::string stamp = NameStamp(now);
        const std::vector<std::string> names = List();
        std::string newest = names.empty() ? std::string() : names.front();
        // Another instance of the program may take the same name first; the next one is tried then.
        for (int attempt = 0; attempt < 100; ++attempt) {
            *name = NextJournalName(stamp, newest);
            const HANDLE file =
                OpenJournal(folder + "\\" + *name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
            if (file != INVALID_HANDLE_VALUE)
                return std::make_unique<FileWriter>(file);
            *error = LastErrorOr(ERROR_CANNOT_MAKE);
            if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
                break;
            newest = *name;
        }
        if (*error != ERROR_PATH_NOT_FOUND)
            return nullptr;
        created_ = false;
    }
    return nullptr;
}

std::vector<std::pair<std::string, uint64_t>> Win32JournalStore::ListWithTimes() {
    std::vector<std::pair<std::string, uint64_t>> journals;
    uint32_t error = 0;
    const std::string folder = Folder(false, &error);
    const std::optional<std::wstring> pattern = folder.empty() ? std::nullopt : SystemPath(folder + "\\*.txt");
    if (!pattern)
        return journals;
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(pattern->c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return journals;
    do {
        // Only names of the journals' own shape: anything else in the folder is not ours to remove.
        const std::optional<std::string> name = AnsiFromWide(data.cFileName);
        if (name && IsJournalName(*name) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            journals.emplace_back(
                *name, (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return journals;
}

std::vector<std::string> Win32JournalStore::List() {
    std::vector<std::string> names;
    // Kept in order as they come: a folder holds a few, and a listing's order is the file system's.
    for (auto& journal : ListWithTimes())
        names.insert(std::upper_bound(names.begin(), names.end(), journal.first, std::greater<>()),
                     std::move(journal.first));
    return names;
}

std::vector<std::string> Win32JournalStore::ListByLastWrite() {
    std::vector<std::pair<std::string, uint64_t>> sorted;
    // Kept in order as they come, as List does: a folder holds a few.
    for (auto& journal : ListWithTimes()) {
        auto at = sorted.begin();
        while (at != sorted.end() &&
               (at->second > journal.second || (at->second == journal.second && at->first > journal.first)))
            ++at;
        sorted.insert(at, std::move(journal));
    }
    std::vector<std::string> names;
    for (auto& journal : sorted)
        names.push_back(std::move(journal.first));
    return names;
}

std::unique_ptr<JournalStore::Reader> Win32JournalStore::Open(const std::string& name, uint32_t* error) {
    const std::string folder = Folder(false, error);
    if (folder.empty())
        return nullptr;
    // Sharing reading only: a journal that is still being written cannot be opened.
    const HANDLE file = OpenJournal(folder + "\\" + name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        *error = LastErrorOr(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
        *error = LastErrorOr(ERROR_READ_FAULT);
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<FileReader>(file, static_cast<uint64_t>(size.QuadPart));
}

uint32_t Win32JournalStore::ReplaceTail(const std::string& name, uint64_t length, std::string_view tail) {
    uint32_t error = 0;
    const std::string folder = Folder(false, &error);
    if (folder.empty())
        return error;
    const HANDLE file = OpenJournal(folder + "\\" + name, GENERIC_WRITE, 0, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorOr(ERROR_FILE_NOT_FOUND);
    DWORD written = 0;
    if (!SetLength(file, length) || !WriteFile(file, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr) ||
        written != tail.size())
        error = LastErrorOr(ERROR_WRITE_FAULT);
    CloseHandle(file);
    return error;
}

void Win32JournalStore::Remove(const std::string& name) {
    uint32_t error = 0;
    const std::string folder = Folder(false, &error);
    const std::optional<std::wstring> path = folder.empty() ? std::nullopt : SystemPath(folder + "\\" + name);
    // Deliberately unchecked: a journal another instance still has open stays until a later pruning.
    if (path)
        DeleteFileW(path->c_str());
}

std::string Win32JournalStore::LocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ReadableStamp(now);
}

}  // namespace tarvik
