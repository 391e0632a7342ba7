#pragma once
// The first step of what the browse dialog's status line shows of a path, kept portable so its rule is
// tested natively. The system then shortens the result to the line's width (PathCompactPathExW), which
// takes fewer than MAX_PATH characters.

#include <cstddef>
#include <optional>
#include <string>

namespace tarvik {

// `path` as it is when it is shorter than `limit` characters (wchar_t units, UTF-16 on Windows). A
// longer one keeps its root (up to its first backslash, after the two of a network path) and its last
// name, joined by "...\"; nothing when even that is not shorter than `limit`.
std::optional<std::wstring> PathWithinLimit(const std::wstring& path, size_t limit);

}  // namespace tarvik
