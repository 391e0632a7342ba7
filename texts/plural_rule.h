#pragma once
// Which form of a counted text a count takes, by the language's rule. The forms are the slots of a
// counted text's group, in this order.

#include <cstdint>

namespace tarvik {

enum class PluralForm : uint8_t { kOne, kFew, kMany, kOther };

enum class PluralRule : uint8_t {
    kOneOther,      // English, German, Spanish, Italian: one for 1, other for the rest
    kZeroOneOther,  // French, Portuguese (Brazil): one for 0 and 1
    kPolish,        // one for 1; few for 2-4, 22-24, ... but not 12-14; many for the rest
    kRussian,       // one for 1, 21, 31, ... but not 11; few as Polish; many for the rest
    kOther,         // Chinese, Japanese: one form for every count
};

PluralForm PluralFormOf(PluralRule rule, uint64_t count);

}  // namespace tarvik
