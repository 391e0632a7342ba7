// Which entries an undo may touch: the journal names every entry by its full path and every place a
// command started from, so that an undo from another current folder finds the command's own entries
// and a line naming anything else is never applied. Also the undo's cancel, which follows the undo
// running rather than its button's caption.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_rig.h"
#include "engine/journal/bounds.h"
#include "engine/journal/format.h"

namespace tarvik::fakes {
namespace {

const char kTime[] = "2024-05-01 14:03:59";

// An entry's four attributes and its folder bit: what a command sets and an undo puts back.
uint32_t Shown(std::optional<uint32_t> value) {
    return value ? *value & (kBoxAttributes | kAttrDirectory) : ~0u;
}

bool Logged(const EventLog& log, const std::string& event) {
    return std::find(log.begin(), log.end(), event) != log.end();
}

TEST(JournalBounds, AnEntryCountsOnlyAtOrBelowARoot) {
    struct Case {
        const char* path;
        const char* root;
        bool within;
    };
    const Case cases[] = {
        {R"(C:\Data)", R"(C:\Data)", true},
        {R"(C:\Data\a.txt)", R"(C:\Data)", true},
        {R"(C:\Data\sub\deep\c.txt)", R"(C:\Data)", true},
        {R"(C:\Data2)", R"(C:\Data)", false},  // a sibling whose name begins the same
        {R"(C:\Dat)", R"(C:\Data)", false},
        {R"(C:\Other.txt)", R"(C:\Data)", false},
        {R"(C:\data\a.txt)", R"(C:\Data)", false},  // never written so by the command
        {R"(C:\Data\..\Windows\win.ini)", R"(C:\Data)", false},
        {R"(C:\Data\.\a.txt)", R"(C:\Data)", false},
        {R"(C:\Data\sub\..)", R"(C:\Data)", false},
        {R"(C:\Data\a/../../b)", R"(C:\Data)", false},
        {R"(C:\Data\..a.txt)", R"(C:\Data)", true},  // a name, not a step up
        // A folder's contents: a wildcard's root ends in "\", and the folder itself is not in it.
        {R"(C:\Data\a.txt)", R"(C:\Data\)", true},
        {R"(C:\Data)", R"(C:\Data\)", false},
        {R"(C:\Data\..\x)", R"(C:\Data\)", false},
        {R"(C:\a.txt)", R"(C:\)", true},
        {R"(C:\a.txt)", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithinRoot(c.path, c.root), c.within) << c.path << " in " << c.root;
    EXPECT_TRUE(WithinRoots(R"(D:\b)", {R"(C:\Data)", R"(D:\b)"}));
    EXPECT_FALSE(WithinRoots(R"(D:\b)", {}));
}

TEST(JournalBounds, AFirstFormatJournalIsBoundedByItsPathOnlyWhereThatWasAbsolute) {
    const auto run = JournalCommand::kRun;
    const auto one = JournalCommand::kJustThisOne;
    EXPECT_EQ(PathsAsTypedRoots(run, R"(C:\Data)"), std::vector<std::string>({R"(C:\Data)"}));
    EXPECT_EQ(PathsAsTypedRoots(run, R"(C:\Data\)"), std::vector<std::string>({R"(C:\Data\)"}));
    EXPECT_EQ(PathsAsTypedRoots(run, R"(C:\Data\*.txt)"), std::vector<std::string>({R"(C:\Data\)"}));
    EXPECT_EQ(PathsAsTypedRoots(one, R"(\\server\share\x)"), std::vector<std::string>({R"(\\server\share\x)"}));
    EXPECT_EQ(PathsAsTypedRoots(run, "Data"), std::vector<std::string>());
    EXPECT_EQ(PathsAsTypedRoots(run, R"(C:Data)"), std::vector<std::string>());
    EXPECT_EQ(PathsAsTypedRoots(run, R"(\Data)"), std::vector<std::string>());
}

// Two like trees in two folders; a Run of the relative path "data" from C:\X.
const char kTwoTrees[] = R"(
    C:\X\
    C:\X\data\|12
    C:\X\data\a.txt|27
    C:\X\data\sub\|12
    C:\X\data\sub\b.txt|27
    C:\Y\
    C:\Y\data\|12
    C:\Y\data\a.txt|27
    C:\Y\data\sub\|12
    C:\Y\data\sub\b.txt|27
)";

struct RelativeRig : EngineRig {
    RelativeRig() {
        BuildTree(fs, kTwoTrees);
        fs.SetCurrentFolder(R"(C:\X)");
        window.boxes = AttributeBoxes{};
        window.boxes.archiveF = false;  // every box cleared
        window.path = "data";
        journals.time = kTime;
    }
};

TEST(UndoPaths, ARunOfARelativePathIsJournaledByFullPathsAndUndoneThereFromAnyFolder) {
    RelativeRig rig;
    rig.engine.BtnRunClick(rig.run);
    ASSERT_EQ(rig.fs.AttributesOf(R"(C:\X\data\sub\b.txt)"), kAttrNormal);
    const std::string journal = rig.journals.Content("j0001");
    EXPECT_NE(journal.find(JournalCommandLine(JournalCommand::kRun, kTime, "data")), std::string::npos)
        << "the path as typed, for the offer";
    EXPECT_NE(journal.find(JournalRootLine(R"(C:\X\data)")), std::string::npos);
    EXPECT_NE(journal.find(JournalEntryLine(0x27, 0x80, R"(C:\X\data\sub\b.txt)")), std::string::npos);
    EXPECT_EQ(journal.find("\tdata\\"), std::string::npos) << "no relative entry";
    EXPECT_TRUE(Logged(rig.window.log, "status:  C:\\X\\data\\sub\\b.txt")) << "walked as made whole";

    // A new start from C:\Y, whose like-named entries happen to have the values the Run gave.
    for (const char* path : {R"(C:\Y\data)", R"(C:\Y\data\sub)"})
        rig.fs.SetAttributes(path, kAttrDirectory, std::nullopt);
    for (const char* path : {R"(C:\Y\data\a.txt)", R"(C:\Y\data\sub\b.txt)"})
        rig.fs.SetAttributes(path, kAttrNormal, std::nullopt);
    rig.fs.SetCurrentFolder(R"(C:\Y)");
    FakeWindow window;
    AttributeEngine restarted(rig.fs, window, rig.journals);
    restarted.RefreshUndoOffer();
    ASSERT_EQ(window.offers.back(), UndoOffer({"data", kTime}));
    FakeButton undo{window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};

    restarted.BtnUndoClick(undo);

    const std::map<std::string, uint32_t> expected = {
        {R"(C:\X\data)", 0x12},           {R"(C:\X\data\a.txt)", 0x27},     {R"(C:\X\data\sub)", 0x12},
        {R"(C:\X\data\sub\b.txt)", 0x27}, {R"(C:\Y\data)", 0x10},           {R"(C:\Y\data\a.txt)", 0x80},
        {R"(C:\Y\data\sub)", 0x10},       {R"(C:\Y\data\sub\b.txt)", 0x80},
    };
    for (const auto& [path, value] : expected)
        EXPECT_EQ(Shown(rig.fs.AttributesOf(path)), Shown(value)) << path;
}

TEST(UndoPaths, JustThisOneOnARelativePathIsJournaledInFull) {
    RelativeRig rig;
    rig.window.path = R"(data\sub\..\a.txt)";
    rig.engine.BtnRunClick(rig.one);
    EXPECT_EQ(rig.journals.Content("j0001"),
              JournalHeaderLine() + JournalCommandLine(JournalCommand::kJustThisOne, kTime, R"(data\sub\..\a.txt)") +
                  JournalRootLine(R"(C:\X\data\a.txt)") + JournalEntryLine(0x27, 0x80, R"(C:\X\data\a.txt)"));
}

// Where the typed path cannot be made whole, nothing can be journaled: nothing is changed.
TEST(UndoPaths, APathThatCannotBeMadeWholeChangesNothingAndSaysSo) {
    const char* const badName = "The filename, directory name, or volume label syntax is incorrect.";
    for (const bool justThisOne : {false, true}) {
        SCOPED_TRACE(justThisOne ? "just this one" : "Run");
        RelativeRig rig;
        rig.fs.refuseFullPath = true;
        rig.engine.BtnRunClick(justThisOne ? rig.one : rig.run);
        EXPECT_EQ(rig.fs.SetCalls().size(), 0u);
        EXPECT_EQ(rig.journals.Creates(), 0u);
        const size_t end = rig.window.log.size();
        if (justThisOne) {
            EXPECT_EQ(rig.window.log[end - 4], std::string("status:  Could not change data: ") + badName);
        } else {
            EXPECT_EQ(rig.window.log[end - 4], "status:  Done: 1 entry was not changed.");
            EXPECT_EQ(rig.window.log[end - 3],
                      std::string("details:1 entry could not be changed:\n\ndata\n") + badName);
        }
    }
}

// A journal written by hand or by another program, sound line by line, that names what its command
// never started from.
TEST(UndoPaths, LinesOutsideTheCommandsRootsAreReportedAndNeverApplied) {
    EngineRig rig;
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\a.txt|20
        C:\Data2\
        C:\Data2\b.txt|20
        C:\Windows\
        C:\Windows\win.ini|20
    )");
    rig.journals.Put("j0001", JournalHeaderLine() + JournalCommandLine(JournalCommand::kRun, kTime, R"(C:\Data)") +
                                  JournalRootLine(R"(C:\Data)") + JournalEntryLine(0x27, 0xA0, R"(C:\Data\a.txt)") +
                                  JournalEntryLine(0x27, 0xA0, R"(C:\Windows\win.ini)") +
                                  JournalEntryLine(0x27, 0xA0, R"(C:\Data2\b.txt)") +
                                  JournalEntryLine(0x27, 0xA0, R"(C:\Data\..\Windows\win.ini)"));
    FakeButton undo{rig.window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};

    rig.engine.BtnUndoClick(undo);

    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Data\a.txt)")), 0x27u);
    for (const char* path : {R"(C:\Windows\win.ini)", R"(C:\Data2\b.txt)"})
        EXPECT_EQ(Shown(rig.fs.AttributesOf(path)), 0x20u) << path;
    EXPECT_EQ(rig.window.log[rig.window.log.size() - 4], "status:  Undo: 1 put back, 3 failed.");
    const std::string details = rig.window.log[rig.window.log.size() - 3];
    EXPECT_NE(details.find("3 lines of the journal named paths outside the folders and entries the command started "
                           "from, and were left alone."),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("C:\\Data\\..\\Windows\\win.ini\nOutside the folders and entries the command started from; "
                           "left alone."),
              std::string::npos)
        << details;
    EXPECT_TRUE(rig.journals.Content("j0001").find("undone\t") != std::string::npos) << "marked: done with";
}

TEST(UndoPaths, AFirstFormatJournalIsUndoneWithinItsAbsolutePathOnly) {
    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> entries;
        uint32_t dataAfter;   // C:\Data\a.txt
        uint32_t otherAfter;  // C:\Other\a.txt
        std::string status;
    };
    const Case cases[] = {
        {"absolute",
         R"(C:\Data)",
         {R"(C:\Data\a.txt)", R"(C:\Other\a.txt)"},
         0x27,
         0x20,
         "  Undo: 1 put back, 1 failed."},
        // Relative to a folder the journal does not name: it could be any tree of those names.
        {"relative", "Data", {R"(Data\a.txt)"}, 0x20, 0x20, "  Undo: 0 put back, 1 failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        BuildTree(rig.fs, "C:\\Data\\\nC:\\Data\\a.txt|20\nC:\\Other\\\nC:\\Other\\a.txt|20\n");
        rig.fs.SetCurrentFolder("C:\\");
        char check[9];
        snprintf(check, sizeof check, "%08x", Crc32("TarvikAttributes undo journal 1"));
        std::string journal = "TarvikAttributes undo journal 1\t" + std::string(check) + "\n" +
                              JournalCommandLine(JournalCommand::kRun, kTime, c.typed);
        for (const std::string& entry : c.entries)
            journal += JournalEntryLine(0x27, 0xA0, entry);
        rig.journals.Put("j0001", journal);
        FakeButton undo{rig.window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};

        rig.engine.BtnUndoClick(undo);

        EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Data\a.txt)")), c.dataAfter);
        EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Other\a.txt)")), c.otherAfter);
        EXPECT_EQ(rig.window.log[rig.window.log.size() - 4], "status:" + c.status);
        const bool explains = rig.window.log[rig.window.log.size() - 3].find("An earlier version wrote this journal") !=
                              std::string::npos;
        EXPECT_EQ(explains, c.typed == "Data");
    }
}

// A Run started in the undo's pump clears the stop the Cancel click asked for; the undo goes on, its
// button still reads "Cancel", and a click on it stops it still.
TEST(UndoPaths, AnUndoCanStillBeCancelledAfterARunStartedInItsPumpSwallowedTheCancel) {
    EngineRig rig;
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\a.txt|20
        C:\Data\b.txt|20
        C:\Data\c.txt|20
        C:\Data\d.txt|20
        C:\Else.txt|20
    )");
    rig.window.path = R"(C:\Data)";
    rig.window.boxes.archiveF = false;
    rig.engine.BtnRunClick(rig.run);
    FakeButton undo{rig.window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};
    rig.window.pumps = 0;
    std::vector<bool> running;
    std::vector<std::string> captions;
    rig.window.onPump = [&](int pump) {
        running.push_back(rig.engine.UndoRunning());
        captions.push_back(undo.caption);
        if (pump == 1) {
            rig.engine.BtnUndoClick(undo);  // Cancel...
            rig.window.path = R"(C:\Else.txt)";
            rig.engine.BtnRunClick(rig.run);  // ...and a Run in the same pump, which clears it
        }
        if (pump == 4)
            rig.engine.BtnUndoClick(undo);
    };

    rig.engine.BtnUndoClick(undo);

    // Pump 2 is the nested Run's; the undo goes on after it, until the click in pump 4.
    EXPECT_EQ(running, std::vector<bool>({true, true, true, true}));
    EXPECT_EQ(captions, std::vector<std::string>(4, Text(TextId::kMainCancelCaption)));
    EXPECT_EQ(rig.window.log[rig.window.log.size() - 4], "status:  Undo stopped: 3 put back.");
    EXPECT_FALSE(rig.engine.UndoRunning());
    EXPECT_EQ(undo.caption, Text(TextId::kMainUndoCaption));
    EXPECT_FALSE(rig.engine.StopRequested);
}

}  // namespace
}  // namespace tarvik::fakes
