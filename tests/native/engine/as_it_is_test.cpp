// Boxes "as it is": a command gives each entry the pair's attributes but keeps the entry's own under
// the keep masks, in a Run and in "just this one"; a command nested in a walk's pump computes the masks
// afresh with the pair; what already has its value is not journaled, and an undo puts back the rest.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine_rig.h"

namespace tarvik::fakes {
namespace {

// A user's profile as copied from an old machine: hidden and system entries, read-only files.
const char kProfile[] = R"(
    C:\Profile\
    C:\Profile\AppData\|12
    C:\Profile\AppData\settings.ini|23
    C:\Profile\NTUSER.DAT|27
    C:\Profile\Documents\|11
    C:\Profile\Documents\desktop.ini|26
    C:\Profile\Documents\cd.txt|21
    C:\Profile\Documents\plain.txt|20
)";

uint32_t Shown(std::optional<uint32_t> value) {
    return value ? *value & (kBoxAttributes | kAttrDirectory) : ~0u;
}

struct ProfileRig : EngineRig {
    ProfileRig() {
        for (const std::string& path : BuildTree(fs, kProfile))
            before[path] = *fs.AttributesOf(path);
        // Files lose Read-only and keep Archive; Hidden and System stay as they are everywhere.
        window.boxes = AttributeBoxes{};
        window.boxes.asItIsD = window.boxes.asItIsF = kAttrHidden | kAttrSystem;
        window.path = R"(C:\Profile)";
    }
    std::map<std::string, uint32_t> Now() const {
        std::map<std::string, uint32_t> now;
        for (const auto& entry : before)
            now[entry.first] = Shown(fs.AttributesOf(entry.first));
        return now;
    }
    std::map<std::string, uint32_t> before;
};

TEST(AsItIs, ARunTakesReadOnlyOffAndKeepsEveryHiddenAndSystemBitThenUndoPutsAllBack) {
    ProfileRig rig;
    rig.engine.BtnRunClick(rig.run);

    const std::map<std::string, uint32_t> expected = {
        {R"(C:\Profile)", 0x10},
        {R"(C:\Profile\AppData)", 0x12},
        {R"(C:\Profile\AppData\settings.ini)", 0x22},
        {R"(C:\Profile\NTUSER.DAT)", 0x26},
        {R"(C:\Profile\Documents)", 0x10},  // a folder's Read-only goes too: that box is not "as it is"
        {R"(C:\Profile\Documents\desktop.ini)", 0x26},
        {R"(C:\Profile\Documents\cd.txt)", 0x20},
        {R"(C:\Profile\Documents\plain.txt)", 0x20},
    };
    EXPECT_EQ(rig.Now(), expected);
    // What already had its value is not journaled: the top, desktop.ini, plain.txt.
    const std::string journal = rig.journals.Content("j0001");
    for (const char* unchanged : {"\tC:\\Profile\t", "desktop.ini", "plain.txt"})
        EXPECT_EQ(journal.find(std::string(unchanged) + "\t"), std::string::npos) << unchanged;
    EXPECT_NE(journal.find("00000027\t000000a6\tC:\\Profile\\NTUSER.DAT\t"), std::string::npos) << journal;

    FakeButton undo{rig.window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};
    rig.engine.BtnUndoClick(undo);
    std::map<std::string, uint32_t> before;
    for (const auto& entry : rig.before)
        before[entry.first] = Shown(entry.second);
    EXPECT_EQ(rig.Now(), before);
}

TEST(AsItIs, JustThisOneKeepsTheEntrysOwnBitsUnderTheMask) {
    struct Case {
        const char* path;
        uint32_t asItIs;  // folders and files alike
        uint32_t after;
    };
    const Case cases[] = {
        {R"(C:\Profile\NTUSER.DAT)", kAttrHidden | kAttrSystem, 0x26},
        {R"(C:\Profile\NTUSER.DAT)", kAttrReadOnly, 0x21},
        {R"(C:\Profile\NTUSER.DAT)", kBoxAttributes, 0x27},
        {R"(C:\Profile\NTUSER.DAT)", 0, 0x20},
        {R"(C:\Profile\AppData)", kAttrHidden, 0x12},
        {R"(C:\Profile\AppData)", kAttrSystem, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " keeping " + std::to_string(c.asItIs));
        ProfileRig rig;
        rig.window.boxes.asItIsD = rig.window.boxes.asItIsF = c.asItIs;
        rig.window.path = c.path;
        rig.engine.BtnRunClick(rig.one);
        EXPECT_EQ(Shown(rig.fs.AttributesOf(c.path)), c.after);
        EXPECT_EQ(rig.window.log.back(), "cursor:idle");
    }
}

// The masks count from the next command on, like the pair: a box put "as it is" during a walk changes
// nothing until a command nested in the walk's pump computes them afresh, for the walk's later
// entries too.
TEST(AsItIs, ACommandNestedInAWalkComputesTheMasksAfresh) {
    ProfileRig rig;
    rig.window.boxes.asItIsD = rig.window.boxes.asItIsF = 0;
    rig.window.onPump = [&](int pump) {
        if (pump == 2)
            rig.window.boxes.asItIsF = kAttrHidden | kAttrSystem;  // no command yet: no effect
        if (pump == 3) {
            rig.window.path = R"(C:\Profile\NTUSER.DAT)";
            rig.engine.BtnRunClick(rig.one);
            rig.window.path = R"(C:\Profile)";
        }
    };
    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Profile\AppData\settings.ini)")), 0x20u) << "before the nested command";
    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Profile\NTUSER.DAT)")), 0x26u) << "the nested command's own";
    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Profile\Documents\desktop.ini)")), 0x26u) << "after it";
    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Profile\Documents)")), 0x10u) << "folders: no folder box changed";
}

}  // namespace
}  // namespace tarvik::fakes
