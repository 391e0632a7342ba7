/*
 * Pins the exact texts of the About window: memory sizes in kilobytes, the mail link, the contact
 * line with its hint, and the description. The sizes run as a table through one parameterized
 * test, and the others are compared with literals, so a changed blank or line break fails here.
 */
#include "about/about_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarvik::about {
namespace {

struct MemoryCase {
    std::uint64_t bytes;
    const char* expected;
};

class MemoryTextTest : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryTextTest, ShowsWholeKilobytes) {
    EXPECT_EQ(MemoryText(GetParam().bytes), GetParam().expected);
}

// The sizes are divided by 1024 and rounded down. UINT64_MAX is 2^64 - 1 and gives 2^54 - 1;
// rounding that first added to the byte count would overflow on it.
INSTANTIATE_TEST_SUITE_P(Sizes,
                         MemoryTextTest,
                         testing::Values(MemoryCase{268435456, "262144 KB"},         // 256 MiB
                                         MemoryCase{268435456 + 1023, "262144 KB"},  // a part of a kilobyte is dropped
                                         MemoryCase{1023, "0 KB"},  // ... also when nothing else is left
                                         MemoryCase{0, "0 KB"},
                                         MemoryCase{1024, "1 KB"},
                                         // The old 32-bit reading stopped at 4194303 KB; ours goes on past 4 GiB.
                                         MemoryCase{4294967295u, "4194303 KB"},
                                         MemoryCase{4294967296u, "4194304 KB"},
                                         MemoryCase{17179869184u + 1023, "16777216 KB"},  // 16 GiB
                                         MemoryCase{UINT64_MAX, "18014398509481983 KB"}));

TEST(MailToUrlTest, KeepsTheBlankAfterTheSchemeAndAddsTheSubject) {
    EXPECT_EQ(MailToUrl(kContactAddress), "mailto: tarvik@tarvik.example?subject=TarvikAttributes");
    // A second address shows that the scheme, the blank and the subject do not depend on the
    // contact address.
    EXPECT_EQ(MailToUrl("someone@else.example"), "mailto: someone@else.example?subject=TarvikAttributes");
}

TEST(ContactTextTest, NamesThePersonThenTheAddressInBrackets) {
    EXPECT_EQ(ContactText(), "Tarvik Developer (tarvik@tarvik.example)");
    EXPECT_EQ(ContactHint(), "MailTo:\r\nTarvik Developer (tarvik@tarvik.example)");
}

TEST(DescriptionTest, HasSevenLinesTheLastTwoEmpty) {
    // The adjoining literals make one string with six line breaks. The sixth ends an empty line,
    // and the seventh line is the nothing after it. The blanks before the line breaks are compared
    // too.
    EXPECT_EQ(Description(),
              "TarvikAttributes sets attributes for chosen directory \r\n"
              "and all its files and subdirectorys. It is useful when \r\n"
              "copying folders from CD-ROM. After installation you \r\n"
              "can right click a directory and chose TarvikAttributes \r\n"
              "or run the program from its program gruppe.\r\n"
              "\r\n");
}

}  // namespace
}  // namespace tarvik::about
