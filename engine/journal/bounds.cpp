/*
 * Compares texts to decide which paths an undo may touch. WithinRoots tries the roots in turn
 * through WithinRoot, which matches the beginning of the path and has LeadsElsewhere examine the
 * components after it. PathsAsTypedRoots derives such roots from the path a command was given.
 */
#include "engine/journal/bounds.h"

#include "engine/base/file_system.h"

namespace tarvik {

namespace {

bool IsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && path[2] == '\\';
    return drive || path.compare(0, 2, "\\\\") == 0;
}

bool LeadsElsewhere(const std::string& rest) {
    if (rest.find('/') != std::string::npos)
        return true;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string_view part = std::string_view(rest).substr(start, end - start);
        // Only a whole component counts: "a\..\b" is refused, while a name such as "..b" passes.
        if (part == "." || part == "..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool WithinRoot(const std::string& path, const std::string& root) {
    if (root.empty() || path.compare(0, root.size(), root) != 0)
        return false;
    if (path.size() == root.size())
        return true;
    size_t rest = root.size();
    if (root.back() != '\\') {
        // Equal beginnings are not enough: root "C:\data" also begins "C:\database\x", where
        // path[7] is "b" and not "\".
        if (path[rest] != '\\')
            return false;
        ++rest;
    }
    return !LeadsElsewhere(path.substr(rest));
}

bool WithinRoots(const std::string& path, const std::vector<std::string>& roots) {
    for (const std::string& root : roots) {
        if (WithinRoot(path, root))
            return true;
    }
    return false;
}

std::vector<std::string> PathsAsTypedRoots(JournalCommand command, const std::string& typed) {
    // Also turns away an empty text, on which back() below would be undefined.
    if (!IsAbsolute(typed))
        return {};
    std::string path = typed;
    if (command == JournalCommand::kRun && path.back() == '\\')
        path += "*.*";
    if (NamesWildcardMatches(path))
        return {DirectoryPart(path)};
    return {path};
}

}  // namespace tarvik
