#include "app/browse_status.h"

namespace tarvik {

std::optional<std::wstring> PathWithinLimit(const std::wstring& path, size_t limit) {
    if (path.size() < limit)
        return path;
    // npos + 1 is 0: a path without the backslashes looked for keeps no root, or all of itself as its
    // last name, and comes out too long.
    const size_t rootEnd = path.find(L'\\', path.compare(0, 2, L"\\\\") == 0 ? 2 : 0);
    const size_t nameStart = path.find_last_of(L'\\');
    std::wstring shortened = path.substr(0, rootEnd + 1) + L"...\\" + path.substr(nameStart + 1);
    if (shortened.size() >= limit)
        return std::nullopt;
    return shortened;
}

}  // namespace tarvik
