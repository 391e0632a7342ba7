#include "look/controls/path_ellipsis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

// A font of fixed width: every byte kPixels wide, so a two-byte character is twice as wide as a letter
// and the running width grows inside it. Wine's GetTextExtentExPointA measures so: it reads the bytes
// in the code page of the font's character set, one character each.
constexpr int kPixels = 6;
constexpr int kEllipsisPixels = 3 * kPixels;

std::vector<int> ByteExtents(const std::string& text) {
    std::vector<int> extents;
    for (size_t i = 0; i < text.size(); ++i)
        extents.push_back(static_cast<int>(i + 1) * kPixels);
    return extents;
}

struct FitOutcome {
    bool shortened;
    std::string shown;
};

FitOutcome Fit(const std::string& text, const std::vector<int>& extents, int textWidth, int width) {
    std::string fitted = "left over";
    const bool shortened = FitPath(text, extents, textWidth, width, kEllipsisPixels, fitted);
    return {shortened, shortened ? fitted : text};
}

FitOutcome Fit(const std::string& text, int width) {
    return Fit(text, ByteExtents(text), static_cast<int>(text.size()) * kPixels, width);
}

struct EllipsisCase {
    const char* what;
    std::string text;
    int width;
    std::string shown;
};

TEST(FitPath, KeepsTheLastComponentAndAsMuchOfTheFrontAsFits) {
    const std::string path = "C:\\abc\\def\\name.txt";  // 19 bytes, 114 pixels
    const EllipsisCase cases[] = {
        {"fits exactly", path, 114, path},
        {"fits with room to spare", path, 500, path},
        // The tail "\name.txt" takes 54 pixels and the ellipsis 18, which leaves 41 for the front: 6 bytes.
        {"one pixel too long", path, 113, "C:\\abc...\\name.txt"},
        {"the room ending exactly at a byte's end keeps that byte", path, 54 + 18 + 36, "C:\\abc...\\name.txt"},
        {"a pixel less loses it", path, 54 + 18 + 35, "C:\\ab...\\name.txt"},
        {"room for the tail alone", path, 54 + 18, "...\\name.txt"},
        {"very narrow: the tail is kept all the same", path, 5, "...\\name.txt"},
        {"no width at all", path, 0, "...\\name.txt"},
        {"a width below zero", path, -40, "...\\name.txt"},
        {"no separator: the end goes", "abcdefghij", 50, "abcde..."},
        {"a separator only at the start counts as none", "\\abcdefghij", 50, "\\abcd..."},
        {"a trailing separator is the whole tail", "C:\\abcdefgh\\", 50, "C:\\a...\\"},
        {"the last of several separators starts the tail", "\\\\server\\share\\x", 60, "\\\\ser...\\x"},
        {"a tail too long for the width is kept whole", "C:\\a\\a very long last name", 60,
         "...\\a very long last name"},
    };
    for (const EllipsisCase& c : cases) {
        const FitOutcome outcome = Fit(c.text, c.width);
        EXPECT_EQ(outcome.shown, c.shown) << c.what;
        EXPECT_EQ(outcome.shortened, c.shown != c.text) << c.what;
    }
}

TEST(FitPath, NeverCutsAUtf8CharacterInTwo) {
    // "C:\αβγδ\x.txt": each Greek letter two bytes (CE B1, CE B2, ...), the tail "\x.txt" 6 bytes.
    const std::string path = "C:\\\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\\x.txt";
    const std::string alphaBeta = "C:\\\xCE\xB1\xCE\xB2";
    const EllipsisCase cases[] = {
        // The room for the front is the width less 18 for the ellipsis and 36 for the tail.
        {"a cut after the first byte of a character", path, 18 + 36 + 6 * kPixels, "C:\\\xCE\xB1...\\x.txt"},
        {"a cut right after a whole character", path, 18 + 36 + 7 * kPixels, alphaBeta + "...\\x.txt"},
        {"a cut inside the first character", path, 18 + 36 + 4 * kPixels, "C:\\...\\x.txt"},
        {"a three-byte character at the start", "\xE6\x97\xA5\xE6\x9C\xAC\\x.txt", 18 + 36 + 2 * kPixels, "...\\x.txt"},
        {"no separator, a cut inside a character", "ab\xE6\x97\xA5\xE6\x9C\xAC", 18 + 4 * kPixels, "ab..."},
    };
    for (const EllipsisCase& c : cases) {
        const FitOutcome outcome = Fit(c.text, c.width);
        EXPECT_EQ(outcome.shown, c.shown) << c.what;
    }
}

TEST(FitPath, ACharacterMeasuredWholeStaysWholeToo) {
    // Some measures give every byte of a character the width up to its end: the cut then falls between
    // characters of itself. "C:\äyyyy\b.txt", ä two bytes and 8 pixels wide, the rest 6 each.
    const std::string path = "C:\\\xC3\xA4yyyy\\b.txt";
    const std::vector<int> extents = {6, 12, 18, 26, 26, 32, 38, 44, 50, 56, 62, 68, 74, 80, 86};
    ASSERT_EQ(extents.size(), path.size());
    EXPECT_EQ(Fit(path, extents, 86, 18 + 36 + 26).shown, "C:\\\xC3\xA4...\\b.txt");
    EXPECT_EQ(Fit(path, extents, 86, 18 + 36 + 25).shown, "C:\\...\\b.txt");
}

TEST(FitPath, AnEmptyTextIsLeftAsItIs) {
    for (const int width : {0, -5, 100})
        EXPECT_FALSE(Fit("", width).shortened) << width;
}

TEST(FitPath, TheWholeTextsWidthDecidesWhetherItFits) {
    // The measure of the whole text is taken as given, even where it differs from the last byte's.
    const std::string path = "C:\\a\\b";
    const std::vector<int> extents = ByteExtents(path);  // 36 pixels
    EXPECT_FALSE(Fit(path, extents, 36, 36).shortened);
    EXPECT_TRUE(Fit(path, extents, 37, 36).shortened);
}

}  // namespace
}  // namespace tarvik
