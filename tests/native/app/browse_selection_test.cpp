#include "app/browse_selection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tarvik {
namespace {

TEST(BrowseSelection, SetAddsABackslashToExistingFolders) {
    struct SetCase {
        std::string text;
        std::string expected;
        int questions;  // how often the file system is asked
    };
    const std::vector<SetCase> cases = {
        {"C:\\Temp", "C:\\Temp\\", 1},
        {"c:\\temp", "c:\\temp\\", 1},  // the file system decides about case, not we
        {"C:\\Temp\\", "C:\\Temp\\", 0},
        {"C:", "C:\\", 1},
        {"\\\\server\\share", "\\\\server\\share\\", 1},
        {"C:\\Temp\\a.txt", "C:\\Temp\\a.txt", 1},
        {"C:\\Gone", "C:\\Gone", 1},
        {"", "", 0},
        {" C:\\Temp", " C:\\Temp\\", 1},  // asked about as given, not trimmed
    };
    const std::set<std::string> folders = {"C:\\Temp", "c:\\temp", "C:", "\\\\server\\share", " C:\\Temp"};
    for (const SetCase& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        int questions = 0;
        BrowseSelection selection([&](const std::string& path) {
            ++questions;
            return folders.count(path) != 0;
        });
        selection.Set("X:\\Before");
        questions = 0;
        selection.Set(c.text);
        EXPECT_EQ(selection.Text(), c.expected);
        EXPECT_EQ(questions, c.questions);
    }
}

TEST(BrowseSelection, SettingTheHeldTextChangesNothing) {
    std::set<std::string> folders;
    int questions = 0;
    BrowseSelection selection([&](const std::string& path) {
        ++questions;
        return folders.count(path) != 0;
    });
    EXPECT_EQ(selection.Text(), "");
    selection.Set("");
    EXPECT_EQ(questions, 0);

    selection.Set("C:\\Temp");  // not a folder yet
    EXPECT_EQ(selection.Text(), "C:\\Temp");
    folders.insert("C:\\Temp");
    selection.Set("C:\\Temp");  // same text: not looked at again
    EXPECT_EQ(selection.Text(), "C:\\Temp");
    EXPECT_EQ(questions, 1);

    selection.Set("D:\\");
    selection.Set("C:\\Temp");  // differs from what is held, so the rule applies again
    EXPECT_EQ(selection.Text(), "C:\\Temp\\");
    selection.Set("C:\\Temp");  // differs from the held "C:\Temp\"
    EXPECT_EQ(selection.Text(), "C:\\Temp\\");
    selection.Set("");
    EXPECT_EQ(selection.Text(), "");
}

TEST(BrowseSelection, PreselectionPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"C:\\Temp\\", "C:\\Temp"},
        {"C:\\Temp", "C:\\Temp"},
        {"C:\\Temp\\\\", "C:\\Temp\\"},  // one backslash only
        {"C:\\", "C:\\"},
        {"C:", "C:\\"},
        {"c:\\", "c:\\"},
        {"C:\\\\", "C:\\"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\", ""},
        {"1:\\", "1:"},  // not a drive letter
        {"AB:\\", "AB:"},
        {"C:\\a.txt", "C:\\a.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreselectionPath(c.first), c.second) << "'" << c.first << "'";
    }
}

}  // namespace
}  // namespace tarvik
