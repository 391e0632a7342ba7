#pragma once
// Argument 1 of the program, read from the whole command line as the system hands it over
// (GetCommandLineA) rather than from a pre-split argument vector.

#include <cstddef>
#include <string>

namespace tarvik {

// The longest argument taken in one piece. Collecting stops once this many characters are held;
// whatever of the argument is left over is read as the next argument.
constexpr std::size_t kMaxArgumentLength = 4096;

// Reads the program's name and then argument 1, each by these rules:
// 1. skip characters 0x01 to 0x20;
// 2. skip an empty quoted pair ("") and go back to 1;
// 3. collect until a character 0x00 to 0x20 is met outside quotes. A quote opens a run that ends at
//    the next quote or at the end of the line; the quotes are dropped, blanks inside are kept, and a
//    backslash is an ordinary character;
// 4. stop as soon as kMaxArgumentLength characters are held, without looking at the next character
//    (even a closing quote): the reading of the next argument starts right there, outside quotes.
// Bytes from 0x80 up are ordinary characters. A null line, or one with nothing after the program's
// name, gives the empty text.
std::string CommandLineArgument1(const char* commandLine);

}  // namespace tarvik
