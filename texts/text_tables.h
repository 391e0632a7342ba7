#pragma once
// The compiled languages as the generated text_tables.cpp holds them: for each, its tag, its plural
// rule and its texts, deflated: inflated, a little-endian uint16 offset per slot (kNoText where the
// language has no text), then the NUL-terminated texts the offsets point into.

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
    const char* packed;
    size_t packedSize;
};

// English first: the fallback of every other language.
extern const LanguageTable kLanguages[];
extern const size_t kLanguageCount;

}  // namespace tarvik::texts
