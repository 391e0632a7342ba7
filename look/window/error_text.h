#pragma once
// The text of the application's error box, kept portable so its rule is tested natively.

#include <string>

namespace tarvik {

// The message, plus a full stop when it is not empty and its last character sorts after "."
// (so a message ending in "." or in a quote gets none).
std::string ErrorBoxText(const std::string& message);

}  // namespace tarvik
