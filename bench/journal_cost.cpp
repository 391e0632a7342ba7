// journal_cost: what writing one undo journal line costs next to the change it records, measured the
// way a Run would pay it.
//
//   journal_cost FOLDER [ENTRIES]
//
// In FOLDER (made, and emptied of what this program made, at the end) it makes ENTRIES files (default
// 5000), then times, each over all of them and five times over, median reported:
//   set       SetFileAttributesW on each file (what a Run does per entry anyway, besides its window work)
//   writefile one WriteFile of a journal line per entry
//   mapped    one copy of the line into a mapped view of the journal, the view moved along in 1 MiB
//             windows as the journal grows (what Win32JournalStore does)
// and prints "name=nanoseconds per entry" lines, then each journal way's cost as a share of "set".

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr unsigned long long kWindow = 1024 * 1024;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A journal line of the usual length for a path of this folder.
std::string Line(const std::wstring& path, size_t index) {
    char text[64];
    snprintf(text, sizeof text, "00000020\t000000a4\t");
    std::string line = text;
    for (wchar_t c : path)
        line += static_cast<char>(c < 128 ? c : '?');
    snprintf(text, sizeof text, "\t%08zx\n", index);
    return line + text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool TimeSets(const std::vector<std::wstring>& files, double* seconds) {
    const double start = Now();
    for (size_t i = 0; i < files.size(); ++i) {
        if (!SetFileAttributesW(files[i].c_str(), (i & 1) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_ARCHIVE))
            return false;
    }
    *seconds = Now() - start;
    // Back to one value for the next round, untimed.
    for (const std::wstring& file : files)
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
}

bool TimeWriteFile(const std::wstring& journal, const std::vector<std::string>& lines, double* seconds) {
    const HANDLE file = CreateFileW(journal.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const double start = Now();
    bool ok = true;
    for (const std::string& line : lines) {
        DWORD written = 0;
        ok = ok && WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    *seconds = Now() - start;
    CloseHandle(file);
    return ok;
}

bool TimeMapped(const std::wstring& journal, const std::vector<std::string>& lines, double* seconds) {
    const HANDLE file = CreateFileW(journal.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const unsigned long long granularity = info.dwAllocationGranularity;
    HANDLE mapping = nullptr;
    char* view = nullptr;
    unsigned long long viewStart = 0, viewEnd = 0, used = 0;
    bool ok = true;
    const double start = Now();
    for (const std::string& line : lines) {
        if (used + line.size() > viewEnd) {
            if (view)
                UnmapViewOfFile(view);
            if (mapping)
                CloseHandle(mapping);
            viewStart = used - used % granularity;
            viewEnd = viewStart + kWindow;
            mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, static_cast<DWORD>(viewEnd >> 32),
                                         static_cast<DWORD>(viewEnd), nullptr);
            view = mapping
                       ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, static_cast<DWORD>(viewStart >> 32),
                                                          static_cast<DWORD>(viewStart), kWindow))
                       : nullptr;
            if (!view) {
                ok = false;
                break;
            }
        }
        memcpy(view + (used - viewStart), line.data(), line.size());
        used += line.size();
    }
    *seconds = Now() - start;
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(used);
    SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: journal_cost FOLDER [ENTRIES]\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const size_t entries = argc == 3 ? wcstoul(argv[2], nullptr, 10) : 5000;
    if (entries == 0) {
        fprintf(stderr, "ENTRIES must be a number above 0\n");
        return 2;
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<std::wstring> files;
    std::vector<std::string> lines;
    for (size_t i = 0; i < entries; ++i) {
        files.push_back(folder + L"\\entry" + std::to_wstring(i) + L".txt");
        const HANDLE file =
            CreateFileW(files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            fprintf(stderr, "cannot make %ls: error %lu\n", files.back().c_str(), GetLastError());
            return 1;
        }
        CloseHandle(file);
        lines.push_back(Line(files.back(), i));
    }
    const std::wstring journal = folder + L"\\journal.txt";

    std::vector<double> sets, writes, maps;
    bool ok = true;
    for (int round = 0; round < kRounds && ok; ++round) {
        double seconds = 0;
        ok = TimeSets(files, &seconds);
        sets.push_back(seconds);
        ok = ok && TimeWriteFile(journal, lines, &seconds);
        writes.push_back(seconds);
        ok = ok && TimeMapped(journal, lines, &seconds);
        maps.push_back(seconds);
    }

    for (const std::wstring& file : files)
        DeleteFileW(file.c_str());
    DeleteFileW(journal.c_str());
    RemoveDirectoryW(folder.c_str());
    if (!ok) {
        fprintf(stderr, "a timed call failed: error %lu\n", GetLastError());
        return 1;
    }

    const double perEntry = 1e9 / static_cast<double>(entries);
    const double set = Median(sets) * perEntry;
    const double write = Median(writes) * perEntry;
    const double mapped = Median(maps) * perEntry;
    printf("entries=%zu\n", entries);
    printf("set=%.0f\nwritefile=%.0f\nmapped=%.0f\n", set, write, mapped);
    printf("writefile_per_set=%.4f\nmapped_per_set=%.4f\n", write / set, mapped / set);
    return 0;
}
