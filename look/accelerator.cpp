/*
 * Scans the caption from the left: in "Save && E&xit" the pair is stepped over and the later "&"
 * marks X.
 */
#include "look/accelerator.h"

#include <cctype>

namespace tarvik {

bool MarksAccelerator(const std::string& caption, char key) {
    const int wanted = std::toupper(static_cast<unsigned char>(key));
    // Written as i + 1 so that an empty caption ends the loop.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {  // "&&" is a literal ampersand
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) == wanted;
    }
    return false;
}

}  // namespace tarvik
