#include "app/command_line.h"

namespace tarvik {
namespace {

// Compared as unsigned bytes: UTF-8 lead and trail bytes would otherwise count as control characters.
bool IsBlankOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x01 && byte <= 0x20;
}

// Reads one argument from `p` into `argument` and returns where reading stopped.
const char* ReadArgument(const char* p, std::string* argument) {
    for (;;) {
        while (IsBlankOrControl(*p)) {
            ++p;
        }
        if (p[0] == '"' && p[1] == '"') {
            p += 2;
            continue;
        }
        break;
    }

    argument->clear();
    bool quoted = false;
    while (argument->size() < kMaxArgumentLength) {
        const char c = *p;
        if (c == '\0' || (!quoted && IsBlankOrControl(c))) {
            break;
        }
        ++p;
        if (c == '"') {
            quoted = !quoted;
        } else {
            argument->push_back(c);
        }
    }
    return p;
}

}  // namespace

std::string CommandLineArgument1(const char* commandLine) {
    std::string argument;
    if (commandLine == nullptr) {
        return argument;
    }
    const char* rest = ReadArgument(commandLine, &argument);
    ReadArgument(rest, &argument);
    return argument;
}

}  // namespace tarvik
