// least_tool: the least work any program that gives a folder tree new attributes must do, as a yardstick
// for TarvikAttributes' Run. It lists the tree (FindFirstFileA/FindNextFileA) and makes one
// SetFileAttributesA call per entry, nothing else: no window, no status text, no extra attribute read.
//
//   least_tool PATH [FILE_ATTR DIR_ATTR]
//
// PATH names the entry to start with, as the path field of the main window does: the entry itself is
// changed and, when it is a folder, everything below it. FILE_ATTR and DIR_ATTR are hexadecimal values
// for files and folders; by default files get Archive and folders lose every attribute, which is what
// Run does with the boxes as they come. Every entry is set, whether or not it already has the value,
// because Run sets every entry too.
//
// Prints "entries=N" and "failed=N" (calls that the system refused); exit code 0 when none failed,
// 1 when some did, 2 when the command line is wrong.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Counts {
    unsigned long long entries = 0;
    unsigned long long failed = 0;
};

struct Values {
    DWORD file = FILE_ATTRIBUTE_ARCHIVE;
    DWORD folder = FILE_ATTRIBUTE_NORMAL;
};

// The directory part of a pattern, with its closing backslash ("" when there is none).
std::string DirectoryOf(const std::string& pattern) {
    const size_t slash = pattern.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
}

void Walk(const std::string& pattern, const Values& values, Counts& counts) {
    WIN32_FIND_DATAA data;
    const HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;  // nothing matches, or the folder cannot be listed: there is nothing to change there
    const std::string directory = DirectoryOf(pattern);
    do {
        // Names that begin with a full stop are passed over, with all below them, as Run does; this
        // also passes over "." and "..".
        if (data.cFileName[0] == '.')
            continue;
        const std::string path = directory + data.cFileName;
        const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ++counts.entries;
        if (!SetFileAttributesA(path.c_str(), folder ? values.folder : values.file))
            ++counts.failed;
        // A link or junction could lead out of the tree or back into it: it is changed, not entered.
        if (folder && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            Walk(path + "\\*", values, counts);
    } while (FindNextFileA(find, &data));
    // Nothing useful follows a failed close of a listing that was read to its end.
    FindClose(find);
}

bool ParseHex(const char* text, DWORD* value) {
    char* end = nullptr;
    const unsigned long parsed = strtoul(text, &end, 16);
    if (end == text || *end != '\0')
        return false;
    *value = static_cast<DWORD>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Values values;
    const bool valuesGiven = argc == 4;
    if ((argc != 2 && !valuesGiven) || argv[1][0] == '\0' ||
        (valuesGiven && (!ParseHex(argv[2], &values.file) || !ParseHex(argv[3], &values.folder)))) {
        fprintf(stderr, "usage: least_tool PATH [FILE_ATTR DIR_ATTR]   (values in hexadecimal)\n");
        return 2;
    }
    std::string path = argv[1];
    // "C:\tree\" means what is inside the folder, as it does for Run.
    if (path.back() == '\\')
        path += "*";
    Counts counts;
    Walk(path, values, counts);
    printf("entries=%llu\nfailed=%llu\n", counts.entries, counts.failed);
    return counts.failed == 0 ? 0 : 1;
}
