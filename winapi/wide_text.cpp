// https://learn.microsoft.com/windows/win32/fileio/maximum-file-path-limitation
#include "winapi/wide_text.h"

#include <windows.h>

namespace tarvik {

std::optional<std::wstring> WideFromAnsi(const std::string& text) {
    // The system call fails on a size of 0, so empty text is answered here rather than taken for
    // an error.
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    // Without a buffer the call only counts the units needed; the flag makes it return 0 for bytes
    // that are invalid in the code page.
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), units) != units)
        return std::nullopt;
    return wide;
}

std::optional<std::string> AnsiFromWide(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int size = static_cast<int>(text.size());
    // UTF-8 takes every character but a lone surrogate; a legacy code page lacks many, and its
    // best-fit mapping would turn them into look-alikes.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL substituted = FALSE;
    // For UTF-8 the call fails unless this pointer is null, so substitution is tracked only for
    // other code pages.
    BOOL* const substitutedOut = utf8 ? nullptr : &substituted;
    const int bytes = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, substitutedOut);
    if (bytes <= 0 || substituted)
        return std::nullopt;
    std::string ansi(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, text.data(), size, ansi.data(), bytes, nullptr, substitutedOut) != bytes ||
        substituted)
        return std::nullopt;
    return ansi;
}

std::optional<std::wstring> FullPath(const std::wstring& path, size_t* folderLength) {
    std::wstring full(MAX_PATH, L'\0');
    // The current folder can change between calls and make a relative path need more room again,
    // so the retries are bounded at three.
    for (int attempt = 0; attempt < 3; ++attempt) {
        wchar_t* namePart = nullptr;
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &namePart);
        if (length == 0)
            return std::nullopt;
        if (length < full.size()) {
            if (folderLength)
                *folderLength = namePart ? static_cast<size_t>(namePart - full.data()) : length;
            full.resize(length);
            return full;
        }
        full.resize(length);  // the size it needs, its NUL included
    }
    return std::nullopt;
}

std::optional<std::wstring> SystemPath(const std::string& path) {
    const std::optional<std::wstring> wide = WideFromAnsi(path);
    if (!wide)
        return std::nullopt;
    return SystemPath(*wide);
}

std::optional<std::wstring> SystemPath(const std::wstring& path) {
    // MAX_PATH counts the NUL: 259 characters pass unchanged, 260 take the long form.
    if (path.size() < MAX_PATH)
        return path;
    // The prefix turns off the system's own resolving of relative parts and forward slashes, so
    // that has to happen first.
    std::optional<std::wstring> full = FullPath(path, nullptr);
    if (!full)
        return std::nullopt;
    // Already a device or "\\?\" path: it passes as it is.
    if (full->compare(0, 4, L"\\\\?\\") == 0 || full->compare(0, 4, L"\\\\.\\") == 0)
        return full;
    // A network path \\server\share\f becomes \\?\UNC\server\share\f, its own two leading
    // backslashes dropped.
    if (full->compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full->substr(2);
    return L"\\\\?\\" + *full;
}

}  // namespace tarvik
