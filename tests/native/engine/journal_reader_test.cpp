// The quick look an offer takes before it reads a whole journal for an "undone" line: it may only say
// "no" where no line can be one, wherever the journal's chunks split.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/journal/format.h"
#include "engine/journal/reader.h"
#include "fake_journal_store.h"

namespace tarvik {
namespace {

TEST(JournalReader, TheQuickLookForAnUndoneLineMissesNoneAcrossChunks) {
    const std::string head =
        JournalHeaderLine() + JournalCommandLine(JournalCommand::kRun, "2024-05-01 14:00:00", R"(C:\Data)");
    // A tab in a name is written escaped, so "undone" and a tab never start a line there.
    const std::string entry = JournalEntryLine(0x20, 0x22, "C:\\Data\\undone\tx.txt");
    const std::string mark = JournalUndoneLine("2024-05-01 15:00:00");
    // Exactly `size` bytes of lines, the last of them a line of its own kind.
    auto lines = [&](size_t size) {
        std::string text = head;
        while (text.size() + entry.size() + 2 < size)
            text += entry;
        return text + std::string(size - text.size() - 1, 'x') + "\n";
    };
    struct Case {
        std::string name;
        std::string journal;
        bool may;
    };
    std::vector<Case> cases = {
        {"no undone line", head + entry + entry, false},
        {"the word inside a name only", head + entry + "undone\n" + entry, false},
        {"the mark last", head + entry + mark, true},
        {"the mark between entries", head + entry + mark + entry, true},
    };
    // The "\n" before the mark at these offsets: before a chunk's end, across it, just after it.
    for (size_t newline : {kJournalChunk - 8, kJournalChunk - 7, kJournalChunk - 1, kJournalChunk, kJournalChunk + 1,
                           2 * kJournalChunk - 3})
        cases.push_back({"the line start at " + std::to_string(newline), lines(newline + 1) + mark + entry, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeJournalStore store;
        store.Put("j0001", c.journal);
        uint32_t error = 0;
        const auto reader = store.Open("j0001", &error);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(MayHoldUndoneLine(*reader), c.may);
        if (!c.may) {
            EXPECT_FALSE(ScanJournal(*reader, false).undone) << "the scan must agree where the look says no";
        }
    }
}

}  // namespace
}  // namespace tarvik
