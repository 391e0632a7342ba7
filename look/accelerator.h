#pragma once
// Which key a caption marks with "&", kept portable so its rule is tested natively.

#include <string>

namespace tarvik {

// True when `caption` marks `key`, in either case: the first "&" that is not half of a "&&" (a literal
// ampersand) marks the character after it, and only that one counts; a "&" at the very end marks nothing.
bool MarksAccelerator(const std::string& caption, char key);

}  // namespace tarvik
