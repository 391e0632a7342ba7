// Clicks, edits and box toggles that arrive while a walk pumps messages run the command again,
// nested inside the walk.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine_rig.h"

namespace tarvik::fakes {
namespace {

// As the boxes start in these tests: folders read-only and hidden, files archive and system.
constexpr uint32_t kDir = kAttrDirectory | kAttrReadOnly | kAttrHidden;
// kAttrNormal is the base of a file's value and the ticked boxes are added to it; the last test
// shows it alone when no file box is ticked.
constexpr uint32_t kFile = kAttrNormal | kAttrArchive | kAttrSystem;

EventLog RunStart(const std::string& button) {
    return {"sound", button + ":caption:Cancel", "caption:Cancel", "status:", "repaint", "cursor:busy"};
}

EventLog RunEnd(const std::string& button) {
    return Join(button + ":caption:&Run", "caption:&Run", Completion());
}

// The end of a Run started in another one's pump: that one goes on, and the visible button cancels it.
EventLog NestedRunEnd(const std::string& button) {
    return Join(button + ":caption:&Run", "caption:Cancel", Completion());
}

// `value`: what it sets; nothing where the entry has its value already and is left untouched.
EventLog JustThisOne(const std::string& path, std::optional<uint32_t> value) {
    EventLog set;
    if (value)
        set.push_back("set:" + path + "=" + std::to_string(*value));
    return Join("sound", "status:", "repaint", "cursor:busy", set, Completion());
}

const EventLog kCancelClick = {"sound", "BtnRun:caption:&Run"};

class ReentrancyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rig.window.boxes.readOnlyD = rig.window.boxes.hiddenD = true;
        rig.window.boxes.archiveF = rig.window.boxes.sysFileF = true;
        BuildTree(rig.fs, R"(
            C:\Data\
            C:\Data\a.txt
            C:\Data\b.txt
            C:\Data\sub\
            C:\Data\sub\c.txt
        )");
        rig.window.path = R"(C:\Data)";
    }
    void TearDown() override {
        // Holds for nested and cancelled walks alike: each listing opened is closed, and none is
        // read on after that.
        EXPECT_EQ(rig.fs.OpenListings(), 0);
        EXPECT_EQ(rig.fs.FindNextAfterClose(), 0);
    }

    // The walk of C:\Data, entries first..last; entry n is handled in pump n of that walk:
    // 1 C:\Data, 2 a.txt, 3 b.txt, 4 sub, 5 sub\c.txt.
    static EventLog DataWalk(int first, int last, uint32_t dirAttr, uint32_t fileAttr) {
        const EventLog entries[] = {Handled(R"(C:\Data)", dirAttr), Handled(R"(C:\Data\a.txt)", fileAttr),
                                    Handled(R"(C:\Data\b.txt)", fileAttr), Handled(R"(C:\Data\sub)", dirAttr),
                                    Handled(R"(C:\Data\sub\c.txt)", fileAttr)};
        EventLog log;
        for (int i = first; i <= last; ++i)
            AppendTo(log, entries[i - 1]);
        return log;
    }
    // The same entries walked once they have their value: shown, and left untouched.
    static EventLog DataWalkUnchanged(int first, int last) {
        const char* const entries[] = {R"(C:\Data)", R"(C:\Data\a.txt)", R"(C:\Data\b.txt)", R"(C:\Data\sub)",
                                       R"(C:\Data\sub\c.txt)"};
        EventLog log;
        for (int i = first; i <= last; ++i)
            AppendTo(log, ShownOnly(entries[i - 1]));
        return log;
    }

    EngineRig rig;
};

TEST_F(ReentrancyTest, ACancelClickStopsTheWalk) {
    BuildStopTree(rig.fs);
    rig.window.path = R"(C:\Top\)";
    rig.window.onPump = [&](int pump) {
        if (pump == kStopTreeStopPump)
            rig.engine.BtnRunClick(rig.run);
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), StopTreeLog(kCancelClick, kDir, kFile), RunEnd("BtnRun")));
    EXPECT_EQ(rig.run.caption, "&Run");
    EXPECT_FALSE(rig.engine.StopRequested);
    EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 4);
}

TEST_F(ReentrancyTest, ACancelClickWithThePathEmptiedShowsTheMessageAndTheWalkGoesOn) {
    std::string captionAfterClick;
    rig.window.onPump = [&](int pump) {
        // The empty path is noticed before the caption is looked at, so this click is neither a
        // stop nor a new run. The outer walk took its path when it started and does not miss it.
        if (pump == 2) {
            rig.window.path = "";
            rig.engine.BtnRunClick(rig.run);
        }
        // Taken one pump later, when the click has returned, to show that the button still offers
        // the cancel.
        if (pump == 3)
            captionAfterClick = rig.run.caption;
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), DataWalk(1, 2, kDir, kFile), "sound",
                                   "info:Information:You must chose a directory first.", "focus",
                                   DataWalk(3, 5, kDir, kFile), RunEnd("BtnRun")));
    EXPECT_EQ(captionAfterClick, "Cancel");
    EXPECT_FALSE(rig.engine.StopRequested);
}

TEST_F(ReentrancyTest, JustThisOneDuringAWalkGivesLaterEntriesTheNewPair) {
    constexpr uint32_t kNewDir = kAttrDirectory | kAttrReadOnly;
    constexpr uint32_t kNewFile = kFile | kAttrReadOnly;
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        // The nested command reads the boxes afresh and overwrites the pair of values the outer
        // walk also uses. a.txt was already handled in this pump and keeps the old value; b.txt is
        // the first to get the new one.
        rig.window.boxes.hiddenD = false;
        rig.window.boxes.readOnlyF = true;
        rig.engine.BtnRunClick(rig.one);
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), DataWalk(1, 2, kDir, kFile), JustThisOne(R"(C:\Data)", kNewDir),
                                   DataWalk(3, 5, kNewDir, kNewFile), RunEnd("BtnRun")));
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data)"), kNewDir);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\a.txt)"), kFile);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\sub\c.txt)"), kNewFile);
}

TEST_F(ReentrancyTest, JustThisOneAfterACancelInTheSamePumpLosesTheCancel) {
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        rig.engine.BtnRunClick(rig.run);
        rig.engine.BtnRunClick(rig.one);
    };

    rig.engine.BtnRunClick(rig.run);

    // C:\Data has its value from the walk already, so "just this one" leaves it untouched.
    EXPECT_EQ(rig.window.log,
              Join(RunStart("BtnRun"), DataWalk(1, 2, kDir, kFile), kCancelClick,
                   JustThisOne(R"(C:\Data)", std::nullopt), DataWalk(3, 5, kDir, kFile), RunEnd("BtnRun")));
    EXPECT_FALSE(rig.engine.StopRequested);
}

TEST_F(ReentrancyTest, ASecondRunWalksEverythingThenTheFirstWalkGoesOn) {
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        rig.engine.BtnRunClick(rig.run);  // the caption reads "Cancel": stops
        rig.engine.BtnRunClick(rig.run);  // now it reads "Run": starts again, inside this pump
    };

    rig.engine.BtnRunClick(rig.run);

    // Each walk shows every entry; what has its value already is left untouched.
    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), DataWalk(1, 2, kDir, kFile), kCancelClick, RunStart("BtnRun"),
                                   DataWalkUnchanged(1, 2), DataWalk(3, 5, kDir, kFile), NestedRunEnd("BtnRun"),
                                   DataWalkUnchanged(3, 5), RunEnd("BtnRun")));
    EXPECT_EQ(rig.run.caption, "&Run");
    EXPECT_FALSE(rig.engine.StopRequested);
}

TEST_F(ReentrancyTest, AfterANestedRunOfTheSecondButtonStopsTheVisibleButtonStillCancelsTheFirst) {
    FakeButton run2(rig.window.log, "BtnRun2", 0, "&Run");
    std::vector<std::string> captions;  // BtnRun, BtnRun2 at pumps 2 and 4
    rig.window.onPump = [&](int pump) {
        if (pump == 1)
            rig.engine.BtnRunClick(run2);  // a walk nested in BtnRun's, from its first entry
        if (pump == 2 || pump == 4) {
            captions.push_back(rig.run.caption);
            captions.push_back(run2.caption);
        }
        if (pump == 3)
            rig.engine.BtnRunClick(run2);  // cancels the nested walk at C:\Data\a.txt
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.window.log,
              Join(RunStart("BtnRun"), DataWalk(1, 1, kDir, kFile), RunStart("BtnRun2"), DataWalkUnchanged(1, 1),
                   DataWalk(2, 2, kDir, kFile), "sound", "BtnRun2:caption:&Run", "cursor:idle",
                   "caption:&Run",  // the stopping level
                   NestedRunEnd("BtnRun2"), DataWalkUnchanged(2, 2), DataWalk(3, 5, kDir, kFile), RunEnd("BtnRun")));
    // BtnRun's own walk still runs once the nested one has ended: its button reads "Cancel" again.
    EXPECT_EQ(captions, std::vector<std::string>({"Cancel", "Cancel", "Cancel", "&Run"}));
    EXPECT_EQ(run2.caption, "&Run");
    EXPECT_FALSE(rig.engine.StopRequested);
}

// The hidden second button (Alt+R while BtnRun reads "Cancel", or the first design's second button) starts
// a Run: the visible button reads "Cancel" all the while, and a click on it cancels that Run.
TEST_F(ReentrancyTest, ARunOfTheHiddenButtonShowsCancelOnTheVisibleOneWhichCancelsIt) {
    FakeButton run2(rig.window.log, "BtnRun2", 0, "&Run");
    std::string visibleWhileGoing;
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        visibleWhileGoing = rig.run.caption;
        rig.engine.BtnRunClick(rig.run);
    };

    rig.engine.BtnRunClick(run2);

    EXPECT_EQ(visibleWhileGoing, "Cancel");
    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun2"), DataWalk(1, 2, kDir, kFile), kCancelClick, "cursor:idle",
                                   "caption:&Run", RunEnd("BtnRun2")));
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\b.txt)"), kAttrArchive) << "the walk stopped before it";
    EXPECT_EQ((std::vector<std::string>{rig.run.caption, run2.caption}), std::vector<std::string>(2, "&Run"));
    EXPECT_FALSE(rig.engine.StopRequested);
}

// Alt+R reaches the first button whose caption marks "R": each Run must give that marker back.
TEST_F(ReentrancyTest, EveryRunGivesTheMarkedLetterBackSoTheNextOneStartsFromTheSameButton) {
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        rig.window.log.clear();
        rig.engine.BtnRunClick(rig.run);
        // The first Run gives the entries their value; the later ones find it there and leave them be.
        const EventLog walk = run == 1 ? DataWalk(1, 5, kDir, kFile) : DataWalkUnchanged(1, 5);
        EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), walk, RunEnd("BtnRun")));
        EXPECT_EQ(rig.run.caption, Text(TextId::kMainRunCaption));
    }
    EXPECT_EQ(std::string(Text(TextId::kMainRunCaption)), "&Run");
}

TEST_F(ReentrancyTest, BoxesToggledDuringAWalkCountOnlyFromTheNextCommand) {
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        // Unlike in the test with a nested command, nothing reads the boxes again here, so the
        // pair computed at the start holds to the last entry.
        rig.window.boxes.readOnlyD = rig.window.boxes.hiddenD = false;
        rig.window.boxes.archiveD = true;
        rig.window.boxes.archiveF = rig.window.boxes.sysFileF = false;
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.window.log, Join(RunStart("BtnRun"), DataWalk(1, 5, kDir, kFile), RunEnd("BtnRun")));
    EXPECT_EQ(rig.engine.DirAttr, kDir);
    EXPECT_EQ(rig.engine.FileAttr, kFile);

    // Emptied so that the next comparison sees the second command alone. The pump count is not
    // reset, so the hook for pump 2 stays idle.
    rig.window.log.clear();
    rig.window.path = R"(C:\Data\a.txt)";
    rig.engine.BtnRunClick(rig.one);
    EXPECT_EQ(rig.window.log, JustThisOne(R"(C:\Data\a.txt)", kAttrNormal));
    // Both values are worked out anew by a command, even when its path is a file and the folder
    // value goes unused.
    EXPECT_EQ(rig.engine.DirAttr, kAttrDirectory | kAttrArchive);
}

}  // namespace
}  // namespace tarvik::fakes
