#include "look/accelerator.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

struct AcceleratorCase {
    const char* caption;
    char key;
    bool marks;
};

TEST(MarksAccelerator, TheFirstSingleAmpersandMarksTheNextCharacter) {
    const AcceleratorCase cases[] = {
        {"&Run", 'R', true},
        {"&Run", 'r', true},  // the key in either case
        {"&run", 'R', true},  // the caption in either case
        {"&Run", 'U', false},
        {"R&un", 'U', true},
        {"R&un", 'R', false},  // the first letter is not marked
        {"Run", 'R', false},   // no marker
        {"", 'R', false},
        {"&&Run", 'R', false},  // "&&" is a literal ampersand
        {"&&Run", '&', false},
        {"Save && &Quit", 'Q', true},
        {"Save && &Quit", 'S', false},
        {"&&&Archive", 'A', true},  // a literal ampersand, then the marker
        {"Run&", 'R', false},       // a marker at the end marks nothing
        {"Run&", '\0', false},
        {"Run&&", 'R', false},
        {"&", '\0', false},
        {"&Yes &No", 'Y', true},
        {"&Yes &No", 'N', false},  // only the first marker counts
        {"Option &1", '1', true},
        {"Option &1", '2', false},
        {"&9 lives", '9', true},
        {"A & B", ' ', true},  // a blank after "&" is what it marks
        {"A & B", 'B', false},
    };
    for (const AcceleratorCase& c : cases)
        EXPECT_EQ(MarksAccelerator(c.caption, c.key), c.marks) << "'" << c.caption << "' and '" << c.key << "'";
}

TEST(MarksAccelerator, OnlyAsciiLettersFoldCase) {
    // "&ä" (UTF-8 C3 A4): a byte above ASCII is compared as it is, never folded onto a letter.
    EXPECT_TRUE(MarksAccelerator("&\xC3\xA4pfel", '\xC3'));
    EXPECT_FALSE(MarksAccelerator("&\xC3\xA4pfel", '\xA4'));
    EXPECT_FALSE(MarksAccelerator("&\xC3\xA4pfel", 'C'));
    EXPECT_FALSE(MarksAccelerator("&[x]", '{'));  // '[' and '{' are not one letter in two cases
}

}  // namespace
}  // namespace tarvik
