#include "texts/language_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

const char* const kOurs[] = {"en", "de", "es", "fr", "it", "ja", "pl", "pt-BR", "ru", "zh-CN"};

struct MatchCase {
    std::vector<std::string> preferred;
    const char* expected;  // nullptr: none, so English
};

TEST(MatchLanguage, ExactThenSamePrimaryLanguageForEachPreferredInTurn) {
    const MatchCase cases[] = {
        {{"de-DE"}, "de"},
        {{"de-AT"}, "de"},
        {{"de"}, "de"},
        {{"pt-BR"}, "pt-BR"},
        {{"pt-PT"}, "pt-BR"},
        {{"PT_pt"}, "pt-BR"},
        {{"zh-CN"}, "zh-CN"},
        {{"zh-SG"}, "zh-CN"},
        {{"zh-Hans-HK"}, "zh-CN"},
        // Traditional Chinese is another written language: English, or the next preferred one.
        {{"zh-TW"}, nullptr},
        {{"zh-HK", "ja-JP"}, "ja"},
        {{"zh-Hant"}, nullptr},
        {{"ja-JP"}, "ja"},
        {{"en-US"}, "en"},
        {{"en-GB", "de-DE"}, "en"},
        // The first preferred language that matches at all wins, even by its primary language only.
        {{"pt-PT", "en-US"}, "pt-BR"},
        {{"sw-KE", "fr-CA", "de-DE"}, "fr"},
        {{"sw-KE"}, nullptr},
        {{"", "it-CH"}, "it"},
        {{}, nullptr},
        // A primary language is the whole first subtag, not its first letters.
        {{"d"}, nullptr},
        {{"rue"}, nullptr},
    };
    for (const MatchCase& c : cases) {
        const int index = MatchLanguage(c.preferred, kOurs);
        std::string preferred;
        for (const std::string& tag : c.preferred)
            preferred += tag + " ";
        EXPECT_EQ(index < 0 ? std::string() : std::string(kOurs[index]),
                  c.expected ? std::string(c.expected) : std::string())
            << preferred;
    }
}

TEST(MatchLanguage, AnExactMatchGoesBeforeTheSamePrimaryLanguage) {
    const char* const both[] = {"pt-BR", "pt-PT"};
    EXPECT_EQ(MatchLanguage({"pt-PT"}, both), 1);
    EXPECT_EQ(MatchLanguage({"pt-AO"}, both), 0);
}

}  // namespace
}  // namespace tarvik
