#pragma once
// The compiled languages as the generated text_tables.cpp holds them: for each, its tag, its plural
// rule and its texts, one string of NUL-terminated texts with the offset of each slot's text.

#include <cstddef>
#include <cstdint>

#include "texts/plural_rule.h"
#include "texts/text_ids.h"

namespace tarvik::texts {

// The offset of a slot a language has no text for: it falls back to English.
inline constexpr uint16_t kNoText = 0xFFFF;

struct LanguageTable {
    const char* tag;  // "en", "de", "pt-BR"
    PluralRule plural;
    const char* texts;
    const uint16_t* offsets;  // kTextSlotCount of them
};

// English first: the fallback of every other language.
extern const LanguageTable kLanguages[];
extern const size_t kLanguageCount;

}  // namespace tarvik::texts
