#pragma once
// The line format the test helpers print and tarvik_wine.py reads: one "key=value" per line, the
// value escaped so that any text, line breaks included, stays on its line. The bytes go out
// unchanged (UTF-8 under our manifest) and with bare "\n" endings whatever the C runtime's text
// mode would do. The probe's serving mode reads the words of its commands escaped the same way.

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

// The inverse of EscapeValue. A backslash before any other character, or at the end, stays as it
// is, so a word its sender forgot to escape still arrives whole when it holds no escape sequence.
inline std::string UnescapeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '\\' || (next != '\\' && next != 'n' && next != 'r' && next != 't')) {
            out += text[i];
            continue;
        }
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\';
        ++i;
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

inline std::string LineText(const std::string& key, const std::string& value) {
    return key + "=" + EscapeValue(value) + "\n";
}

inline void PrintLine(const std::string& key, const std::string& value) {
    WriteStdout(LineText(key, value));
}

}  // namespace tarvik_test
