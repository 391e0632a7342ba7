/*
 * Checks how a path is fitted under a length limit. A path shorter than the limit comes back
 * unchanged, a longer one loses its middle to "...", and nullopt says that this does not help
 * either. One table uses small limits, and a second test repeats the rule at 260.
 */
#include "app/browse_status.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvik {
namespace {

constexpr size_t kMaxPath = 260;

struct LimitCase {
    const char* what;
    std::wstring path;
    size_t limit;
    std::optional<std::wstring> expected;
};

TEST(PathWithinLimit, ALongPathKeepsItsRootAndLastName) {
    const std::wstring deep = L"C:\\one\\two\\three\\name.txt";  // 25 characters
    // The limit itself is already too long. The shortened C:\...\name.txt has 15 characters, so
    // limit 16 accepts it and limit 15 gives nullopt.
    const LimitCase cases[] = {
        {"far shorter than the limit", deep, 100, deep},
        {"one character shorter", deep, 26, deep},
        {"as long as the limit loses its middle", deep, 25, L"C:\\...\\name.txt"},
        {"far longer", deep, 16, L"C:\\...\\name.txt"},
        {"the shortened path as long as the limit", deep, 15, std::nullopt},
        {"a network path keeps its server", L"\\\\server\\share\\deep\\name", 20, L"\\\\server\\...\\name"},
        {"a network path without a share", L"\\\\serverwithalongname", 10, std::nullopt},
        {"no backslash at all", L"averylongnamewithoutany", 10, std::nullopt},
        {"a root and a name gain nothing", L"C:\\averylongname", 10, std::nullopt},
        {"a last name too long on its own", L"C:\\a\\b\\averylongname", 18, std::nullopt},
        {"a trailing backslash leaves no name", L"C:\\one\\two\\three\\", 12, L"C:\\...\\"},
        {"an empty path", L"", 1, L""},
    };
    for (const LimitCase& c : cases) {
        EXPECT_EQ(PathWithinLimit(c.path, c.limit), c.expected) << c.what;
    }
}

TEST(PathWithinLimit, AtMaxPath) {
    const std::wstring folder = L"D:\\projects\\" + std::wstring(240, L'x');
    // The cases below build on this length: a backslash and six characters make 259, seven make
    // 260.
    ASSERT_EQ(folder.size(), 252u);
    EXPECT_EQ(PathWithinLimit(folder + L"\\ab.txt", kMaxPath), folder + L"\\ab.txt");  // 259 characters
    EXPECT_EQ(PathWithinLimit(folder + L"\\abc.txt", kMaxPath), L"D:\\...\\abc.txt");  // 260
    // No folder lies between root and name, so nothing can be dropped from these 303 characters.
    EXPECT_EQ(PathWithinLimit(L"D:\\" + std::wstring(300, L'y'), kMaxPath), std::nullopt);
}

}  // namespace
}  // namespace tarvik
