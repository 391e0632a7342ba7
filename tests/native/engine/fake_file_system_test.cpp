// The engine tests lean on the fake behaving like FindFirstFile; these pin the listing rules down.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/engine_rig.h"

namespace tarvik::fakes {
namespace {

// FindFirst has already filled in the first entry, so the loop stores a name before it asks for
// the next. No match gives an empty vector. The listing is released on return, so a call leaves
// nothing open.
std::vector<std::string> ListNames(FakeFileSystem& fs, const std::string& pattern) {
    std::vector<std::string> names;
    FoundEntry entry;
    auto listing = fs.FindFirst(pattern, kListingMask, &entry);
    if (!listing)
        return names;
    do {
        names.push_back(entry.name);
    } while (listing->FindNext(&entry));
    return names;
}

class FakeListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // "notes.TXT" is a folder with a dot in its name and "README" a file without one, so
        // matching that went by the kind of entry or insisted on a dot would fail the cases below.
        BuildTree(fs, R"(
            C:\Data\
            C:\Data\Zeta.txt
            C:\Data\alpha\
            C:\Data\alpha\inner.txt
            C:\Data\README
            C:\Data\notes.TXT\
            C:\Other\
            D:\d.txt
        )");
        // Added after the tree, so it comes last in a full listing.
        fs.AddLink(R"(C:\Data\link)", R"(C:\Data\alpha)");
        fs.SetCurrentFolder(R"(C:\Data)");
    }

    FakeFileSystem fs;
};

TEST_F(FakeListingTest, ListsLikeFindFirstFile) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const std::vector<std::string> everything = {".", "..", "Zeta.txt", "alpha", "README", "notes.TXT", "link"};
    // "*.txt" takes the folder "notes.TXT" too, a drive root has no dot entries, and "alpha\*.*"
    // counts from the current folder. The empty rows cover a missing name, a missing folder, a
    // file used as a folder, and a wildcard and a plain name without a match.
    const Case cases[] = {
        {R"(C:\Data\*.*)", everything},
        {R"(C:\Data\*)", everything},
        {R"(c:\dATA\*.txt)", {"Zeta.txt", "notes.TXT"}},
        {R"(C:\Data\?eta.*)", {"Zeta.txt"}},
        {R"(C:\Data\read*.*)", {"README"}},
        {R"(C:\Data\*e*)", {"Zeta.txt", "README", "notes.TXT"}},
        {R"(C:\Data)", {"Data"}},
        {R"(C:\DATA\zeta.TXT)", {"Zeta.txt"}},
        {R"(C:\*.*)", {"Data", "Other"}},
        {R"(D:\*)", {"d.txt"}},
        {R"(C:\Data\link\*.*)", {".", "..", "inner.txt"}},
        {R"(alpha\*.*)", {".", "..", "inner.txt"}},
        {R"(Zeta.txt)", {"Zeta.txt"}},
        {R"(\Other)", {"Other"}},
        {R"(C:\Data\)", {}},
        {R"(C:\Missing\*.*)", {}},
        {R"(C:\Data\Zeta.txt\*.*)", {}},
        {R"(C:\Data\nothing*)", {}},
        {R"(C:\Data\Zeta)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(ListNames(fs, c.pattern), c.names);
    }
    EXPECT_EQ(fs.OpenListings(), 0);
    // Counted by exact text, so "C:\Data\*" does not add to it; the total also includes the rows
    // that find nothing.
    EXPECT_EQ(fs.FindFirstCalls(R"(C:\Data\*.*)"), 1);
    EXPECT_EQ(fs.FindFirstCallsTotal(), static_cast<int>(std::size(cases)));
}

TEST_F(FakeListingTest, ReportsLinksAsReparsePointsAndCountsOpenListings) {
    FoundEntry entry;
    auto link = fs.FindFirst(R"(C:\Data\link)", kListingMask, &entry);
    ASSERT_TRUE(link);
    EXPECT_EQ(entry.attributes, kAttrDirectory | kAttrReparsePoint);
    EXPECT_EQ(entry.reparseTag, kTagSymlink);
    EXPECT_EQ(fs.ReadAttributes(R"(C:\Data\link)"), kAttrDirectory | kAttrReparsePoint);
    // The link is followed here because a part comes after it, so the file in "alpha" answers.
    EXPECT_EQ(fs.ReadAttributes(R"(C:\Data\link\inner.txt)"), kAttrArchive);
    // A placeholder folder is a reparse point of its own, listed with its tag and holding its entries.
    fs.AddReparseFolder(R"(C:\Data\cloud)", kTagCloudPlaceholder);
    BuildTree(fs, R"(C:\Data\cloud\online.txt)");
    EXPECT_EQ(ListNames(fs, R"(C:\Data\cloud\*.*)"), (std::vector<std::string>{".", "..", "online.txt"}));
    // The listing returned is a temporary that closes at the end of the statement, so it is not
    // among those counted as open below.
    fs.FindFirst(R"(C:\Data\cloud)", kListingMask, &entry);
    EXPECT_EQ(entry.attributes, kAttrDirectory | kAttrReparsePoint);
    EXPECT_EQ(entry.reparseTag, kTagCloudPlaceholder);
    fs.FindFirst(R"(C:\Data\alpha)", kListingMask, &entry);
    EXPECT_EQ(entry.reparseTag, 0u);

    auto other = fs.FindFirst(R"(C:\Data\*.*)", kListingMask, &entry);
    // The two are link and other, both still held.
    EXPECT_EQ(fs.OpenListings(), 2);
    link->Close();
    // Closing twice must count once; otherwise the next line would see 0 although other is open.
    link->Close();
    EXPECT_EQ(fs.OpenListings(), 1);
    EXPECT_FALSE(link->FindNext(&entry));
    EXPECT_EQ(fs.FindNextAfterClose(), 1);
    other.reset();
    EXPECT_EQ(fs.OpenListings(), 0);
}

TEST_F(FakeListingTest, StoresRecordsAndRefusesAttributeChanges) {
    fs.Refuse(R"(C:\Data\README)");
    // Spelled in lower case here and read back as "Zeta.txt" below, so both must reach the same
    // entry.
    EXPECT_EQ(fs.SetAttributes(R"(c:\data\zeta.txt)", 0xA7, std::nullopt), 0u);
    EXPECT_EQ(fs.SetAttributes(R"(C:\Data\README)", 0xA7, std::nullopt), kErrorAccessDenied);
    EXPECT_EQ(fs.SetAttributes(R"(C:\Data\gone)", 0xA7, std::nullopt), kErrorFileNotFound);
    EXPECT_EQ(fs.AttributesOf(R"(C:\Data\Zeta.txt)"), 0xA7u);
    EXPECT_EQ(fs.AttributesOf(R"(C:\Data\README)"), kAttrArchive);
    const std::vector<FakeFileSystem::SetCall> calls = {
        {R"(c:\data\zeta.txt)", 0xA7}, {R"(C:\Data\README)", 0xA7}, {R"(C:\Data\gone)", 0xA7}};
    // The refused and the missing entry are recorded too, in call order and with the path as it
    // was passed.
    EXPECT_EQ(fs.SetCalls(), calls);
}

}  // namespace
}  // namespace tarvik::fakes
