/*
 * Checks how the main window's settings travel between registry text and controls. A restore reads
 * the values under "Main", converts them and applies them through the window's setters; a save
 * reads the controls back and writes them in a fixed order. The order of calls matters: a save
 * writes nothing until a restore has gone through, and the save at destroy runs only if the one at
 * close query did not succeed. The fake window counts state changes as clicks, so the tests can
 * also tell a value that was applied from one that merely matched.
 */
#include "app/stored_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/browse_selection.h"
#include "registry_fake.h"

namespace tarvik {
namespace {

using namespace std::string_literals;

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr char kSettings[] = "Software\\Tarvik\\TarvikAttributes";
constexpr char kMain[] = "Software\\Tarvik\\TarvikAttributes\\Main";

// Ties a stored value to its check box and to the state the box starts with. Only faArchiveF
// starts checked, which makes it the box to use when a stored "False" has to show an effect.
struct Box {
    const char* valueName;
    ControlId id;
    bool design;  // state before anything is restored
};

// In the order the values are stored.
const std::vector<Box> kBoxes = {
    {"faArchiveD_Checked", kIdFaArchiveD, false},   {"faArchiveF_Checked", kIdFaArchiveF, true},
    {"faHiddenD_Checked", kIdFaHiddenD, false},     {"faHiddenF_Checked", kIdFaHiddenF, false},
    {"faReadOnlyD_Checked", kIdFaReadOnlyD, false}, {"faReadOnlyF_Checked", kIdFaReadOnlyF, false},
    {"faSysFileD_Checked", kIdFaSysFileD, false},   {"faSysFileF_Checked", kIdFaSysFileF, false},
};

// The order is part of the contract: it is compared with the write log, and DesignContents uses
// the same positions. The "as it is" names are left out because a save writes them only once that
// state has been used.
const std::vector<std::string> kAllValueNames = {
    "FormVersion",       "BrowseFolderDlg_Selection", "faArchiveD_Checked",  "faArchiveF_Checked", "faHiddenD_Checked",
    "faHiddenF_Checked", "faReadOnlyD_Checked",       "faReadOnlyF_Checked", "faSysFileD_Checked", "faSysFileF_Checked",
};

// Cuts the name at its underscore and adds the other suffix: "faArchiveD_Checked" becomes
// "faArchiveD_AsItIs".
std::string AsItIsName(const Box& box) {
    const std::string name = box.valueName;
    return name.substr(0, name.find('_')) + "_AsItIs";
}

// The main window as the settings see it, with its design state. Like the real check boxes, a box
// whose state changes fires its click handler; setting the state it has fires nothing.
class FakeWindow : public SettingsWindow {
  public:
    // The given paths are the only ones taken for existing folders, matched exactly as spelled.
    // The lambda keeps its own copy because the parameter is gone once the constructor returns.
    explicit FakeWindow(std::set<std::string> folders = {})
        : selection_([folders](const std::string& path) { return folders.count(path) != 0; }) {
        // Fills the map directly instead of through SetChecked, so that the starting state counts
        // no clicks.
        for (const Box& box : kBoxes) {
            checked_[box.id] = box.design;
        }
    }

    std::string Selection() const override { return selection_.Text(); }
    // The text passes through BrowseSelection, so what Selection returns can differ from what was
    // set: the existing folder C:\Temp comes back as C:\Temp\.
    void SetSelection(const std::string& text) override { selection_.Set(text); }
    // at() throws for a control that is not in kBoxes, so a property bound to a wrong id cannot
    // pass unnoticed.
    bool IsChecked(ControlId box) const override { return checked_.at(box); }
    void SetChecked(ControlId box, bool checked) override {
        if (checked_.at(box) != checked) {
            checked_[box] = checked;
            ++clicks[box];
        }
    }
    // The checked state stays beneath, as the real box keeps it to come back to.
    bool IsAsItIs(ControlId box) const override { return asItIs_.count(box) != 0; }
    void SetAsItIs(ControlId box, bool asItIs) override {
        if (IsAsItIs(box) == asItIs)
            return;
        if (asItIs)
            asItIs_.insert(box);
        else
            asItIs_.erase(box);
        // Counted in the same map as changes of the checked state, so a box that changes in both
        // respects counts two clicks.
        ++clicks[box];
    }

    // A box that was not clicked has no entry, and at() would throw for it, hence the look-up
    // first.
    int Clicks(ControlId box) const { return clicks.count(box) ? clicks.at(box) : 0; }
    int TotalClicks() const {
        int total = 0;
        for (const auto& entry : clicks) {
            total += entry.second;
        }
        return total;
    }
    // Compares states only. A box changed and changed back would pass, which is why tests that
    // expect no activity also check the click count.
    bool InDesignState() const {
        for (const Box& box : kBoxes) {
            if (checked_.at(box.id) != box.design) {
                return false;
            }
        }
        return selection_.Text().empty() && asItIs_.empty();
    }

    std::map<ControlId, int> clicks;

  private:
    BrowseSelection selection_;
    std::map<ControlId, bool> checked_;
    std::set<ControlId> asItIs_;
};

// One start of the program as the stored settings see it: the registry, the main window in its design
// state, and the settings over the two. The settings touch the registry only when asked.
struct SettingsRig {
    explicit SettingsRig(std::set<std::string> folders = {}) : window(std::move(folders)) {}

    FakeRegistry fake;
    FakeWindow window;
    // Must stay the last member: it is built from the registry and the window, and its properties
    // go on reading and changing that window.
    StoredSettings settings{fake, MainWindowProperties(window)};
};

// The rig is a base class so that tests can name fake, window and settings directly. GoogleTest
// builds a new fixture for each test, so each one starts with an empty registry and an untouched
// window.
class StoredSettingsTest : public testing::Test, protected SettingsRig {};

// What "Main" holds, as name=text in stored order; values not stored as REG_SZ text show as "?".
std::vector<std::string> MainContents(const FakeRegistry& fake) {
    std::vector<std::string> contents;
    for (const std::string& name : fake.ValueNames(kUser, kMain)) {
        // Names come in the order they were first stored, so comparing the result also checks the
        // order of a first save.
        contents.push_back(name + "=" + fake.GetText(kUser, kMain, name).value_or("?"));
    }
    return contents;
}

// Each of the ten values as name=text, in the list order whatever the stored order.
std::vector<std::string> StoredTexts(const FakeRegistry& fake) {
    std::vector<std::string> texts;
    for (const std::string& name : kAllValueNames) {
        // Here a value that is missing altogether shows as "?" too, because the names come from
        // the fixed list and not from the registry.
        texts.push_back(name + "=" + fake.GetText(kUser, kMain, name).value_or("?"));
    }
    return texts;
}

// What a save writes for an untouched window. Tests change single entries by position: 0 is the
// version, 1 the selection and 2 to 9 the boxes in kBoxes order.
std::vector<std::string> DesignContents() {
    return {"FormVersion=0",
            "BrowseFolderDlg_Selection=",
            "faArchiveD_Checked=False",
            "faArchiveF_Checked=True",
            "faHiddenD_Checked=False",
            "faHiddenF_Checked=False",
            "faReadOnlyD_Checked=False",
            "faReadOnlyF_Checked=False",
            "faSysFileD_Checked=False",
            "faSysFileF_Checked=False"};
}

TEST_F(StoredSettingsTest, FirstStartCreatesTheKeyAndAppliesNothing) {
    settings.RestoreSettings();

    // The restore creates the settings key itself but not its "Main" section, which appears only
    // with the first save.
    EXPECT_TRUE(fake.HasKey(kUser, kSettings));
    EXPECT_FALSE(fake.HasKey(kUser, kMain));
    EXPECT_TRUE(fake.ValueNames(kUser, kSettings).empty());
    EXPECT_TRUE(fake.Writes().empty());
    EXPECT_TRUE(window.InDesignState());
    EXPECT_EQ(window.TotalClicks(), 0);
    // An empty store still counts as read; without that, the save at destroy below would write
    // nothing.
    EXPECT_TRUE(settings.SettingsRead());
    EXPECT_FALSE(settings.SettingsSaved());
    EXPECT_EQ(fake.OpenHandles(), 0u);

    // Leaving with the Exit button: only the destroy moment saves.
    settings.OnDestroy();
    EXPECT_EQ(MainContents(fake), DesignContents());
    // The values belong in "Main"; the key above it must stay without any.
    EXPECT_TRUE(fake.ValueNames(kUser, kSettings).empty());
    EXPECT_TRUE(settings.SettingsSaved());
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

// Two windows over one registry stand for two runs of the program: the first changes and saves,
// the second starts from the design state and must end up the same.
TEST(StoredSettings, RoundTrip) {
    FakeRegistry fake;
    const std::set<std::string> folders = {"C:\\Temp"};
    {
        FakeWindow window(folders);
        StoredSettings settings(fake, MainWindowProperties(window));
        settings.RestoreSettings();
        window.SetChecked(kIdFaArchiveF, false);
        window.SetChecked(kIdFaHiddenD, true);
        window.SetChecked(kIdFaSysFileF, true);
        window.SetSelection("C:\\Temp");
        settings.OnCloseQuery();
        settings.OnDestroy();
    }
    // The selection is stored with its final backslash because the setter had already added it for
    // an existing folder.
    EXPECT_EQ(MainContents(fake), (std::vector<std::string>{"FormVersion=0", "BrowseFolderDlg_Selection=C:\\Temp\\",
                                                            "faArchiveD_Checked=False", "faArchiveF_Checked=False",
                                                            "faHiddenD_Checked=True", "faHiddenF_Checked=False",
                                                            "faReadOnlyD_Checked=False", "faReadOnlyF_Checked=False",
                                                            "faSysFileD_Checked=False", "faSysFileF_Checked=True"}));

    FakeWindow next(folders);
    StoredSettings settings(fake, MainWindowProperties(next));
    settings.RestoreSettings();
    EXPECT_FALSE(next.IsChecked(kIdFaArchiveF));
    EXPECT_TRUE(next.IsChecked(kIdFaHiddenD));
    EXPECT_TRUE(next.IsChecked(kIdFaSysFileF));
    EXPECT_FALSE(next.IsChecked(kIdFaArchiveD));
    EXPECT_EQ(next.Selection(), "C:\\Temp\\");
    // One click for each of the three boxes whose stored state differs from the design state:
    // faArchiveF, faHiddenD and faSysFileF. The other five are restored to the state they already
    // had.
    EXPECT_EQ(next.TotalClicks(), 3);
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

// Each case uses a box on which a wrong result would show. Accepted texts go to a box that starts
// in the opposite state; rejected ones go to a box where a guess such as "1" for true or "0" for
// false would change it.
TEST(StoredSettings, CheckBoxTexts) {
    struct TextCase {
        std::string stored;
        const char* valueName;
        ControlId box;
        bool expected;
    };
    const std::vector<TextCase> cases = {
        {"True", "faArchiveD_Checked", kIdFaArchiveD, true},
        {"true", "faArchiveD_Checked", kIdFaArchiveD, true},
        {"TRUE", "faArchiveD_Checked", kIdFaArchiveD, true},
        {"  True  ", "faArchiveD_Checked", kIdFaArchiveD, true},
        {"\ttRuE\r\n", "faArchiveD_Checked", kIdFaArchiveD, true},
        {"False", "faArchiveF_Checked", kIdFaArchiveF, false},
        {" false ", "faArchiveF_Checked", kIdFaArchiveF, false},
        {"FALSE", "faArchiveF_Checked", kIdFaArchiveF, false},
        // Anything else leaves the design state.
        {"1", "faArchiveD_Checked", kIdFaArchiveD, false},
        {"yes", "faArchiveD_Checked", kIdFaArchiveD, false},
        {"", "faArchiveD_Checked", kIdFaArchiveD, false},
        {"Truex", "faArchiveD_Checked", kIdFaArchiveD, false},
        {"Tru", "faArchiveD_Checked", kIdFaArchiveD, false},
        {"T rue", "faArchiveD_Checked", kIdFaArchiveD, false},
        {"0", "faArchiveF_Checked", kIdFaArchiveF, true},
        {"no", "faArchiveF_Checked", kIdFaArchiveF, true},
        {"", "faArchiveF_Checked", kIdFaArchiveF, true},
        {"Fals", "faArchiveF_Checked", kIdFaArchiveF, true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.valueName) + " stored as '" + c.stored + "'");
        SettingsRig rig;
        rig.fake.PutText(kUser, kMain, c.valueName, c.stored);
        rig.settings.RestoreSettings();
        EXPECT_EQ(rig.window.IsChecked(c.box), c.expected);
        // The comparison with kIdFaArchiveF gives the box's design state, as only that box starts
        // checked. "True" for faArchiveD is true against false, so one click; "0" for faArchiveF
        // is true against true, so none.
        const bool changed = c.expected != (c.box == kIdFaArchiveF);
        EXPECT_EQ(rig.window.Clicks(c.box), changed ? 1 : 0);
        EXPECT_EQ(rig.window.TotalClicks(), changed ? 1 : 0);
    }
}

TEST_F(StoredSettingsTest, EachChangedBoxClicksOnce) {
    for (const Box& box : kBoxes) {
        // Stores the design state of each box first, so that five of the eight values are present
        // but change nothing.
        fake.PutText(kUser, kMain, box.valueName, box.design ? "True" : "False");
    }
    // These overwrite three of the values just stored with the opposite state, in mixed case and
    // with blanks.
    fake.PutText(kUser, kMain, "faArchiveF_Checked", "False");
    fake.PutText(kUser, kMain, "faHiddenD_Checked", "true");
    fake.PutText(kUser, kMain, "faSysFileF_Checked", " TRUE ");
    settings.RestoreSettings();
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.valueName);
        const bool changed = box.id == kIdFaArchiveF || box.id == kIdFaHiddenD || box.id == kIdFaSysFileF;
        EXPECT_EQ(window.IsChecked(box.id), changed ? !box.design : box.design);
        EXPECT_EQ(window.Clicks(box.id), changed ? 1 : 0);
    }
}

// An error in one control's value is kept to that control: the restore does not throw and goes on
// with the next entry. The form version is treated differently, as its own test shows.
TEST(StoredSettings, BadValueLeavesOnlyItsControl) {
    struct BadCase {
        const char* what;
        std::function<void(FakeRegistry&)> spoil;
    };
    const std::vector<BadCase> cases = {
        {"DWORD", [](FakeRegistry& f) { f.PutValue(kUser, kMain, "faArchiveF_Checked", kRegDword, "\0\0\0\0"s); }},
        {"binary", [](FakeRegistry& f) { f.PutValue(kUser, kMain, "faArchiveF_Checked", kRegBinary, "False\0"s); }},
        {"unreadable",
         [](FakeRegistry& f) {
             // A good "False" is stored before the query is made to fail, so only the failed read
             // can explain why the box stays checked.
             f.PutText(kUser, kMain, "faArchiveF_Checked", "False");
             f.FailQuery(kUser, kMain, "faArchiveF_Checked");
         }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig rig;
        // The neighbours come from both sides of the spoiled entry in stored order: the selection
        // and faArchiveD before it, faHiddenF after it.
        rig.fake.PutText(kUser, kMain, "BrowseFolderDlg_Selection", "D:\\Data");
        rig.fake.PutText(kUser, kMain, "faArchiveD_Checked", "True");
        rig.fake.PutText(kUser, kMain, "faHiddenF_Checked", "True");
        c.spoil(rig.fake);
        rig.settings.RestoreSettings();
        EXPECT_TRUE(rig.window.IsChecked(kIdFaArchiveF));  // kept its design state
        EXPECT_EQ(rig.window.Clicks(kIdFaArchiveF), 0);
        EXPECT_TRUE(rig.window.IsChecked(kIdFaArchiveD));  // the entries before and after still apply
        EXPECT_TRUE(rig.window.IsChecked(kIdFaHiddenF));
        // This rig knows no folders, so the path is taken as it stands and gains no backslash.
        EXPECT_EQ(rig.window.Selection(), "D:\\Data");
        // The restore still counts as done, which is the condition for a later save.
        EXPECT_TRUE(rig.settings.SettingsRead());
    }
}

// Both text types are read alike and the variable stays as written. The unexpanded path is not a
// known folder, so no backslash is added either.
TEST_F(StoredSettingsTest, ExpandableTextIsTakenUnexpanded) {
    fake.PutValue(kUser, kMain, "BrowseFolderDlg_Selection", kRegExpandSz, "%USERPROFILE%\\Docs\0"s);
    fake.PutValue(kUser, kMain, "faReadOnlyD_Checked", kRegExpandSz, "True\0"s);
    settings.RestoreSettings();
    EXPECT_EQ(window.Selection(), "%USERPROFILE%\\Docs");
    EXPECT_TRUE(window.IsChecked(kIdFaReadOnlyD));
}

TEST(StoredSettings, SelectionGoesThroughItsSetter) {
    struct SelectionCase {
        std::string stored;
        std::string expected;
    };
    const std::vector<SelectionCase> cases = {
        {"C:\\Temp", "C:\\Temp\\"},       // an existing folder gains its backslash
        {"  C:\\Temp \t", "C:\\Temp\\"},  // after trimming
        {"C:\\Temp\\", "C:\\Temp\\"},    {"C:\\Temp\\a.txt", "C:\\Temp\\a.txt"},  // not a folder
        {"C:\\Gone", "C:\\Gone"},        {"", ""},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        // Only C:\Temp exists as a folder in this rig; every other path must come through without
        // an added backslash.
        SettingsRig rig({"C:\\Temp"});
        rig.fake.PutText(kUser, kMain, "BrowseFolderDlg_Selection", c.stored);
        rig.settings.RestoreSettings();
        EXPECT_EQ(rig.window.Selection(), c.expected);
        // The save writes what the window now holds, not what was read: a stored "  C:\Temp \t" is
        // replaced by C:\Temp\.
        rig.settings.OnDestroy();
        EXPECT_EQ(rig.fake.GetText(kUser, kMain, "BrowseFolderDlg_Selection"), c.expected);
    }
}

// A version of the wrong type or one that cannot be read ends the restore before any control is
// touched. The settings then count as not read, and both save moments pass silently, so the stored
// values are not overwritten with design defaults.
TEST(StoredSettings, UnreadableFormVersionStopsTheRestoreAndEverySave) {
    struct VersionCase {
        const char* what;
        std::function<void(FakeRegistry&)> spoil;
        const char* message;
    };
    const std::vector<VersionCase> cases = {
        {"DWORD", [](FakeRegistry& f) { f.PutValue(kUser, kMain, "FormVersion", kRegDword, "\0\0\0\0"s); },
         "Invalid data type for 'FormVersion'"},
        {"unreadable",
         [](FakeRegistry& f) {
             f.PutText(kUser, kMain, "FormVersion", "0");
             f.FailQuery(kUser, kMain, "FormVersion");
         },
         "Failed to get data for 'FormVersion'"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig rig;
        // These two values are good and would change the window, so the design state checked below
        // proves that they were not applied.
        rig.fake.PutText(kUser, kMain, "faHiddenD_Checked", "True");
        rig.fake.PutText(kUser, kMain, "BrowseFolderDlg_Selection", "D:\\Data");
        c.spoil(rig.fake);
        EXPECT_EQ(ErrorOf([&] { rig.settings.RestoreSettings(); }), c.message);
        EXPECT_TRUE(rig.window.InDesignState());
        EXPECT_FALSE(rig.settings.SettingsRead());
        EXPECT_EQ(rig.fake.OpenHandles(), 0u);

        // Changes a box after the failed restore, so that a save, if one took place, would have
        // something new to write.
        rig.window.SetChecked(kIdFaSysFileD, true);
        rig.settings.OnCloseQuery();
        rig.settings.OnDestroy();
        // The seeding calls bypass the write log, so an empty log means that the settings
        // themselves wrote nothing.
        EXPECT_TRUE(rig.fake.Writes().empty());
        EXPECT_EQ(rig.fake.GetText(kUser, kMain, "faHiddenD_Checked"), "True");
        EXPECT_EQ(rig.fake.GetValue(kUser, kMain, "faSysFileD_Checked"), std::nullopt);
    }
}

// Only a negative version keeps the stored values from being applied. Text that is not a number
// counts as 0 and therefore lets them through, as an empty text does.
TEST(StoredSettings, VersionDecidesWhetherValuesApply) {
    struct VersionCase {
        std::string stored;
        bool applied;
    };
    const std::vector<VersionCase> cases = {
        {"0", true},   {"7", true},   {"abc", true},    {"", true},
        {" 3 ", true}, {"-1", false}, {" -5\t", false}, {"-2147483648", false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE("FormVersion '" + c.stored + "'");
        SettingsRig rig;
        rig.fake.PutText(kUser, kMain, "FormVersion", c.stored);
        rig.fake.PutText(kUser, kMain, "faArchiveF_Checked", "False");
        rig.fake.PutText(kUser, kMain, "BrowseFolderDlg_Selection", "D:\\Data");
        rig.settings.RestoreSettings();
        // The stored text is "False" and the box starts checked, so it is still checked exactly
        // when the values were not applied.
        EXPECT_EQ(rig.window.IsChecked(kIdFaArchiveF), !c.applied);
        EXPECT_EQ(rig.window.Selection(), c.applied ? "D:\\Data" : "");
        EXPECT_TRUE(rig.settings.SettingsRead());

        // Either way the settings count as read: all ten are written, the version as "0".
        rig.settings.OnDestroy();
        // Starts from the design state and puts in the two stored values only if they were
        // applied. With version "-1" the save thus replaces D:\Data with an empty selection.
        std::vector<std::string> expected = DesignContents();
        if (c.applied) {
            expected[1] = "BrowseFolderDlg_Selection=D:\\Data";
            expected[3] = "faArchiveF_Checked=False";
        }
        // Compared in list order because the three seeded values were stored before the rest and
        // keep their places in the registry.
        EXPECT_EQ(StoredTexts(rig.fake), expected);
    }
}

// The whole trimmed text must be one decimal number with at most one sign, otherwise the result is
// 0. Numbers outside the range of int also give 0 and are neither clamped nor wrapped: 2147483647
// is kept, 2147483648 becomes 0.
TEST(StoredSettings, ParsesTheVersion) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 0},
        {"7", 7},
        {" 12\t", 12},
        {"-1", -1},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"1x", 0},
        {"--1", 0},
        {"-", 0},
        {"0x10", 0},
        {"1 2", 0},
        {"2147483647", INT_MAX},
        {"2147483648", 0},
        {"-2147483648", INT_MIN},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"007", 7},
    };
    for (const auto& c : cases) {
        // The quotes in the message make blanks and empty texts visible when a case fails.
        EXPECT_EQ(ParseSettingsVersion(c.first), c.second) << "'" << c.first << "'";
    }
}

// Strips blanks and the control characters below them, NUL included, from both ends. Bytes from
// 0x7F up must stay; where char is signed, those from 0x80 up are negative, so a plain signed
// comparison with a blank would strip them too.
TEST(StoredSettings, TrimsControlCharactersOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},           {" \t\r\n", ""},  {" a b ", "a b"},         {"\x01x\x1f", "x"},
        {"!", "!"},         {"\x7f", "\x7f"}, {"\xC3\x84", "\xC3\x84"},  // UTF-8 bytes are text, not blanks
        {" \xA0 ", "\xA0"}, {"\0a\0"s, "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimControls(c.first), c.second) << "'" << c.first << "'";
    }
}

// Only the ends are trimmed; the blank inside "My Files" belongs to the path and must be kept.
TEST_F(StoredSettingsTest, SavedTextsAreTrimmed) {
    settings.RestoreSettings();
    window.SetSelection(" \tC:\\My Files\\x \r\n");
    settings.OnDestroy();
    EXPECT_EQ(fake.GetText(kUser, kMain, "BrowseFolderDlg_Selection"), "C:\\My Files\\x");
}

TEST_F(StoredSettingsTest, FailedSaveAtCloseQueryIsRetriedAtDestroy) {
    settings.RestoreSettings();
    window.SetChecked(kIdFaHiddenD, true);
    window.SetChecked(kIdFaSysFileF, true);
    // faHiddenD is fifth in stored order, so four values get through before the failure.
    // faSysFileF comes later and shows whether the save went on regardless.
    fake.FailSet(kUser, kMain, "faHiddenD_Checked");

    EXPECT_EQ(ErrorOf([&] { settings.OnCloseQuery(); }), "Failed to set data for 'faHiddenD_Checked'");
    // Staying unsaved is what makes the destroy moment try again instead of treating the work as
    // done.
    EXPECT_FALSE(settings.SettingsSaved());
    // What came before the failing value is written; nothing after it.
    EXPECT_EQ(MainContents(fake), (std::vector<std::string>{"FormVersion=0", "BrowseFolderDlg_Selection=",
                                                            "faArchiveD_Checked=False", "faArchiveF_Checked=True"}));
    EXPECT_EQ(fake.OpenHandles(), 0u);

    fake.ClearFailures();
    // The retry writes the whole set again from the start. The four values already present are
    // overwritten in place, so the stored order is the same as after an undisturbed save.
    settings.OnDestroy();
    EXPECT_TRUE(settings.SettingsSaved());
    std::vector<std::string> expected = DesignContents();
    expected[4] = "faHiddenD_Checked=True";
    expected[9] = "faSysFileF_Checked=True";
    EXPECT_EQ(MainContents(fake), expected);
}

// The log keeps every write, repeated ones included, so a second save at destroy would show as
// twenty names instead of ten.
TEST_F(StoredSettingsTest, WritesOnceWhenCloseQueryAndDestroyBothCome) {
    settings.RestoreSettings();
    settings.OnCloseQuery();
    settings.OnDestroy();
    std::vector<std::string> written;
    for (const FakeRegistry::Write& write : fake.Writes()) {
        written.push_back(write.name);
    }
    EXPECT_EQ(written, kAllValueNames);
}

// Not even an empty key may be left behind, and neither moment reports an error; the settings
// simply stay unsaved.
TEST_F(StoredSettingsTest, NothingIsWrittenWithoutARestore) {
    settings.OnCloseQuery();
    settings.OnDestroy();
    EXPECT_TRUE(fake.Writes().empty());
    EXPECT_EQ(fake.KeyCount(), 0u);
    EXPECT_FALSE(settings.SettingsSaved());
}

// The restore passes although "Main" is barred, because it does not create the section. The save
// needs it and throws, naming the section without the path above it.
TEST_F(StoredSettingsTest, SectionThatCannotBeCreated) {
    fake.FailCreate(kUser, kMain);
    settings.RestoreSettings();
    EXPECT_EQ(ErrorOf([&] { settings.SaveSettings(); }), "Failed to create key Main");
    EXPECT_FALSE(settings.SettingsSaved());
    EXPECT_TRUE(fake.Writes().empty());
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

TEST_F(StoredSettingsTest, SettingsKeyThatCannotBeCreatedReadsAsEmpty) {
    // The restore cannot create its key but carries on as if the store were empty. The problem is
    // reported only when a save needs the key, this time with the full path below the root.
    fake.FailCreate(kUser, kSettings);
    settings.RestoreSettings();
    EXPECT_TRUE(settings.SettingsRead());
    EXPECT_TRUE(window.InDesignState());
    EXPECT_EQ(ErrorOf([&] { settings.SaveSettings(); }), "Failed to create key Software\\Tarvik\\TarvikAttributes");
    EXPECT_TRUE(fake.Writes().empty());
}

TEST(StoredSettings, ShowRestoresFirstAndAlwaysRunsTheShowHandler) {
    struct ShowCase {
        const char* what;
        bool spoilVersion;
        std::vector<std::string> events;
    };
    // The text of the show event records the box's state at that moment: "checked" proves that the
    // restore ran before the show handler, "unchecked" that a failed restore applied nothing.
    const std::vector<ShowCase> cases = {
        {"restore succeeds", false, {"show: faHiddenD checked"}},
        {"restore fails", true, {"error: Invalid data type for 'FormVersion'", "show: faHiddenD unchecked"}},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig rig;
        rig.fake.PutText(kUser, kMain, "faHiddenD_Checked", "True");
        if (c.spoilVersion) {
            rig.fake.PutValue(kUser, kMain, "FormVersion", kRegBinary, "0\0"s);
        }
        std::vector<std::string> events;
        // OnShow hands a restore error to the first callback instead of throwing it, and then runs
        // the second one in either case.
        rig.settings.OnShow([&](const std::exception& error) { events.push_back("error: "s + error.what()); },
                            [&] {
                                events.push_back(rig.window.IsChecked(kIdFaHiddenD) ? "show: faHiddenD checked"
                                                                                    : "show: faHiddenD unchecked");
                            });
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(rig.settings.SettingsRead(), !c.spoilVersion);
    }
}

TEST(StoredSettings, PropertiesOfTheMainWindowInStoredOrder) {
    FakeWindow window;
    const std::vector<StoredProperty> properties = MainWindowProperties(window);
    // The version is not one of the window's properties. It is put in front here so that the names
    // can be compared with the full list.
    std::vector<std::string> names = {"FormVersion"};
    for (const StoredProperty& property : properties) {
        names.push_back(property.valueName);
    }
    std::vector<std::string> expected = kAllValueNames;
    for (const Box& box : kBoxes)
        expected.push_back(AsItIsName(box));
    EXPECT_EQ(names, expected);
    // Each name reaches its own control.
    for (std::size_t i = 1; i <= kBoxes.size(); ++i) {
        const Box& box = kBoxes[i - 1];
        SCOPED_TRACE(box.valueName);
        // Applies the opposite of the design state, so that a name wired to another box would
        // leave this one unchanged and be noticed.
        properties[i].apply(box.design ? "False" : "True");
        EXPECT_EQ(window.IsChecked(box.id), !box.design);
        EXPECT_EQ(properties[i].get(), box.design ? "False" : "True");
    }
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        // Skips the selection and the eight checked states: for the first box this is 1 + 8 + 0 =
        // 9.
        const StoredProperty& asItIs = properties[1 + kBoxes.size() + i];
        SCOPED_TRACE(asItIs.valueName);
        asItIs.apply("True");
        EXPECT_TRUE(window.IsAsItIs(kBoxes[i].id));
        EXPECT_EQ(asItIs.get(), "True");
    }
}

// A store without any "as it is" value, every store written before there was the state, gives no box
// in it; one never used writes none, so such a user's store stays as it always was.
TEST_F(StoredSettingsTest, AStoreWithoutAsItIsValuesGivesNoneAndGetsNone) {
    // Every box gets a stored checked state and none gets an "as it is" value.
    for (const Box& box : kBoxes)
        fake.PutText(kUser, kMain, box.valueName, "True");
    settings.RestoreSettings();
    for (const Box& box : kBoxes)
        EXPECT_FALSE(window.IsAsItIs(box.id)) << box.valueName;
    settings.OnDestroy();
    std::vector<std::string> stored;
    // Builds the expected store from the design contents by turning each box entry to "True"; the
    // version and the selection have no "_Checked=" and are taken over.
    for (const std::string& text : DesignContents())
        stored.push_back(text.find("_Checked=") != std::string::npos ? text.substr(0, text.find('=')) + "=True" : text);
    std::vector<std::string> contents = MainContents(fake);  // in the order first written
    // The seeded box values were stored before the version and the selection, so the order differs
    // from that of a first save. Sorting both sides compares the content alone.
    std::sort(contents.begin(), contents.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(contents, stored);
}

// The two states of a box are stored separately, so that leaving "as it is" can bring back the
// checked state beneath. One box is checked beneath and one is not, to show that neither state is
// derived from the other.
TEST(StoredSettings, AsItIsStatesRoundTripOverTheCheckedStatesTheyKeep) {
    FakeRegistry fake;
    {
        FakeWindow window;
        StoredSettings settings(fake, MainWindowProperties(window));
        settings.RestoreSettings();
        window.SetChecked(kIdFaReadOnlyF, true);
        window.SetAsItIs(kIdFaReadOnlyF, true);  // checked beneath
        window.SetAsItIs(kIdFaHiddenD, true);    // unchecked beneath
        settings.OnDestroy();
    }
    std::vector<std::string> expected = DesignContents();
    expected[7] = "faReadOnlyF_Checked=True";
    // The new entries follow the ten usual ones in box order, faHiddenD before faReadOnlyF,
    // although the window was changed in the opposite order.
    expected.push_back("faHiddenD_AsItIs=True");
    expected.push_back("faReadOnlyF_AsItIs=True");
    EXPECT_EQ(MainContents(fake), expected);

    {
        FakeWindow next;
        StoredSettings settings(fake, MainWindowProperties(next));
        settings.RestoreSettings();
        EXPECT_TRUE(next.IsAsItIs(kIdFaReadOnlyF));
        EXPECT_TRUE(next.IsChecked(kIdFaReadOnlyF));
        EXPECT_TRUE(next.IsAsItIs(kIdFaHiddenD));
        EXPECT_FALSE(next.IsChecked(kIdFaHiddenD));
        // faReadOnlyF counts twice, for becoming checked and for becoming "as it is"; faHiddenD
        // counts once because its checked state does not change.
        EXPECT_EQ(next.TotalClicks(), 3) << "one click sound per box that changes, each state its own";
        // Taken out of "as it is" again: "False" is written over the stored value, no other appears.
        next.SetAsItIs(kIdFaHiddenD, false);
        settings.OnDestroy();
    }
    // Position 10 is the first entry after the ten usual ones. The value is overwritten and not
    // removed, and faReadOnlyF keeps its own "True" after it.
    expected[10] = "faHiddenD_AsItIs=False";
    EXPECT_EQ(MainContents(fake), expected);
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

// Blanks around the word and its case do not matter, and any text other than "True" leaves the box
// out of the state, just as for the checked values.
TEST(StoredSettings, AsItIsTextsFollowTheCheckBoxRules) {
    struct Case {
        std::string stored;
        bool asItIs;
    };
    const Case cases[] = {
        {"True", true}, {" true ", true}, {"\tTRUE\r\n", true}, {"False", false},
        {"1", false},   {"yes", false},   {"", false},          {"Truex", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored as '" + c.stored + "'");
        SettingsRig rig;
        rig.fake.PutText(kUser, kMain, "faSysFileD_AsItIs", c.stored);
        rig.settings.RestoreSettings();
        EXPECT_EQ(rig.window.IsAsItIs(kIdFaSysFileD), c.asItIs);
        EXPECT_EQ(rig.window.TotalClicks(), c.asItIs ? 1 : 0);
        // No checked value is stored in these cases, so the box must stay unchecked beneath even
        // when "as it is" is applied.
        EXPECT_FALSE(rig.window.IsChecked(kIdFaSysFileD));
    }
}

}  // namespace
}  // namespace tarvik
