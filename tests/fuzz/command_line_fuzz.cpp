// Any bytes as a command line: the reader must stay inside the line and keep its promises.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/command_line.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// `part` can be had from `whole` by leaving bytes out.
bool IsSubsequence(const std::string& part, const std::string& whole) {
    std::size_t i = 0;
    for (std::size_t j = 0; i < part.size() && j < whole.size(); ++j) {
        if (part[i] == whole[j]) {
            ++i;
        }
    }
    return i == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The system's line ends at its NUL; bytes after an embedded NUL are never part of it.
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, std::strlen(line.c_str()));

    const std::string argument = tarvik::CommandLineArgument1(line.c_str());

    Check(argument.size() <= tarvik::kMaxArgumentLength, "longer than the limit");
    Check(argument.find('\0') == std::string::npos, "holds a NUL");
    Check(argument.find('"') == std::string::npos, "holds a quote");
    Check(IsSubsequence(argument, line), "not taken from the line in order");
    if (line.find('"') == std::string::npos) {
        // Without quotes a blank or control character always ends an argument.
        for (const char c : argument) {
            Check(static_cast<unsigned char>(c) > 0x20, "unquoted argument holds a separator");
        }
        Check(line.find(argument) != std::string::npos, "unquoted argument is not a piece of the line");
    }
    return 0;
}
