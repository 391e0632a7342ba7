#pragma once
// The application's error box, and the one place where handlers are called: an exception never
// crosses a window procedure.

#include <exception>
#include <string>

#include "look/window/error_text.h"
#include "texts/texts.h"

namespace tarvik {

void ShowApplicationError(const std::string& message);

// Runs `handler`; an escaping exception is shown in the error box and the program goes on.
template <typename F>
void GuardedCall(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowApplicationError(e.what());
    } catch (...) {
        ShowApplicationError(Text(TextId::kLookUnknownError));
    }
}

}  // namespace tarvik
