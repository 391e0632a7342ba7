#pragma once
// Every text the program shows, in the user's language: the texts of texts/languages, compiled in, by
// their id (texts/text_ids.h, written at build time from en.txt). UTF-8, the program's ANSI code page.
// A text a language lacks is its English one.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/plural_rule.h"
#include "texts/text_ids.h"

namespace tarvik {

// The current language's text; a counted text's id gives its "one" form (use CountedText). Valid until
// the language changes.
const char* Text(TextId id);

// A placeholder's name without braces ("path") and what takes its place (a view: a temporary
// std::string passed in the call lives as long as the call).
using TextArg = std::pair<const char*, std::string_view>;

// Text(id) with each {name} of `args` put in; a placeholder no argument names stays as it is.
std::string FormatText(TextId id, std::initializer_list<TextArg> args);

// The form of the counted text `id` that `count` takes in the current language, with {count} and
// `args` put in: CountedText(TextId::kFailureHead, 1) is "1 entry could not be changed:".
std::string CountedText(TextId id, uint64_t count, std::initializer_list<TextArg> args = {});

// `text` with each {name} of `args` put in.
std::string FillPlaceholders(std::string_view text, std::initializer_list<TextArg> args);

// The languages compiled in, English first, by tag ("en", "de", "pt-BR").
std::vector<const char*> LanguageTags();

// Makes `tag` the current language when it is one of LanguageTags(), English otherwise.
void SetLanguage(const std::string& tag);
// Makes the current language the best one for a user whose preferred UI languages are `preferred`,
// most preferred first (see MatchLanguage).
void ChooseLanguage(const std::vector<std::string>& preferred);
const char* LanguageTag();

// A text a table names before the language is known: one of ours by its id, or a literal that is never
// translated (a name, a symbol font's letter). Get() reads it in the current language.
class TextRef {
  public:
    constexpr TextRef(const char* literal = "") : literal_(literal) {}
    constexpr TextRef(TextId id) : literal_(nullptr), id_(id) {}
    const char* Get() const { return literal_ ? literal_ : Text(id_); }

  private:
    const char* literal_;
    TextId id_ = TextId{};
};

}  // namespace tarvik
