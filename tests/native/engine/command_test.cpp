/*
 * Clicks Run and "just this one" on a fake window and file system and compares the whole event
 * log, so that a missing, extra or misplaced step fails. The path and the button's tag and caption
 * decide what a click does: ask for a directory, cancel, walk, or change one entry. Each case
 * builds a fresh rig, because the engine keeps StopRequested and the attribute pair between
 * commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_rig.h"

namespace tarvik::fakes {
namespace {

// The values that BoxesGivingDirAndFile must lead to: 16 + 1 + 2 = 19 for folders and 128 + 32 + 4
// = 164 for files. They share no bit, so a folder given the file value, or the reverse, can't go
// unnoticed. Change the boxes and these together.
constexpr uint32_t kDir = kAttrDirectory | kAttrReadOnly | kAttrHidden;
constexpr uint32_t kFile = kAttrNormal | kAttrArchive | kAttrSystem;

AttributeBoxes BoxesGivingDirAndFile() {
    AttributeBoxes boxes;
    boxes.readOnlyD = boxes.hiddenD = true;
    boxes.archiveF = boxes.sysFileF = true;
    return boxes;
}

const EventLog kEmptyPathEvents = {"sound", "info:Information:You must chose a directory first.", "focus"};

// The caption turns to Cancel before the walk begins, since a click during the walk is told from a
// new Run by that caption alone.
EventLog RunStart(const std::string& button) {
    return {"sound", button + ":caption:Cancel", "caption:Cancel", "status:", "repaint", "cursor:busy"};
}

EventLog RunEnd(const std::string& button) {
    return Join(button + ":caption:&Run", "caption:&Run", Completion());
}

// A tagged button and a tree, ready for one command.
struct CommandRig : EngineRig {
    // An entry listed without a value gets plain Directory or Archive, which the tests rely on
    // when they check that something was left untouched. Root.txt lies outside C:\Data to show a
    // walk that strays.
    CommandRig() {
        BuildTree(fs, R"(
            C:\Data\
            C:\Data\a.txt|21
            C:\Data\sub\
            C:\Data\sub\b.txt
            C:\Root.txt
        )");
        window.boxes = BoxesGivingDirAndFile();
    }
    // Runs at the end of every case, so each way out of a command, with a path not found or an
    // early return too, must have closed its listings.
    ~CommandRig() { EXPECT_EQ(fs.OpenListings(), 0); }
};

// A folder is handled before what is in it, and the order within a folder is that of the tree
// above.
const EventLog kDataWalk = Join(Handled(R"(C:\Data)", kDir),
                                Handled(R"(C:\Data\a.txt)", kFile),
                                Handled(R"(C:\Data\sub)", kDir),
                                Handled(R"(C:\Data\sub\b.txt)", kFile));

// The empty path is looked at before the tag and the caption: even a button reading "Cancel" gets
// the message, and StopRequested stays false.
TEST(RunCommand, AnEmptyPathOnlyAsksForADirectory) {
    struct Case {
        int tag;
        const char* caption;
    };
    const Case cases[] = {{0, "Run"}, {0, "Cancel"}, {1, "Apply"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + c.caption);
        CommandRig rig;
        FakeButton button(rig.window.log, "B", c.tag, c.caption);
        rig.window.path = "";

        rig.engine.BtnRunClick(button);

        EXPECT_EQ(rig.window.log, kEmptyPathEvents);
        EXPECT_EQ(button.caption, c.caption);
        EXPECT_FALSE(rig.engine.StopRequested);
        EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 0);
        EXPECT_TRUE(rig.fs.SetCalls().empty());
    }
}

TEST(RunCommand, RunWalksWithThePairOfTheBoxesAndCompletes) {
    CommandRig rig;
    rig.window.path = R"(C:\Data)";
    // Left over from an earlier cancel: the run must not stop at the first entry because of it.
    rig.engine.StopRequested = true;

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), kDataWalk, RunEnd("BtnRun")));
    EXPECT_EQ(rig.engine.DirAttr, kDir);
    EXPECT_EQ(rig.engine.FileAttr, kFile);
    EXPECT_FALSE(rig.engine.StopRequested);
    EXPECT_EQ(rig.run.caption, "&Run");
    // Still Archive alone: the entry beside the walked folder was not given the file value.
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Root.txt)"), kAttrArchive);
}

TEST(RunCommand, ATrailingBackslashWalksTheContentsOnly) {
    struct Case {
        const char* path;
        const char* walked;
        EventLog walk;
    };
    const Case cases[] = {
        {R"(C:\Data\)", R"(C:\Data\*.*)",
         Join(Handled(R"(C:\Data\a.txt)", kFile), Handled(R"(C:\Data\sub)", kDir),
              Handled(R"(C:\Data\sub\b.txt)", kFile))},
        {R"(C:\)", R"(C:\*.*)", Join(kDataWalk, Handled(R"(C:\Root.txt)", kFile))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CommandRig rig;
        rig.window.path = c.path;

        rig.engine.BtnRunClick(rig.run);

        EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), c.walk, RunEnd("BtnRun")));
        EXPECT_EQ(rig.fs.FindFirstCalls(c.walked), 1);
        // The folder named by the path keeps its own attributes.
        EXPECT_EQ(rig.fs.AttributesOf(c.path), kAttrDirectory);
    }
}

// A wildcard that matches nothing in a folder that is there has nothing to do; any other path that
// names nothing is reported as not found, as typed.
TEST(RunCommand, APathNamingNothingSaysItWasNotFoundUnlessAWildcardMatchedNothing) {
    struct Case {
        const char* path;
        const char* walked;
        bool notFound;
    };
    // A path of blanks is not empty, so it passes the first check and the run starts, but it lists
    // nothing. In C:\Root.txt\x the parent is a file, and Q: is a drive that isn't there.
    const Case cases[] = {
        {R"(C:\Data\*.xls)", R"(C:\Data\*.xls)", false},
        {R"(C:\*.xls)", R"(C:\*.xls)", false},
        {"   ", nullptr, true},  // the system drops the blanks: no entry is named, nothing is listed
        {R"(C:\Nope)", R"(C:\Nope)", true},
        {R"(C:\Nope\)", R"(C:\Nope\*.*)", true},
        {R"(C:\Nope\*.txt)", R"(C:\Nope\*.txt)", true},
        {R"(C:\Root.txt\x)", R"(C:\Root.txt\x)", true},
        {R"(Q:\Data)", R"(Q:\Data)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.path + "]");
        CommandRig rig;
        rig.window.path = c.path;

        rig.engine.BtnRunClick(rig.run);

        const EventLog end = c.notFound
                                 ? Join("BtnRun:caption:&Run", "caption:&Run",
                                        std::string("status:  Path not found: ") + c.path, "repaint", "cursor:idle")
                                 : RunEnd("BtnRun");
        EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), end));
        if (c.walked)
            EXPECT_EQ(rig.fs.FindFirstCalls(c.walked), 1);
        else
            EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 0);
        EXPECT_FALSE(rig.engine.StopRequested);
    }
}

TEST(RunCommand, OnlyTheExactCancelCaptionCancels) {
    struct Case {
        const char* caption;
        bool cancels;
    };
    // A difference in case or one trailing blank is enough to make the click an ordinary Run.
    const Case cases[] = {{"Cancel", true}, {"cancel", false}, {"CANCEL", false}, {"Cancel ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.caption + "]");
        CommandRig rig;
        rig.window.path = R"(C:\Data)";
        rig.run.caption = c.caption;

        rig.engine.BtnRunClick(rig.run);

        if (c.cancels) {
            // A cancel only raises the flag and resets the button; the status and the cursor are
            // left to the walk being cancelled. None is under way here, so the flag stays up.
            EXPECT_EQ(rig.window.log, EventLog({"sound", "BtnRun:caption:&Run"}));
            EXPECT_TRUE(rig.engine.StopRequested);
            EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 0);
            EXPECT_EQ(rig.engine.FileAttr, 0u) << "the pair is not computed";
        } else {
            EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), kDataWalk, RunEnd("BtnRun")));
            EXPECT_FALSE(rig.engine.StopRequested);
        }
        EXPECT_EQ(rig.run.caption, "&Run");
    }
}

// The button's tag, not its caption, picks this command, so no caption event appears in the log.
// The entry's own attributes decide between the two values: C:\Data gets 19, a.txt gets 164.
TEST(RunCommand, JustThisOneChangesThePathItselfOnly) {
    struct Case {
        const char* path;
        EventLog events;
        bool stopCleared;
    };
    const EventLog start = {"sound", "status:", "repaint", "cursor:busy"};
    // A path ending in a backslash names contents, not an entry, so the command returns after the
    // sound and doesn't even clear StopRequested. A path in other case is found, and is set under
    // the spelling that was typed.
    const Case cases[] = {
        {R"(C:\Data\)", {"sound"}, false},
        {R"(C:\Data)", Join(start, "set:C:\\Data=" + std::to_string(kDir), Completion()), true},
        {R"(c:\data\SUB)", Join(start, "set:c:\\data\\SUB=" + std::to_string(kDir), Completion()), true},
        {R"(C:\Data\a.txt)", Join(start, "set:C:\\Data\\a.txt=" + std::to_string(kFile), Completion()), true},
        {R"(C:\Nope)", Join(start, "status:  Path not found: C:\\Nope", "repaint", "cursor:idle"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CommandRig rig;
        rig.window.path = c.path;
        // Raised beforehand so that the case can tell whether the command got as far as clearing
        // it: a path not found does, the trailing backslash doesn't.
        rig.engine.StopRequested = true;

        rig.engine.BtnRunClick(rig.one);

        EXPECT_EQ(rig.window.log, c.events);
        EXPECT_EQ(rig.engine.StopRequested, !c.stopCleared);
        EXPECT_EQ(rig.one.caption, "Apply");
        // One entry needs no listing; its attributes are read by path.
        EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 0);
        // Nothing below the folder changes.
        EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\sub\b.txt)"), kAttrArchive);
    }
}

// The file system may keep what it learns during a command (the Windows one keeps folders' resolved
// names); each command tells it first that it begins, so that nothing carries over from the last one.
TEST(RunCommand, EveryCommandTellsTheFileSystemBeforeItsFirstRead) {
    struct Case {
        const char* path;
        bool justThisOne;
        int begins;
    };
    const Case cases[] = {
        {R"(C:\Data)", false, 1}, {R"(C:\Data\)", false, 1},
        {R"(C:\Data)", true, 1},  {R"(C:\Data\)", true, 0},  // nothing to do, nothing read
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.justThisOne ? " just this one" : " Run"));
        CommandRig rig;
        rig.window.path = c.path;

        rig.engine.BtnRunClick(c.justThisOne ? rig.one : rig.run);
        EXPECT_EQ(rig.fs.BeginCommandCalls(), c.begins);
        EXPECT_EQ(rig.fs.ReadsBeforeFirstBegin(), 0);
        // The second click on the same rig shows that the call is made for each command and not
        // once per engine. The caption is back at "&Run" by then, so this is a new run and not a
        // cancel.
        rig.engine.BtnRunClick(c.justThisOne ? rig.one : rig.run);
        EXPECT_EQ(rig.fs.BeginCommandCalls(), 2 * c.begins);
    }
}

}  // namespace
}  // namespace tarvik::fakes
