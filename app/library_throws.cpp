// The C++ library reports a broken precondition of its containers and strings (a length past
// max_size(), a position past the end) through these helpers. Its own versions throw std::length_error
// and the like, whose message lives in the library's old copy-on-write string; linking them brings
// that string's whole instantiation and the exception classes around it (about 45 KB of the exe).
// Ours throw the same messages as an ApplicationError, which the error box shows just the same; no
// handler of the program tells these errors apart by type.

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <new>
#include <string>

#include "look/window/application_error.h"

namespace {

// The formats the library passes here use only %s, %zu and %%.
std::string Formatted(const char* format, va_list args) {
    std::string text;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') {
            text += *c;
        } else if (c[1] == 's') {
            text += va_arg(args, const char*);
            ++c;
        } else if (c[1] == 'z' && c[2] == 'u') {
            // Digits from the last, then turned round.
            const std::size_t start = text.size();
            std::size_t value = va_arg(args, std::size_t);
            do {
                text += static_cast<char>('0' + value % 10);
                value /= 10;
            } while (value != 0);
            std::reverse(text.begin() + start, text.end());
            c += 2;
        } else if (c[1] == '%') {
            text += '%';
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

}  // namespace

namespace std {

void __throw_bad_alloc() {
    throw std::bad_alloc();
}

void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}

void __throw_length_error(const char* message) {
    throw tarvik::ApplicationError(message);
}

void __throw_logic_error(const char* message) {
    throw tarvik::ApplicationError(message);
}

void __throw_out_of_range_fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    throw tarvik::ApplicationError(std::move(text));
}

}  // namespace std
