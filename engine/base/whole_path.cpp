/*
 * Makes a typed path whole through the FileSystem, then judges paths by their text alone.
 * NamesNoEntry needs both the typed path and its whole form; VolumeRoot needs the whole form, as
 * it looks for "\" only.
 */
#include "engine/base/whole_path.h"

namespace tarvik {

namespace {
bool TakenLiterally(const std::string& path) {
    // A "\\?\" path is taken literally by the system: "/" is no separator there.
    return path.compare(0, 4, "\\\\?\\") == 0;
}
}  // namespace

std::optional<std::string> WholePath(FileSystem& fileSystem, const std::string& typed) {
    const size_t cut = typed.find_last_of(TakenLiterally(typed) ? "\\" : "\\/:");
    const size_t lastPart = cut == std::string::npos ? 0 : cut + 1;
    // The system would drop a wildcard's trailing full stops ("*." names what has no extension).
    if (typed.find_first_of("*?", lastPart) == std::string::npos)
        return fileSystem.FullPath(typed);
    // "*.txt" has no folder part, so the current folder stands in; "C:*.txt" resolves "C:".
    std::optional<std::string> folder = fileSystem.FullPath(lastPart == 0 ? "." : typed.substr(0, lastPart));
    if (!folder)
        return std::nullopt;
    if (folder->empty() || folder->back() != '\\')
        *folder += '\\';
    return *folder + typed.substr(lastPart);
}

bool NamesInside(const std::string& typed) {
    return !typed.empty() && (typed.back() == '\\' || (typed.back() == '/' && !TakenLiterally(typed)));
}

// "C:\a\.." becomes "C:\" and gives true; "C:\a\" names an inside and gives false.
bool NamesNoEntry(const std::string& typed, const std::string& whole) {
    return !NamesInside(typed) && (whole.empty() || whole.back() == '\\');
}

std::string VolumeRoot(const std::string& whole) {
    size_t begin = 0;
    int parts = 1;  // "C:\"
    const auto startsWith = [&](const char* start) { return whole.rfind(start, 0) == 0; };
    // Tested before the shorter "\\?\", which would match too and end the root at "UNC\", the same
    // for every share.
    if (startsWith("\\\\?\\UNC\\") || startsWith("\\\\.\\UNC\\")) {
        begin = 8;
        parts = 2;
    } else if (startsWith("\\\\?\\") || startsWith("\\\\.\\")) {
        begin = 4;
    } else if (startsWith("\\\\")) {
        begin = 2;
        parts = 2;
    }
    size_t end = begin;
    // "\\server\share\a" moves end from 2 to 9, then 15, which leaves "\\server\share\".
    for (int part = 0; part < parts; ++part) {
        end = whole.find('\\', end);
        if (end == std::string::npos)
            return whole;
        ++end;
    }
    return whole.substr(0, end);
}

}  // namespace tarvik
