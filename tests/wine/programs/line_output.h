#pragma once
// The line format the test helpers print and tarvik_wine.py reads: one "key=value" per line, the
// value escaped so that any text, line breaks included, stays on its line. The bytes go out
// unchanged (UTF-8 under our manifest) and with bare "\n" endings whatever the C runtime's text
// mode would do.

#include <windows.h>

#include <algorithm>
#include <string>

namespace tarvik_test {

inline std::string EscapeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

inline void WriteStdout(const std::string& bytes) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return;  // nobody listens: nothing to report to
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(out, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return;
        done += written;
    }
}

inline void PrintLine(const std::string& key, const std::string& value) {
    WriteStdout(key + "=" + EscapeValue(value) + "\n");
}

}  // namespace tarvik_test
