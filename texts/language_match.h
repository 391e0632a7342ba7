#pragma once
// Which of our languages a user gets, from the languages Windows lists as theirs, in order.

#include <span>
#include <string>
#include <vector>

namespace tarvik {

// The index in `available` (BCP-47 tags: "en", "de", "pt-BR", "zh-CN") of the language for a user whose
// preferred UI languages are `preferred`, most preferred first ("de-AT", "en-US"); -1 for none, which
// means English. Each preferred language in turn: an exact match (case and "_" or "-" aside), else the
// first available one of the same primary language ("pt-PT" gets "pt-BR", "de-AT" "de"), before the
// next preferred one is looked at: a user who lists Portuguese (Portugal) first and English second
// reads the Brazilian texts, as Windows' own language fallback would show them. Chinese is two written
// languages: Traditional (zh-TW, zh-HK, zh-MO, zh-Hant) does not match Simplified (zh-CN, zh-SG,
// zh-Hans), because Windows itself never shows a Traditional Chinese user Simplified resources and a
// reader of one script does not choose the other.
int MatchLanguage(const std::vector<std::string>& preferred, std::span<const char* const> available);

}  // namespace tarvik
