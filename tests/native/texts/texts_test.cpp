// The program's own texts and the rules that fill them in.

#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "texts/plural_rule.h"

namespace tarvik {
namespace {

// Reads the language without setting one first, so it holds only while no earlier test in the same
// process leaves another language chosen.
TEST(Texts, EnglishIsTheDefaultAndKeepsItsBlanks) {
    EXPECT_STREQ(LanguageTag(), "en");
    EXPECT_STREQ(LanguageTags()[0], "en");
    EXPECT_STREQ(Text(TextId::kStatusDone), "  Attributes operation is done.");
    // The "&" marks the letter after it as the button's Alt key, so the lookup must hand it over
    // untouched.
    EXPECT_STREQ(Text(TextId::kMainRunCaption), "&Run");
    EXPECT_STREQ(Text(TextId::kUndoAttributeSeparator), ", ");
    EXPECT_EQ(FormatText(TextId::kFailureJournal, {{"error", "Disk full."}}),
              "The undo journal could not be written: Disk full.\nThe command stopped there and changed nothing "
              "more; Undo takes back what it changed before.");
}

TEST(Texts, PlaceholdersAreFilledInOnePass) {
    // A path with braces in it, even one that looks like a placeholder, goes in as it is.
    EXPECT_EQ(FormatText(TextId::kStatusPathNotFound, {{"path", "C:\\{count}\\{x"}}),
              "  Path not found: C:\\{count}\\{x");
    // {a} becomes 1, and {b} becomes the characters "{a}", which are not looked at again. {c} has
    // no value and the last brace is never closed, so both stay as written.
    EXPECT_EQ(FillPlaceholders("{a}{b} {c} {", {{"a", "1"}, {"b", "{a}"}}), "1{a} {c} {");
    // The count fills the text's own {count} without being listed among the values, while the
    // "{count}" that comes in through "already" stays as it is.
    EXPECT_EQ(CountedText(TextId::kUndoPutBack, 2, {{"already", " {count}"}}), "2 entries are as before it {count}.");
}

TEST(Texts, CountedTextsTakeTheEnglishForms) {
    EXPECT_EQ(CountedText(TextId::kStatusNotChanged, 1), "  Done: 1 entry was not changed.");
    // Zero takes the plural in English; only 1 takes the singular.
    EXPECT_EQ(CountedText(TextId::kStatusNotChanged, 0), "  Done: 0 entries were not changed.");
    // The inner text is counted by itself, with 1, and then goes in as an ordinary value, so one
    // sentence can hold a plural and a singular. It brings its own leading blank.
    EXPECT_EQ(CountedText(TextId::kUndoPutBack, 2, {{"already", CountedText(TextId::kUndoAlready, 1)}}),
              "2 entries are as before it (1 of them was so already).");
}

// The Polish and Russian rules part at 21: Russian goes by the last digit and answers kOne, Polish
// keeps kOne for exactly 1 and answers kMany. Numbers ending in 11 to 14 are exceptions to the
// last digit, so 12 is kMany in Polish although 22 is kFew, and 111 is kMany in Russian although
// 21 is kOne.
TEST(PluralRule, EachRuleChoosesItsForms) {
    using enum PluralForm;
    struct Case {
        PluralRule rule;
        uint64_t count;
        PluralForm form;
    } const cases[] = {
        {PluralRule::kOneOther, 0, kOther},     {PluralRule::kOneOther, 1, kOne},
        {PluralRule::kOneOther, 2, kOther},     {PluralRule::kOneOther, 21, kOther},
        {PluralRule::kZeroOneOther, 0, kOne},   {PluralRule::kZeroOneOther, 1, kOne},
        {PluralRule::kZeroOneOther, 2, kOther}, {PluralRule::kPolish, 1, kOne},
        {PluralRule::kPolish, 2, kFew},         {PluralRule::kPolish, 4, kFew},
        {PluralRule::kPolish, 5, kMany},        {PluralRule::kPolish, 11, kMany},
        {PluralRule::kPolish, 12, kMany},       {PluralRule::kPolish, 14, kMany},
        {PluralRule::kPolish, 21, kMany},       {PluralRule::kPolish, 22, kFew},
        {PluralRule::kPolish, 0, kMany},        {PluralRule::kPolish, 101, kMany},
        {PluralRule::kRussian, 1, kOne},        {PluralRule::kRussian, 11, kMany},
        {PluralRule::kRussian, 21, kOne},       {PluralRule::kRussian, 111, kMany},
        {PluralRule::kRussian, 2, kFew},        {PluralRule::kRussian, 13, kMany},
        {PluralRule::kRussian, 23, kFew},       {PluralRule::kRussian, 0, kMany},
        {PluralRule::kRussian, 5, kMany},       {PluralRule::kOther, 1, kOther},
        {PluralRule::kOther, 0, kOther},
    };
    // The cast is there for the failure message: a scoped enum has no stream output of its own, so
    // the rule is shown by its number.
    for (const Case& c : cases)
        EXPECT_EQ(PluralFormOf(c.rule, c.count), c.form) << static_cast<int>(c.rule) << " " << c.count;
}

}  // namespace
}  // namespace tarvik
