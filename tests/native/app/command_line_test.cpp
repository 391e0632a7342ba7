/*
 * Pins how the first argument after the program name is read from a raw command line. One test
 * runs a table of lines and names the case in a failure. By these cases, blanks and control
 * characters separate outside quotes, quotes are dropped and switch that state, and a backslash is
 * an ordinary character.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

struct LineCase {
    const char* what;
    std::string line;
    std::string expected;
};

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

// The program name is read by the same rules as an argument, so an unquoted blank ends it:
// C:\Program Files\T.exe x has Files\T.exe as its first argument.
std::vector<LineCase> LineCases() {
    const std::string a4096 = Repeat('A', 4096);
    const std::string p4096 = Repeat('P', 4096);
    // The last two cases trace the limit inside quotes. After 4096 characters the name ends and
    // reading starts again outside quotes. In the first, the blank is skipped, tail is taken, and
    // the next quote opens a run that keeps the blank before x, which gives "tail x". In the
    // second, the quote comes at once and opens the run, so the result starts with a blank.
    return {
        {"empty line", "", ""},
        {"no argument", "prog.exe", ""},
        {"only blanks after the name", "prog.exe  \t ", ""},
        {"quoted path with a blank", R"(prog "C:\My Folder")", R"(C:\My Folder)"},
        {"unquoted path with a blank", R"(prog C:\My Folder)", R"(C:\My)"},
        {"quoted drive root", R"(prog "Z:\")", R"(Z:\)"},
        {"backslash does not escape a quote", R"(prog "a\" b")", R"(a\)"},
        {"empty pair skipped", R"(prog "" "C:\x y")", R"(C:\x y)"},
        {"two empty pairs in a row", R"(prog """" C:\x)", R"(C:\x)"},
        {"empty pair glued to a word", R"(prog ""abc)", "abc"},
        {"empty pair as the only argument", R"(prog "")", ""},
        {"further arguments ignored", "prog first second third", "first"},
        {"quotes in the middle of a word", R"(prog ab"c d"e)", "abc de"},
        {"unterminated quote runs to the end", "prog \"C:\\My Folder\tx", "C:\\My Folder\tx"},
        {"tab as separator", "prog\tC:\\x\tnext", "C:\\x"},
        {"control characters as separators",
         "prog\x01\x1f"
         "arg\x02more",
         "arg"},
        {"DEL is an ordinary character", "prog arg\x7f", "arg\x7f"},
        {"bytes above 0x7f are ordinary", "prog \xC3\x84rger\xA0x y", "\xC3\x84rger\xA0x"},
        {"program name quoted with blanks", R"("C:\Program Files\T\T.exe" "D:\x")", R"(D:\x)"},
        {"program name only, quoted", R"("C:\Program Files\T\T.exe")", ""},
        {"unquoted program name with a blank", R"(C:\Program Files\T.exe x)", R"(Files\T.exe)"},
        {"a closing quote does not end the name", R"("prog"arg second)", "second"},
        {"blanks before the program name", "   prog x", "x"},
        // The limit: 4096 characters are taken, and the rest of a longer argument is the next one.
        {"argument of exactly 4096", "prog " + a4096 + " next", a4096},
        {"argument of 4097 is cut", "prog " + a4096 + "B next", a4096},
        {"quotes do not count toward the limit", "prog \"" + a4096 + "\" next", a4096},
        {"program name of exactly 4096", p4096 + " x", "x"},
        {"tail of a 4097 program name is argument 1", p4096 + "Q x", "Q"},
        {"tail of an over-long quoted name starts outside quotes", "\"" + p4096 + " tail\" x", "tail x"},
        {"a closing quote right after the limit opens the next run", "\"" + p4096 + "\" x", " x"},
    };
}

TEST(CommandLineArgument1, FollowsTheReadingRules) {
    for (const LineCase& c : LineCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommandLineArgument1(c.line.c_str()), c.expected);
    }
}

TEST(CommandLineArgument1, NullLineGivesEmptyText) {
    EXPECT_EQ(CommandLineArgument1(nullptr), "");
}

}  // namespace
}  // namespace tarvik
