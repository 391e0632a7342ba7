// The lookup over tables compiled from the fixtures (tests/native/texts/fixtures): en.txt, a German that
// lacks "status.indented" and a Polish with one, few and many.

#include <gtest/gtest.h>

#include <string>

#include "texts/texts.h"

namespace tarvik {
namespace {

// The chosen language outlives a test, so each test here must put English back. The destructor
// does it even when a failed ASSERT has left the test body early.
struct English : testing::Test {
    ~English() override { SetLanguage("en"); }
};

TEST_F(English, ATextALanguageLacksIsItsEnglishOne) {
    SetLanguage("de");
    ASSERT_STREQ(LanguageTag(), "de");
    EXPECT_EQ(FormatText(TextId::kGreeting, {{"name", "Ada"}}), "Hallo, Ada!");
    // The fallback works text by text: the greeting above is German while this one is English.
    EXPECT_STREQ(Text(TextId::kStatusIndented), "  Two blanks first");
}

TEST_F(English, EachLanguageCountsWithItsOwnRule) {
    struct Case {
        const char* tag;
        // Polish takes "wpisy" for a last digit of 2 to 4, as in 22 and 1004, but not for 12 or
        // 112. 21 takes "wpisów", since the singular is for 1 alone.
        uint64_t count;
        const char* text;
    } const cases[] = {
        {"en", 0, "0 entries"},  {"en", 1, "1 entry"},      {"en", 2, "2 entries"},     {"de", 1, "1 Eintrag"},
        {"de", 5, "5 Einträge"}, {"pl", 1, "1 wpis"},       {"pl", 2, "2 wpisy"},       {"pl", 4, "4 wpisy"},
        {"pl", 5, "5 wpisów"},   {"pl", 12, "12 wpisów"},   {"pl", 22, "22 wpisy"},     {"pl", 21, "21 wpisów"},
        {"pl", 0, "0 wpisów"},   {"pl", 112, "112 wpisów"}, {"pl", 1004, "1004 wpisy"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.tag);
        EXPECT_EQ(CountedText(TextId::kCounted, c.count), c.text) << c.tag << " " << c.count;
    }
}

TEST_F(English, AnUnknownLanguageIsEnglish) {
    // German is set first so that the unknown tag has to change something: keeping the previous
    // language would fail here.
    SetLanguage("de");
    SetLanguage("sw");
    EXPECT_STREQ(LanguageTag(), "en");
    ChooseLanguage({"pl-PL", "de-DE"});
    EXPECT_STREQ(LanguageTag(), "pl");
    ChooseLanguage({"sw-KE"});
    EXPECT_STREQ(LanguageTag(), "en");
}

}  // namespace
}  // namespace tarvik
