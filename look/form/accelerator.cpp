#include "look/form/accelerator.h"

#include "texts/texts.h"

namespace tarvik {

namespace {

// Only ASCII letters fold: a byte above ASCII (part of a UTF-8 character) is compared as it is.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char LetterOf(const LetterKey& button) {
    return button.ownLetter != '\0' ? button.ownLetter : MarkedCharacter(button.caption);
}

}  // namespace

char MarkedCharacter(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {  // "&&" is a literal ampersand
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return '\0';
}

bool MarksAccelerator(const std::string& caption, char key) {
    const char marked = MarkedCharacter(caption);
    return marked != '\0' && Upper(marked) == Upper(key);
}

int ButtonForLetter(const std::vector<LetterKey>& buttons, char key, bool alt) {
    if (key == '\0')
        return -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const LetterKey& button = buttons[i];
        if (!alt && (button.altOnly || button.ownLetter != '\0'))
            continue;
        if (Upper(LetterOf(button)) == Upper(key))
            return static_cast<int>(i);
    }
    return -1;
}

std::string AltShortcutText(const LetterKey& button) {
    const char letter = LetterOf(button);
    if (!IsLetterOrDigit(letter))
        return {};
    return FormatText(TextId::kLookShortcutAlt, {{"key", std::string(1, Upper(letter))}});
}

}  // namespace tarvik
