#include "winapi/program_path.h"

#include <windows.h>

#include <algorithm>

#include "winapi/wide_text.h"

namespace tarvik {

std::wstring ModulePath(void* module) {
    constexpr size_t kLongestPath = 32768;
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(static_cast<HMODULE>(module), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() >= kLongestPath)
            return std::wstring();  // filled even the largest buffer: cut
        buffer.resize(std::min(buffer.size() * 2, kLongestPath));
    }
}

std::wstring ProgramPath() {
    return ModulePath(nullptr);
}

std::string ProgramPathAnsi() {
    const std::wstring path = ProgramPath();
    return path.empty() ? std::string() : AnsiFromWide(path).value_or(std::string());
}

}  // namespace tarvik
