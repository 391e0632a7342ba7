// The path a command is given is made whole once, as the system resolves it ("/" and "\" alike, "."
// and ".." steps, repeated separators), and every entry's path is built from that: the command
// changes the tree typed, never one beside it, and its journal names what it changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_rig.h"
#include "engine/journal/format.h"
#include "engine/base/whole_path.h"

namespace tarvik::fakes {
namespace {

const char kTime[] = "2024-05-01 14:03:59";

// A backup beside the folder it copies: a path read wrongly reaches the one for the other.
const char kBackupTree[] = R"(
    C:\Users\
    C:\Users\me\
    C:\Users\me\Documents\
    C:\Users\me\Documents\mine.txt
    C:\Users\me\Documents\sub\
    C:\Users\me\backup\
    C:\Users\me\backup\Documents\
    C:\Users\me\backup\Documents\copy.txt
    C:\Users\me\backup\Documents\sub\
    C:\Users\me\backup\Documents\sub\deep.txt
)";

struct TypedPathRig : EngineRig {
    TypedPathRig() {
        BuildTree(fs, kBackupTree);
        fs.SetCurrentFolder(R"(C:\Users\me)");
        window.boxes.hiddenD = window.boxes.hiddenF = true;
        journals.time = kTime;
    }

    std::vector<std::string> Changed() const {
        std::vector<std::string> paths;
        for (const FakeFileSystem::SetCall& call : fs.SetCalls())
            paths.push_back(call.path);
        return paths;
    }
};

TEST(TypedPath, ACommandChangesTheTreeTheSystemReachesByThePathTyped) {
    const std::string copy = R"(C:\Users\me\backup\Documents)";
    const std::vector<std::string> all = {copy, copy + R"(\copy.txt)", copy + R"(\sub)", copy + R"(\sub\deep.txt)"};
    const std::vector<std::string> inside(all.begin() + 1, all.end());
    struct Case {
        const char* typed;
        bool justThisOne;
        std::vector<std::string> changed;  // in walk order
        std::string root;                  // the journal's "from" line
    };
    const Case cases[] = {
        {R"(C:\Users\me\backup/Documents)", false, all, copy},
        {R"(C:/Users/me/backup/Documents/)", false, inside, copy + "\\"},
        {R"(C:\Users\me\Documents\..\backup\.\Documents)", false, all, copy},
        {R"(C:\Users\\me\\\backup\Documents)", false, all, copy},
        {R"(C:\Users\me\backup/Documents/*.txt)", false, {copy + R"(\copy.txt)"}, copy + "\\"},
        {R"(backup/Documents/sub)", false, {copy + R"(\sub)", copy + R"(\sub\deep.txt)"}, copy + R"(\sub)"},
        {R"(C:\Users\me\backup/Documents)", true, {copy}, copy},
        {R"(Documents\..\backup/Documents\copy.txt)", true, {copy + R"(\copy.txt)"}, copy + R"(\copy.txt)"},
        // Taken literally by the system, and so kept.
        {R"(\\?\C:\Users\me\backup\Documents)",
         false,
         {R"(\\?\C:\Users\me\backup\Documents)", R"(\\?\C:\Users\me\backup\Documents\copy.txt)",
          R"(\\?\C:\Users\me\backup\Documents\sub)", R"(\\?\C:\Users\me\backup\Documents\sub\deep.txt)"},
         R"(\\?\C:\Users\me\backup\Documents)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.justThisOne ? " (just this one)" : ""));
        TypedPathRig rig;
        rig.window.path = c.typed;

        rig.engine.BtnRunClick(c.justThisOne ? rig.one : rig.run);

        EXPECT_EQ(rig.Changed(), c.changed);
        for (const char* beside : {R"(C:\Users\me\Documents)", R"(C:\Users\me\Documents\mine.txt)"})
            EXPECT_EQ(rig.fs.AttributesOf(beside).value_or(kAttrHidden) & kAttrHidden, 0u) << beside;
        // Shown as walked: by the whole path.
        for (const std::string& path : c.justThisOne ? std::vector<std::string>() : c.changed)
            EXPECT_NE(std::find(rig.window.log.begin(), rig.window.log.end(), "status:  " + path), rig.window.log.end())
                << path;
        const JournalCommand kind = c.justThisOne ? JournalCommand::kJustThisOne : JournalCommand::kRun;
        std::string journal = JournalHeaderLine() + JournalCommandLine(kind, kTime, c.typed) + JournalRootLine(c.root);
        for (const std::string& path : c.changed) {
            const bool folder = path.find(".txt") == std::string::npos;
            journal += JournalEntryLine(
                folder ? kAttrDirectory : kAttrArchive,
                folder ? kAttrDirectory | kAttrHidden : kAttrNormal | kAttrArchive | kAttrHidden, path);
        }
        EXPECT_EQ(rig.journals.Content("j0001"), journal);

        FakeButton undo{rig.window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};
        rig.engine.BtnUndoClick(undo);
        EXPECT_EQ(rig.window.log[rig.window.log.size() - 4],
                  "status:  Undo: " + std::to_string(c.changed.size()) + " put back.");
        for (const std::string& path : all)
            EXPECT_EQ(rig.fs.AttributesOf(path).value_or(kAttrHidden) & kAttrHidden, 0u) << path;
    }
}

// A trailing separator names a folder's inside however it is typed: Run walks only that, and "just
// this one" does nothing. A last part the system drops whole names nothing.
TEST(TypedPath, ATrailingSeparatorNamesTheInsideAndADroppedLastPartNothing) {
    struct Case {
        const char* typed;
        bool justThisOne;
        const char* status;  // the end text; empty where the click does nothing but its sound
    };
    const Case cases[] = {
        {R"(C:\Users\me\backup\Documents/)", true, ""},
        {R"(C:\Users\me\backup\Documents\.\)", true, ""},
        {R"(C:\Users\me\backup\Documents\ )", false, "  Path not found: C:\\Users\\me\\backup\\Documents\\ "},
        {R"(C:\Users\..\..)", true, "  Path not found: C:\\Users\\..\\.."},
        {R"(C:\Users\..\..)", false, "  Path not found: C:\\Users\\..\\.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.typed + "]");
        TypedPathRig rig;
        rig.window.path = c.typed;

        rig.engine.BtnRunClick(c.justThisOne ? rig.one : rig.run);

        EXPECT_EQ(rig.fs.SetCalls().size(), 0u);
        if (*c.status == '\0')
            EXPECT_EQ(rig.window.log, EventLog({"sound"}));
        else
            EXPECT_EQ(rig.window.log[rig.window.log.size() - 3], std::string("status:") + c.status);
    }
}

TEST(TypedPath, WholePathKeepsAWildcardAndTheStartOfAShare) {
    FakeFileSystem fs;
    BuildTree(fs, "C:\\Data\\");
    fs.SetCurrentFolder(R"(C:\Data)");
    struct Case {
        const char* typed;
        const char* whole;
    };
    const Case cases[] = {
        {R"(C:\Data\sub\..\*.)", R"(C:\Data\*.)"},  // the system would drop the full stop of the pattern
        {R"(C:*.txt)", R"(C:\*.txt)"},              // the fake's "C:" is its drive's root
        {R"(*.txt)", R"(C:\Data\*.txt)"},
        {R"(\\server\share\a\..\..\b)", R"(\\server\share\b)"},
        {R"(//server/share/x/)", R"(\\server\share\x\)"},
        {R"(\\?\C:\Data\.\x/y)", R"(\\?\C:\Data\.\x/y)"},
        {R"(C:\Data\x.  )", R"(C:\Data\x)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholePath(fs, c.typed), std::optional<std::string>(c.whole)) << c.typed;
}

TEST(TypedPath, VolumeRootIsTheDriveShareOrVolumeAPathStartsWith) {
    struct Case {
        const char* whole;
        const char* root;
    };
    const Case cases[] = {
        {R"(C:\Data\sub\x.txt)", R"(C:\)"},
        {R"(C:\)", R"(C:\)"},
        {R"(\\server\share\a\b)", R"(\\server\share\)"},
        {R"(\\?\C:\Data\x)", R"(\\?\C:\)"},
        {R"(\\?\UNC\server\share\a)", R"(\\?\UNC\server\share\)"},
        {R"(\\.\UNC\server\share\a)", R"(\\.\UNC\server\share\)"},
        {R"(\\?\Volume{1b3e}\Data\x)", R"(\\?\Volume{1b3e}\)"},
        {R"(\\server\share)", R"(\\server\share)"},  // no closing separator: the whole path
        {R"(relative)", R"(relative)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeRoot(c.whole), c.root) << c.whole;
}

}  // namespace
}  // namespace tarvik::fakes
