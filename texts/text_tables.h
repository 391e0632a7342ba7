#pragma once
// The compiled languages as the generated text_tables.cpp holds them: for each, its tag, its plural
// rule and its texts deflated. Inflated, they are the texts in slot order, each ended by a NUL, an
// empty one where the language has no text; every language but English is deflated with the English
// texts as its preset dictionary.

#include <cstddef>
#include <cstdint>

#include "texts/plural_rule.h"
#include "texts/text_ids.h"

namespace tarvik::texts {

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
