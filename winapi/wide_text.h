#pragma once
// Our texts are in the ANSI code page (UTF-8 under our manifest); where a wide call is needed to hold
// a whole path, they are converted here, at the edge. A text that cannot be converted exactly is
// refused whole: a best-fit or substituted character could name a different file.

#include <optional>
#include <string>

namespace tarvik {

std::optional<std::wstring> WideFromAnsi(const std::string& text);
std::optional<std::string> AnsiFromWide(const std::wstring& text);

// `path` as the wide file calls take it whatever its length: as it is while it is shorter than
// MAX_PATH, else made absolute and given the "\\?\" prefix, which lifts the MAX_PATH wall. Nothing
// when it cannot be converted.
std::optional<std::wstring> SystemPath(const std::string& path);
std::optional<std::wstring> SystemPath(const std::wstring& path);

// The absolute form of `path` (GetFullPathNameW), with the length of its folder part (up to and
// including the last "\"), or nothing when the system cannot say.
std::optional<std::wstring> FullPath(const std::wstring& path, size_t* folderLength);

}  // namespace tarvik
