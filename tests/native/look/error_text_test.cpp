/*
 * Runs ErrorBoxText over a table of messages and compares each result with the text the error box
 * should show. The last byte of a message decides whether a full stop is added.
 */
#include "look/window/error_text.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

struct ErrorTextCase {
    const char* message;
    const char* shown;
};

// "3" (0x33) lies above "." (0x2E) and gains a stop, while "!" (0x21) lies below it and gains
// none.
TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersSortingAfterIt) {
    const ErrorTextCase cases[] = {
        {"", ""},
        {"Invalid data type for 'FormVersion'", "Invalid data type for 'FormVersion'"},  // ends in a quote
        {"Failed to create key Main", "Failed to create key Main."},
        {"Already stopped.", "Already stopped."},
        {"Path C:\\", "Path C:\\."},  // "\" sorts after "."
        {"Count: 3", "Count: 3."},
        {"Really?", "Really?."},
        {"Note -", "Note -"},  // "-" sorts before "."
        {"Done!", "Done!"},
        {"Path /", "Path /."},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e."},
        {"ends in \xC3\x9F", "ends in \xC3\x9F."},  // a byte above 0x7F sorts after "."
    };
    for (const ErrorTextCase& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace tarvik
