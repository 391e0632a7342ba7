#include "texts/texts.h"

#include <cstring>

#include "texts/inflate.h"
#include "texts/language_match.h"
#include "texts/text_tables.h"

namespace tarvik {

namespace {

using texts::kLanguages;

// A language inflated: its texts in slot order. None when it could not be inflated; then every text
// of it is English's.
struct Loaded {
    const texts::LanguageTable* table = nullptr;
    std::string data;
};

// `dictionary`: the English texts, which every other language was deflated against.
Loaded Load(const texts::LanguageTable& table, const std::string* dictionary) {
    Loaded loaded{&table, dictionary ? *dictionary : std::string()};
    const size_t prefix = loaded.data.size();
    if (!Inflate(reinterpret_cast<const uint8_t*>(table.packed), table.packedSize, loaded.data)) {
        loaded.data.clear();
        return loaded;
    }
    loaded.data.erase(0, prefix);
    // A text a slot, each ended by a NUL.
    size_t ends = 0;
    for (const char c : loaded.data)
        ends += c == '\0';
    if (ends != kTextSlotCount || loaded.data.empty() || loaded.data.back() != '\0')
        loaded.data.clear();
    return loaded;
}

const Loaded& English() {
    static const Loaded english = Load(kLanguages[0], nullptr);
    return english;
}

// Null while the language is English.
Loaded current;

const texts::LanguageTable& CurrentTable() {
    return current.table ? *current.table : kLanguages[0];
}

// Null where the language has no text for `slot`. The texts are looked up by counting NULs: a few
// kilobytes, read for a few hundred texts in a run.
const char* SlotText(const Loaded& language, uint16_t slot) {
    if (language.data.empty() || slot >= kTextSlotCount)
        return nullptr;
    const char* text = language.data.c_str();
    for (uint16_t i = 0; i < slot; ++i)
        text += std::strlen(text) + 1;
    return *text ? text : nullptr;
}

// The slot's text in the current language, else in English; "" when neither has one.
const char* SlotTextOrEnglish(uint16_t slot, uint16_t englishSlot) {
    const char* text = current.table ? SlotText(current, slot) : nullptr;
    if (!text)
        text = SlotText(English(), englishSlot);
    return text ? text : "";
}

}  // namespace

const char* Text(TextId id) {
    const uint16_t slot = static_cast<uint16_t>(id);
    return SlotTextOrEnglish(slot, slot);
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
    const auto form = [count](const texts::LanguageTable& table) {
        return static_cast<uint16_t>(PluralFormOf(table.plural, count));
    };
    const char* text = SlotTextOrEnglish(group + form(CurrentTable()), group + form(kLanguages[0]));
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
    current = {};
    for (size_t i = 1; i < texts::kLanguageCount; ++i) {
        if (tag == kLanguages[i].tag)
            current = Load(kLanguages[i], &English().data);
    }
}

void ChooseLanguage(const std::vector<std::string>& preferred) {
    const std::vector<const char*> tags = LanguageTags();
    const int match = MatchLanguage(preferred, tags);
    SetLanguage(match < 0 ? kLanguages[0].tag : tags[match]);
}

const char* LanguageTag() {
    return CurrentTable().tag;
}

}  // namespace tarvik
