#include "look/form/accelerator.h"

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

TEST(MarkedCharacter, IsWhatTheFirstSingleAmpersandMarks) {
    const struct {
        const char* caption;
        char marked;
    } cases[] = {
        {"&Run", 'R'},          {"R&un", 'u'},  {"Run", '\0'},     {"", '\0'},     {"&&Run", '\0'},
        {"Save && &Quit", 'Q'}, {"Run&", '\0'}, {"&Yes &No", 'Y'}, {"&Undo", 'U'}, {"Cancel", '\0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkedCharacter(c.caption), c.marked) << "'" << c.caption << "'";
}

// The main window's buttons as the keyboard searches them, with the captions they may hold.
std::vector<LetterKey> MainButtons(const std::string& run, const std::string& run2, const std::string& undo) {
    return {{""}, {""}, {run}, {run2}, {"just this one", 'J', true}, {undo, '\0', true}};
}
constexpr int kNone = -1, kRun = 2, kRun2 = 3, kJust = 4, kUndo = 5;

TEST(ButtonForLetter, AltReachesEveryButtonAndALetterAloneNoneThatIsAltOnly) {
    const struct {
        const char* what;
        std::vector<LetterKey> buttons;
        char key;
        bool alt;
        int reached;
    } cases[] = {
        {"Alt+R", MainButtons("&Run", "&Run", "&Undo"), 'R', true, kRun},
        {"r alone", MainButtons("&Run", "&Run", "&Undo"), 'r', false, kRun},
        // While a Run goes, BtnRun reads "Cancel": the letter reaches the hidden second button.
        {"Alt+R while a Run goes", MainButtons("Cancel", "&Run", "&Undo"), 'R', true, kRun2},
        {"r alone while a Run goes", MainButtons("Cancel", "&Run", "&Undo"), 'r', false, kRun2},
        {"Alt+R while both Run", MainButtons("Cancel", "Cancel", "&Undo"), 'R', true, kNone},
        {"Alt+U", MainButtons("&Run", "&Run", "&Undo"), 'U', true, kUndo},
        {"u alone, a stray key", MainButtons("&Run", "&Run", "&Undo"), 'u', false, kNone},
        {"U alone", MainButtons("&Run", "&Run", "&Undo"), 'U', false, kNone},
        {"Alt+U while the undo runs", MainButtons("&Run", "&Run", "Cancel"), 'U', true, kNone},
        {"Alt+J, the button's own letter", MainButtons("&Run", "&Run", "&Undo"), 'j', true, kJust},
        {"j alone", MainButtons("&Run", "&Run", "&Undo"), 'j', false, kNone},
        {"Alt+T, a letter of the caption it does not mark", MainButtons("&Run", "&Run", "&Undo"), 'T', true, kNone},
        {"Alt and no key", MainButtons("&Run", "&Run", "&Undo"), '\0', true, kNone},
        // An Alt-only button does not hide a later one with the same letter from a letter alone.
        {"u alone past an Alt-only button", {{"&Undo", '\0', true}, {"&Up"}}, 'u', false, 1},
        {"Alt+U, the first of the two", {{"&Undo", '\0', true}, {"&Up"}}, 'u', true, 0},
        {"own letter before the caption's marker", {{"&Run", 'J', true}}, 'R', true, kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonForLetter(c.buttons, c.key, c.alt), c.reached) << c.what;
}

TEST(AltShortcutText, NamesTheLetterAButtonIsReachedByWithAlt) {
    const struct {
        LetterKey button;
        const char* text;
    } cases[] = {
        {{"&Run"}, "Alt+R"},
        {{"Run"}, ""},  // no marker
        {{"&Undo", '\0', true}, "Alt+U"},
        {{"Cancel", '\0', true}, ""},
        {{"just this one", 'J', true}, "Alt+J"},
        {{"", 'j', true}, "Alt+J"},
        {{"r&un"}, "Alt+U"},
        {{"Option &1"}, "Alt+1"},
        {{"Save && &Quit"}, "Alt+Q"},
        {{"&&Run"}, ""},
        {{"A & B"}, ""},          // a blank is no shortcut to name
        {{"&\xC3\xA4pfel"}, ""},  // nor a byte of a UTF-8 character
        {{"Run&"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AltShortcutText(c.button), c.text)
            << "'" << c.button.caption << "' own '" << c.button.ownLetter << "'";
}

}  // namespace
}  // namespace tarvik
