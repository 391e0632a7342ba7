#pragma once
// The user's Windows display languages.

#include <string>
#include <vector>

namespace tarvik {

// The user's preferred UI languages as BCP-47 names ("de-DE", "en-US"), most preferred first:
// GetUserPreferredUILanguages, else the one of GetUserDefaultUILanguage. Empty when neither answers.
std::vector<std::string> UserPreferredUILanguages();

}  // namespace tarvik
