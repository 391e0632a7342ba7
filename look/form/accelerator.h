#pragma once
// Which key a caption marks with "&", and which button a letter reaches, kept portable so their rules
// are tested natively.

#include <string>
#include <vector>

namespace tarvik {

// The character `caption` marks: the first "&" that is not half of a "&&" (a literal ampersand) marks
// the character after it, and only that one counts; '\0' when there is none ("&" at the very end marks
// nothing).
char MarkedCharacter(const std::string& caption);

// True when `caption` marks `key`, in either case.
bool MarksAccelerator(const std::string& caption, char key);

// A button as the letter keys see it.
struct LetterKey {
    std::string caption;
    // A letter of its own, for a caption that marks none ("just this one"); reached with Alt only.
    char ownLetter = '\0';
    // Reached by Alt and its letter only, never by the letter typed alone into a check box: for a
    // button whose click no stray key may make (Undo).
    bool altOnly = false;
};

// The first of `buttons` that `key` reaches, with Alt held or typed alone; -1 for none.
int ButtonForLetter(const std::vector<LetterKey>& buttons, char key, bool alt);

// "Alt+R": the button's letter shortcut as screen readers name it; empty when it has none, or when
// what the caption marks is no ASCII letter or digit.
std::string AltShortcutText(const LetterKey& button);

}  // namespace tarvik
