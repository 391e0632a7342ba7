#include "texts/texts.h"

#include <cstring>

#include "texts/language_match.h"
#include "texts/text_tables.h"

namespace tarvik {

namespace {

using texts::kLanguages;
using texts::kNoText;

const texts::LanguageTable* current = &kLanguages[0];

const char* SlotText(const texts::LanguageTable& language, uint16_t slot) {
    const uint16_t offset = language.offsets[slot];
    return offset == kNoText ? nullptr : language.texts + offset;
}

}  // namespace

const char* Text(TextId id) {
    const uint16_t slot = static_cast<uint16_t>(id);
    const char* text = SlotText(*current, slot);
    return text ? text : SlotText(kLanguages[0], slot);
}

namespace {

// `text` with each {name} of `args`, and of `extra` when there is one, put in; one pass, so that a
// text put in is never read for placeholders itself.
std::string Fill(std::string_view text, std::initializer_list<TextArg> args, const TextArg* extra) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const TextArg* arg = nullptr;
        for (const TextArg& a : args) {
            if (name == a.first)
                arg = &a;
        }
        if (extra && name == extra->first)
            arg = extra;
        if (arg) {
            out += arg->second;
            i = close + 1;
        } else {
            out += '{';
            i = open + 1;
        }
    }
    return out;
}

}  // namespace

std::string FillPlaceholders(std::string_view text, std::initializer_list<TextArg> args) {
    return Fill(text, args, nullptr);
}

std::string FormatText(TextId id, std::initializer_list<TextArg> args) {
    return FillPlaceholders(Text(id), args);
}

std::string CountedText(TextId id, uint64_t count, std::initializer_list<TextArg> args) {
    const uint16_t group = static_cast<uint16_t>(id);
    const char* text = SlotText(*current, group + static_cast<uint16_t>(PluralFormOf(current->plural, count)));
    if (!text)
        text = SlotText(kLanguages[0], group + static_cast<uint16_t>(PluralFormOf(kLanguages[0].plural, count)));
    const std::string number = std::to_string(count);
    const TextArg counted = {"count", number};
    return Fill(text, args, &counted);
}

std::vector<const char*> LanguageTags() {
    std::vector<const char*> tags;
    for (size_t i = 0; i < texts::kLanguageCount; ++i)
        tags.push_back(kLanguages[i].tag);
    return tags;
}

void SetLanguage(const std::string& tag) {
    current = &kLanguages[0];
    for (size_t i = 0; i < texts::kLanguageCount; ++i) {
        if (tag == kLanguages[i].tag)
            current = &kLanguages[i];
    }
}

void ChooseLanguage(const std::vector<std::string>& preferred) {
    const std::vector<const char*> tags = LanguageTags();
    const int match = MatchLanguage(preferred, tags);
    SetLanguage(match < 0 ? kLanguages[0].tag : tags[match]);
}

const char* LanguageTag() {
    return current->tag;
}

}  // namespace tarvik
