// The undo journal's lines: what they say, that each one read back gives what was written, and that a
// line damaged anywhere or cut anywhere is never taken for a sound one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/journal/format.h"

namespace tarvik {
namespace {

using Kind = JournalLine::Kind;

// The first line of the first format, which this version still reads.
// The first line of an earlier format's journal.
std::string EarlierFormatHeader(int version) {
    // The check covers the text before the last tab, not the tab itself, and is written as eight
    // lowercase hex digits; the ninth byte of the buffer holds the terminator.
    const std::string content = "TarvikAttributes undo journal " + std::to_string(version);
    char crc[9];
    snprintf(crc, sizeof crc, "%08x", Crc32(content));
    return content + "\t" + std::string(crc) + "\n";
}
std::string FirstFormatHeader() {
    return EarlierFormatHeader(1);
}

// ParseJournalLine takes a line without its newline. The line must not be empty, as its last byte
// is dropped unseen.
std::string WithoutEnd(const std::string& line) {
    return line.substr(0, line.size() - 1);
}

// "123456789" is the customary check input for CRC-32. Journals already written rely on these
// values, so another polynomial or starting value would make their lines read as damaged.
TEST(JournalFormat, Crc32IsTheUsualOne) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// The percent sign, the control characters below 0x20 and 0x7F are escaped, with uppercase digits.
// Backslashes and the bytes of UTF-8 letters stay as they are, so paths remain readable.
TEST(JournalFormat, TextsAreEscapedSoThatNoneBreaksALineOrAField) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The text with a zero byte is built with its length of 7, since a plain literal would end at
    // "nul".
    const Case cases[] = {
        {R"(C:\Data\a.txt)", R"(C:\Data\a.txt)"},
        {"100%", "100%25"},
        {"a\tb\nc\rd", "a%09b%0Ac%0Dd"},
        {std::string("nul\0end", 7), "nul%00end"},
        {"\x1f\x7f", "%1F%7F"},
        {"\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xe6\x97\xa5",
         "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xe6\x97\xa5"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapeJournalText(c.text), c.escaped);
        std::string back;
        ASSERT_TRUE(UnescapeJournalText(c.escaped, &back));
        EXPECT_EQ(back, c.text);
    }
}

// Each text has one escaped form only. "%0a" fails for its lowercase digit, "%41" because "A"
// needs no escape, and a raw tab or newline because escaping would have replaced it.
TEST(JournalFormat, OnlyWhatEscapingMakesIsUnescaped) {
    const char* const refused[] = {"%", "%2", "a%G1", "%0a", "%41", "tab\there", "line\nend", "%%25"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        std::string out;
        EXPECT_FALSE(UnescapeJournalText(text, &out));
    }
}

TEST(JournalFormat, EachLineReadsBackAsWritten) {
    // Holds a tab, a percent sign and a newline, the characters that would break a field, an
    // escape or a line if written raw.
    const std::string odd = "C:\\Odd\t%name\nhere";
    struct Case {
        std::string line;
        Kind kind;
        int version;
        JournalCommand command;
        std::string time;
        std::string path;
        uint32_t oldValue;
        uint32_t newValue;
    };
    const auto run = JournalCommand::kRun;
    const auto one = JournalCommand::kJustThisOne;
    // Fields that a kind of line doesn't carry are expected at their defaults: version 0, the run
    // command, empty texts and zero values. Headers of all three versions must be read.
    const Case cases[] = {
        {JournalHeaderLine(), Kind::kHeader, 3, run, "", "", 0, 0},
        {EarlierFormatHeader(2), Kind::kHeader, 2, run, "", "", 0, 0},
        {FirstFormatHeader(), Kind::kHeader, 1, run, "", "", 0, 0},
        {JournalRootLine(R"(C:\Users\me\Data)"), Kind::kRoot, 0, run, "", R"(C:\Users\me\Data)", 0, 0},
        {JournalRootLine(odd), Kind::kRoot, 0, run, "", odd, 0, 0},
        {JournalCommandLine(run, "2024-05-01 14:03:59", R"(C:\Data\)"), Kind::kCommand, 0, run, "2024-05-01 14:03:59",
         R"(C:\Data\)", 0, 0},
        {JournalCommandLine(one, "t", odd), Kind::kCommand, 0, one, "t", odd, 0, 0},
        {JournalEntryLine(0x20, 0xA1, R"(C:\Data\a.txt)"), Kind::kEntry, 0, run, "", R"(C:\Data\a.txt)", 0x20, 0xA1},
        {JournalEntryLine(0xFFFFFFFF, 0, odd), Kind::kEntry, 0, run, "", odd, 0xFFFFFFFF, 0},
        {JournalUndoneLine("2024-05-01 15:00:00"), Kind::kUndone, 0, run, "2024-05-01 15:00:00", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Must hold before WithoutEnd, which would otherwise cut a byte of the check.
        ASSERT_EQ(c.line.back(), '\n');
        EXPECT_EQ(c.line.find('\n'), c.line.size() - 1) << "one line only";
        const JournalLine parsed = ParseJournalLine(WithoutEnd(c.line));
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.version, c.version);
        EXPECT_EQ(parsed.command, c.command);
        EXPECT_EQ(parsed.time, c.time);
        EXPECT_EQ(parsed.path, c.path);
        EXPECT_EQ(parsed.oldValue, c.oldValue);
        EXPECT_EQ(parsed.newValue, c.newValue);
    }
}

// The expected lines are spelled out here, because a layout changed alike in writer and parser
// would still pass the test that reads lines back.
TEST(JournalFormat, LinesAreThePlainTextAPersonReads) {
    const auto check = [](const std::string& content) { return Crc32(content); };
    char crc[9];
    snprintf(crc, sizeof crc, "%08x", check("00000020\t000000a1\tC:\\Data\\a.txt"));
    // Two values of 8 digits, a check of 8, three tabs and the newline make 28 bytes around the
    // path. The size test below uses paths that need no escaping, as an escaped character takes
    // three bytes.
    EXPECT_EQ(JournalEntryLine(0x20, 0xA1, R"(C:\Data\a.txt)"),
              "00000020\t000000a1\tC:\\Data\\a.txt\t" + std::string(crc) + "\n");
    snprintf(crc, sizeof crc, "%08x", check("TarvikAttributes undo journal 3"));
    EXPECT_EQ(JournalHeaderLine(), "TarvikAttributes undo journal 3\t" + std::string(crc) + "\n");
    snprintf(crc, sizeof crc, "%08x", check("from\tC:\\Users\\me\\Data"));
    EXPECT_EQ(JournalRootLine(R"(C:\Users\me\Data)"), "from\tC:\\Users\\me\\Data\t" + std::string(crc) + "\n");
    snprintf(crc, sizeof crc, "%08x", check("run\t2024-05-01 14:03:59\tC:\\Data"));
    EXPECT_EQ(JournalCommandLine(JournalCommand::kRun, "2024-05-01 14:03:59", R"(C:\Data)"),
              "run\t2024-05-01 14:03:59\tC:\\Data\t" + std::string(crc) + "\n");
    // What the README states: a fixed part and the path.
    for (const std::string path : {"C:\\a", "C:\\Data\\a much longer name.txt"})
        EXPECT_EQ(JournalEntryLine(1, 2, path).size(), kJournalEntryFixedBytes + path.size());
}

// Every byte of every kind of line changed in every bit, and every line cut short anywhere, is refused.
TEST(JournalFormat, ADamagedOrCutLineIsNeverTakenForASoundOne) {
    const std::string lines[] = {
        JournalHeaderLine(),
        JournalCommandLine(JournalCommand::kRun, "2024-05-01 14:03:59", R"(C:\Data)"),
        JournalEntryLine(0x20, 0xA1, R"(C:\Data\a.txt)"),
        JournalUndoneLine("2024-05-01 15:00:00"),
        JournalRootLine(R"(C:\Data)"),
        FirstFormatHeader(),
    };
    for (const std::string& line : lines) {
        const std::string sound = WithoutEnd(line);
        SCOPED_TRACE(sound);
        for (size_t at = 0; at < sound.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string damaged = sound;
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
                // In the current header, flipping bit 2 of the version digit "3" (0x33) gives "7"
                // (0x37), which reads as newer; bit 0 gives "2", whose check no longer fits. A
                // flip of bit 5 in a check digit "a" gives "A", so the check has to be refused in
                // uppercase.
                const Kind kind = ParseJournalLine(damaged).kind;
                // A header whose version digit changed upwards reads as a later version's, which is
                // then not read at all: as safe as refused.
                if (kind != Kind::kBad) {
                    EXPECT_EQ(kind, Kind::kNewer) << "byte " << at << " bit " << bit;
                }
            }
        }
        // Starts at length 0, so an empty line is refused too. A header cut right after its
        // version digit is also bad, since a known version needs its check.
        for (size_t length = 0; length < sound.size(); ++length)
            EXPECT_EQ(ParseJournalLine(sound.substr(0, length)).kind, Kind::kBad) << "cut at " << length;
        // A parser that stopped at a zero byte would take this line for the sound one.
        EXPECT_EQ(ParseJournalLine(sound + std::string(1, '\0')).kind, Kind::kBad);
    }
}

// For a version above 3 the number alone decides and the rest of the line isn't checked, as its
// layout can't be known. Versions 1 to 3 need a correct check, and a bad line reports version 0.
TEST(JournalFormat, ALaterVersionIsRecognisedWhateverItsLinesLookLike) {
    struct Case {
        const char* line;
        Kind kind;
        int version;
    };
    // A leading zero is refused, so "02" is not read as version 2, and the words before the number
    // must match in case.
    const Case cases[] = {
        {"TarvikAttributes undo journal 4", Kind::kNewer, 4},
        {"TarvikAttributes undo journal 4\tanything at all", Kind::kNewer, 4},
        {"TarvikAttributes undo journal 17 with more words", Kind::kNewer, 17},
        {"TarvikAttributes undo journal 3", Kind::kBad, 0},            // this version's, without its check
        {"TarvikAttributes undo journal 2\t00000000", Kind::kBad, 0},  // the second one's, with a wrong check
        {"TarvikAttributes undo journal 1\t00000000", Kind::kBad, 0},  // the first one's, with a wrong check
        {"TarvikAttributes undo journal 0\t00000000", Kind::kBad, 0},
        {"TarvikAttributes undo journal 02", Kind::kBad, 0},
        {"TarvikAttributes undo journal ", Kind::kBad, 0},
        {"TarvikAttributes undo journal", Kind::kBad, 0},
        {"tarvikattributes undo journal 2", Kind::kBad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const JournalLine parsed = ParseJournalLine(c.line);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.version, c.version);
    }
}

// The shape is 8 digits, "T", 6 digits, a full stop, 3 digits, "Z-", 2 digits and a lowercase
// ".txt", 27 characters in all. The fixed width is what lets names be compared as plain text.
TEST(JournalFormat, JournalNamesHaveOneShape) {
    struct Case {
        const char* name;
        bool journal;
    };
    const Case cases[] = {
        {"20240501T120359.123Z-00.txt", true},
        {"20240501T120359.123Z-99.txt", true},
        {"20240501T120359.123Z-00.TXT", false},
        {"20240501T120359.123Z-0.txt", false},
        {"20240501 120359.123Z-00.txt", false},
        {"2024050aT120359.123Z-00.txt", false},
        {"notes.txt", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsJournalName(c.name), c.journal) << c.name;
}

TEST(JournalFormat, ANewNameSortsAfterEveryOther) {
    struct Case {
        const char* stamp;
        const char* newest;
        const char* name;
    };
    // A stamp later than the newest name's is used with counter 00; otherwise the newest stamp is
    // kept and its counter goes up by one. A newest name that is no journal's is ignored.
    const Case cases[] = {
        {"20240501T120359.123Z", "", "20240501T120359.123Z-00.txt"},
        {"20240501T120359.124Z", "20240501T120359.123Z-00.txt", "20240501T120359.124Z-00.txt"},
        // The same millisecond, and a clock put back.
        {"20240501T120359.123Z", "20240501T120359.123Z-00.txt", "20240501T120359.123Z-01.txt"},
        {"20240101T000000.000Z", "20240501T120359.123Z-07.txt", "20240501T120359.123Z-08.txt"},
        {"20240101T000000.000Z", "not a journal", "20240101T000000.000Z-00.txt"},
        // A hundred journals within the newest's millisecond, or since the clock went back: the name
        // counts on in the stamp's digits, carrying as a number, never back before the newest.
        {"20240101T000000.000Z", "20240501T120359.123Z-99.txt", "20240501T120359.124Z-00.txt"},
        {"20240501T120359.123Z", "20240501T120359.123Z-99.txt", "20240501T120359.124Z-00.txt"},
        {"20240101T000000.000Z", "20240501T120359.999Z-99.txt", "20240501T120360.000Z-00.txt"},
        {"20240101T000000.000Z", "20241231T235999.999Z-99.txt", "20241231T236000.000Z-00.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp + std::string(" after ") + c.newest);
        const std::string name = NextJournalName(c.stamp, c.newest);
        EXPECT_EQ(name, c.name);
        // The carry can give 60 seconds, as 120359.999 becomes 120360.000, so IsJournalName must
        // accept digits that are no real time of day.
        EXPECT_TRUE(IsJournalName(name));
        // "not a journal" sorts after any name that starts with a digit, so the comparison would
        // fail there without this condition.
        if (IsJournalName(c.newest)) {
            EXPECT_GT(name, std::string(c.newest));
        }
    }
}

}  // namespace
}  // namespace tarvik
