/*
 * Maps a count to a plural form by remainders of 10 and 100; CountedText adds the form's value to
 * a slot number.
 */
#include "texts/plural_rule.h"

namespace tarvik {

namespace {
// 2-4, 22-24, 32-34, ...: not 12-14.
bool SlavicFew(uint64_t count) {
    // 22 gives 2 and 22, so few; 112 gives 2 and 12, so not.
    const uint64_t last = count % 10, lastTwo = count % 100;
    return last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14);
}
}  // namespace

PluralForm PluralFormOf(PluralRule rule, uint64_t count) {
    switch (rule) {
        case PluralRule::kOneOther:
            return count == 1 ? PluralForm::kOne : PluralForm::kOther;
        case PluralRule::kZeroOneOther:
            return count <= 1 ? PluralForm::kOne : PluralForm::kOther;
        case PluralRule::kPolish:
            if (count == 1)
                return PluralForm::kOne;
            // 21 is many here, but one in Russian.
            return SlavicFew(count) ? PluralForm::kFew : PluralForm::kMany;
        case PluralRule::kRussian:
            // 101 is one; 111 is many.
            if (count % 10 == 1 && count % 100 != 11)
                return PluralForm::kOne;
            return SlavicFew(count) ? PluralForm::kFew : PluralForm::kMany;
        case PluralRule::kOther:
            break;
    }
    return PluralForm::kOther;
}

}  // namespace tarvik
