/*
 * Tests a tree walk that sets one attribute value on folders and another on files, run against a
 * fake file system and a fake window. Each test builds a tree, sets DirAttr and FileAttr, calls
 * SetTreeAttributes with a path or pattern, and then compares the window's event log with an
 * expected log in exact order. Attributes read back from the fake show what really changed, and
 * counts of FindFirst calls show which folders were entered. Hooks on attribute reads and on the
 * window's pump let some tests remove an entry, ask for a stop or throw in the middle of a walk.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_rig.h"

namespace tarvik::fakes {
namespace {

// Values that differ from what the fake's entries start with, so every change shows.
constexpr uint32_t kDir = kAttrDirectory | kAttrReadOnly | kAttrHidden;
// Shares no named flag with kDir, so giving a folder the file value, or the reverse, shows up in
// the checks as well.
constexpr uint32_t kFile = kAttrNormal | kAttrArchive | kAttrSystem;

// Gives each test a fresh rig with both values already set. The table-driven tests use plain TEST
// instead, because they need a new rig for every case; they therefore set the values and check for
// open listings themselves.
class WalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rig.engine.DirAttr = kDir;
        rig.engine.FileAttr = kFile;
    }
    // Runs after a failed assertion in the test body too, so every test on this fixture also
    // checks that each listing was closed and that none was read on after its close.
    void TearDown() override {
        EXPECT_EQ(rig.fs.OpenListings(), 0);
        EXPECT_EQ(rig.fs.FindNextAfterClose(), 0);
    }

    EngineRig rig;
};

TEST_F(WalkTest, HandlesEveryEntryBeforeWhatIsBelowItInListingOrder) {
    // A trailing backslash makes a folder, and the digits after | are the starting attributes in
    // hexadecimal. The order of the lines is the order of listing, which is why zeta.txt stands
    // before alpha.txt: a walk that sorted names would fail here.
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\zeta.txt
        C:\Data\Sub\
        C:\Data\Sub\deep\
        C:\Data\Sub\deep\d.txt|21
        C:\Data\Sub\b.txt
        C:\Data\hidden.sys|6
        C:\Data\HiddenDir\|12
        C:\Data\HiddenDir\h.txt|2
        C:\Data\alpha.txt|1
    )");
    rig.engine.SetTreeAttributes(R"(C:\Data)");

    const std::vector<std::string> folders = {R"(C:\Data)", R"(C:\Data\Sub)", R"(C:\Data\Sub\deep)",
                                              R"(C:\Data\HiddenDir)"};
    const std::vector<std::string> files = {R"(C:\Data\zeta.txt)",        R"(C:\Data\Sub\deep\d.txt)",
                                            R"(C:\Data\Sub\b.txt)",       R"(C:\Data\hidden.sys)",
                                            R"(C:\Data\HiddenDir\h.txt)", R"(C:\Data\alpha.txt)"};
    // The walk goes depth first: Sub is finished, down to deep\d.txt and then Sub\b.txt, before
    // its sibling hidden.sys gets its turn. Entries that start out hidden or system are handled
    // like the rest.
    EXPECT_EQ(rig.window.log,
              Join(Handled(R"(C:\Data)", kDir), Handled(R"(C:\Data\zeta.txt)", kFile), Handled(R"(C:\Data\Sub)", kDir),
                   Handled(R"(C:\Data\Sub\deep)", kDir), Handled(R"(C:\Data\Sub\deep\d.txt)", kFile),
                   Handled(R"(C:\Data\Sub\b.txt)", kFile), Handled(R"(C:\Data\hidden.sys)", kFile),
                   Handled(R"(C:\Data\HiddenDir)", kDir), Handled(R"(C:\Data\HiddenDir\h.txt)", kFile),
                   Handled(R"(C:\Data\alpha.txt)", kFile)));
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(rig.fs.AttributesOf(folder), kDir);
        EXPECT_EQ(rig.fs.FindFirstCalls(folder + R"(\*.*)"), 1);
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(rig.fs.AttributesOf(file), kFile);
        EXPECT_EQ(rig.fs.FindFirstCalls(file + R"(\*.*)"), 0);
    }
    // The pattern itself plus one listing per folder: nothing is listed below a file.
    EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 1 + static_cast<int>(folders.size()));
}

TEST_F(WalkTest, SkipsNamesBeginningWithAFullStopWithEverythingBelowThem) {
    // Only a leading full stop counts, so keep.me.txt is handled. The tree has skipped folders at
    // two levels, to show that the rule also holds below the starting folder.
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\.profile
        C:\Data\.cache\
        C:\Data\.cache\blob
        C:\Data\.cache\inner\
        C:\Data\keep.me.txt
        C:\Data\after\
        C:\Data\after\.git\
        C:\Data\after\.git\HEAD
        C:\Data\after\file
    )");
    rig.engine.SetTreeAttributes(R"(C:\Data)");

    EXPECT_EQ(rig.window.log, Join(Handled(R"(C:\Data)", kDir), Handled(R"(C:\Data\keep.me.txt)", kFile),
                                   Handled(R"(C:\Data\after)", kDir), Handled(R"(C:\Data\after\file)", kFile)));
    // The folder is not even listed, so its contents stay out of reach whatever their own names
    // are; blob has no leading full stop and still keeps its value.
    EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Data\.cache\*.*)"), 0);
    EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Data\after\.git\*.*)"), 0);
    // These are the values an entry gets when BuildTree is given none: archive for a file,
    // directory for a folder.
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\.profile)"), kAttrArchive);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\.cache)"), kAttrDirectory);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\.cache\blob)"), kAttrArchive);
}

TEST(WalkPatterns, HandlesWhatThePatternMatchesAndEverythingBelowEachMatch) {
    // The path is written as the log shows it, which may be relative or in the case the caller
    // typed; folder chooses between kDir and kFile as the expected value.
    struct Entry {
        std::string path;
        bool folder;
    };
    // An empty currentFolder leaves the fake's own setting alone. The handled entries stand in
    // walk order, and an empty list means that the log must stay empty.
    struct Case {
        const char* name;
        std::string currentFolder;
        std::string pattern;
        std::vector<Entry> handled;
    };
    // The pattern selects only at the top level; below a match everything is handled. With *.txt
    // the folder notes.txt matches by name, and its file n1 follows although it does not fit the
    // pattern. *.* also takes names without a full stop, such as Empty. A shown path is the typed
    // text up to the last backslash plus the listed name, so c:\DATA\A.TXT gives c:\DATA\a.txt,
    // and a bare notes.txt gets no prefix.
    const Case cases[] = {
        {"literal folder: itself, then its contents",
         "",
         R"(C:\Data)",
         {{R"(C:\Data)", true},
          {R"(C:\Data\a.txt)", false},
          {R"(C:\Data\notes.txt)", true},
          {R"(C:\Data\notes.txt\n1)", false},
          {R"(C:\Data\b.doc)", false},
          {R"(C:\Data\Empty)", true}}},
        {"all entries: only the contents",
         "",
         R"(C:\Data\*.*)",
         {{R"(C:\Data\a.txt)", false},
          {R"(C:\Data\notes.txt)", true},
          {R"(C:\Data\notes.txt\n1)", false},
          {R"(C:\Data\b.doc)", false},
          {R"(C:\Data\Empty)", true}}},
        {"literal file", "", R"(C:\Data\a.txt)", {{R"(C:\Data\a.txt)", false}}},
        {"literal name in other case: shown as typed up to the name, then as listed",
         "",
         R"(c:\DATA\A.TXT)",
         {{R"(c:\DATA\a.txt)", false}}},
        {"wildcard: each match, and below a matching folder",
         "",
         R"(C:\Data\*.txt)",
         {{R"(C:\Data\a.txt)", false}, {R"(C:\Data\notes.txt)", true}, {R"(C:\Data\notes.txt\n1)", false}}},
        {"single-letter wildcard", "", R"(C:\Data\?.*)", {{R"(C:\Data\a.txt)", false}, {R"(C:\Data\b.doc)", false}}},
        {"empty folder given literally", "", R"(C:\Data\Empty)", {{R"(C:\Data\Empty)", true}}},
        {"drive root contents",
         "",
         R"(C:\*.*)",
         {{R"(C:\Data)", true},
          {R"(C:\Data\a.txt)", false},
          {R"(C:\Data\notes.txt)", true},
          {R"(C:\Data\notes.txt\n1)", false},
          {R"(C:\Data\b.doc)", false},
          {R"(C:\Data\Empty)", true},
          {R"(C:\Other)", true},
          {R"(C:\Other\o.txt)", false}}},
        {"relative folder", R"(C:\Data)", "notes.txt", {{"notes.txt", true}, {R"(notes.txt\n1)", false}}},
        {"relative wildcard", R"(C:\Data)", "*.doc", {{"b.doc", false}}},
        {"missing folder", "", R"(C:\Nope)", {}},
        {"inside a missing folder", "", R"(C:\Nope\*.*)", {}},
        {"pattern matching nothing", "", R"(C:\Data\*.xls)", {}},
        {"pattern ending in a backslash", "", R"(C:\Data\)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A walk changes attributes and fills the log, so sharing a rig would let one case affect
        // the next.
        EngineRig rig;
        BuildTree(rig.fs, R"(
            C:\Data\
            C:\Data\a.txt
            C:\Data\notes.txt\
            C:\Data\notes.txt\n1
            C:\Data\b.doc
            C:\Data\Empty\
            C:\Other\
            C:\Other\o.txt
        )");
        if (!c.currentFolder.empty())
            rig.fs.SetCurrentFolder(c.currentFolder);
        rig.engine.DirAttr = kDir;
        rig.engine.FileAttr = kFile;

        rig.engine.SetTreeAttributes(c.pattern);

        EventLog expected;
        for (const Entry& entry : c.handled)
            AppendTo(expected, Handled(entry.path, entry.folder ? kDir : kFile));
        EXPECT_EQ(rig.window.log, expected);
        // Relative and differently cased paths are looked up just as they were logged, so the fake
        // must resolve them against the current folder and ignore case.
        for (const Entry& entry : c.handled) {
            EXPECT_EQ(rig.fs.AttributesOf(entry.path), entry.folder ? kDir : kFile) << entry.path;
        }
        EXPECT_EQ(rig.fs.OpenListings(), 0);
    }
}

TEST_F(WalkTest, ARefusedChangeLeavesTheEntryAsItWasAndTheWalkGoesOn) {
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\locked\|11
        C:\Data\locked\in.txt
        C:\Data\b.txt
    )");
    // Refusing the change on a folder rather than a file also shows that its contents are still
    // walked afterwards.
    rig.fs.Refuse(R"(C:\Data\locked)");
    rig.engine.SetTreeAttributes(R"(C:\Data\*.*)");

    // The log holds the same events for the refused folder as for a changed one, so only the
    // attributes read back below tell the two apart.
    EXPECT_EQ(rig.window.log, Join(Handled(R"(C:\Data\locked)", kDir), Handled(R"(C:\Data\locked\in.txt)", kFile),
                                   Handled(R"(C:\Data\b.txt)", kFile)));
    // This is the |11 from the tree, read as hexadecimal.
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\locked)"), 0x11u);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\locked\in.txt)"), kFile);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\b.txt)"), kFile);
}

// The same tree is walked twice, losing first a file and then a folder, because once the entry is
// gone the walk can no longer tell which it was.
TEST(WalkVanishing, AnEntryGoneBeforeItsReadIsShownLeftAloneAndStillListed) {
    struct Case {
        const char* vanishing;
    };
    const Case cases[] = {{R"(C:\Data\a.txt)"}, {R"(C:\Data\sub)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vanishing);
        EngineRig rig;
        BuildTree(rig.fs, R"(
            C:\Data\
            C:\Data\a.txt
            C:\Data\sub\
            C:\Data\sub\c.txt
            C:\Data\z.txt
        )");
        rig.engine.DirAttr = kDir;
        rig.engine.FileAttr = kFile;
        const std::string vanishing = c.vanishing;
        // Removes the entry after the listing has returned its name but before its attributes are
        // read. The lambda holds rig and vanishing by reference, so both must outlive the walk.
        rig.fs.beforeRead = [&](const std::string& path) {
            if (path == vanishing)
                rig.fs.Remove(path);
        };

        rig.engine.SetTreeAttributes(R"(C:\Data\*.*)");

        EventLog expected;
        // The expected log is derived from the full walk order: the vanished entry is only shown,
        // and entries below it drop out. For C:\Data\sub the first 12 characters of
        // C:\Data\sub\c.txt equal the name plus a backslash, so that file is left out, while z.txt
        // differs and stays.
        for (const char* path : {R"(C:\Data\a.txt)", R"(C:\Data\sub)", R"(C:\Data\sub\c.txt)", R"(C:\Data\z.txt)"}) {
            const std::string entry = path;
            if (entry == vanishing) {
                AppendTo(expected, ShownOnly(entry));
            } else if (entry.compare(0, vanishing.size() + 1, vanishing + "\\") != 0) {
                AppendTo(expected, Handled(entry, entry == R"(C:\Data\sub)" ? kDir : kFile));
            }
        }
        EXPECT_EQ(rig.window.log, expected);
        // Nothing says what it was, so the walk looks below it as below a folder.
        EXPECT_EQ(rig.fs.FindFirstCalls(vanishing + R"(\*.*)"), 1);
        EXPECT_EQ(rig.fs.OpenListings(), 0);
    }
}

TEST_F(WalkTest, ALinkGetsTheFolderValueButIsNotEntered) {
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\a.txt
        C:\Other\
        C:\Other\o.txt|21
    )");
    // This link points back at its own parent, so a walk that entered it would come round to the
    // same folder again and again.
    rig.fs.AddLink(R"(C:\Data\loop)", R"(C:\Data)");
    rig.fs.AddLink(R"(C:\Data\out)", R"(C:\Other)");
    // Added after the links so that it is listed after them, which shows that the walk carries on
    // past a link.
    BuildTree(rig.fs, R"(C:\Data\z.txt)");

    rig.engine.SetTreeAttributes(R"(C:\Data)");

    EXPECT_EQ(rig.window.log,
              Join(Handled(R"(C:\Data)", kDir), Handled(R"(C:\Data\a.txt)", kFile), Handled(R"(C:\Data\loop)", kDir),
                   Handled(R"(C:\Data\out)", kDir), Handled(R"(C:\Data\z.txt)", kFile)));
    EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Data\loop\*.*)"), 0);
    EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Data\out\*.*)"), 0);
    // The target keeps its starting value, so the change went to the link itself and not through
    // it.
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Other)"), kAttrDirectory);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Other\o.txt)"), 0x21u);
}

TEST_F(WalkTest, ALinkGivenLiterallyGetsTheFolderValueOnly) {
    BuildTree(rig.fs, R"(
        C:\Data\
        C:\Data\a.txt
    )");
    rig.fs.AddLink(R"(C:\Data\loop)", R"(C:\Data)");

    rig.engine.SetTreeAttributes(R"(C:\Data\loop)");

    EXPECT_EQ(rig.window.log, Handled(R"(C:\Data\loop)", kDir));
    // The one call is the lookup of the given path; a second would mean that the link had been
    // entered.
    EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 1);
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data)"), kAttrDirectory);
}

TEST(WalkReparseFolders, EntersAReparseFolderOnlyWhenItIsNoLink) {
    struct Case {
        const char* name;
        uint32_t tag;
        bool isLink;  // false: the folder itself, walked like any folder
    };
    // Being a reparse point does not decide the matter; the tag does. Tag 0 stands for an unknown
    // kind and is treated as a link, so the walk stays out when it cannot tell. The last two kinds
    // hold their own contents and must be walked.
    const Case cases[] = {
        {"symbolic link", kTagSymlink, true},
        {"junction", kTagJunction, true},
        {"reparse point whose tag the system does not give", 0, true},
        {"cloud placeholder", kTagCloudPlaceholder, false},
        {"deduplicated folder", kTagDeduplicated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        rig.engine.DirAttr = kDir;
        rig.engine.FileAttr = kFile;
        BuildTree(rig.fs, R"(
            C:\Data\
            C:\Other\
            C:\Other\o.txt
        )");
        if (c.isLink) {
            rig.fs.AddLink(R"(C:\Data\R)", R"(C:\Other)", kAttrDirectory, c.tag);
        } else {
            // The contents are added below R itself, whereas the link case reaches its file only
            // through C:\Other.
            rig.fs.AddReparseFolder(R"(C:\Data\R)", c.tag);
            BuildTree(rig.fs, R"(
                C:\Data\R\online-only.txt
                C:\Data\R\sub\
                C:\Data\R\sub\deep.txt
            )");
        }

        rig.engine.SetTreeAttributes(R"(C:\Data\*.*)");

        const uint32_t folderValue = kDir;
        if (c.isLink) {
            EXPECT_EQ(rig.window.log, Handled(R"(C:\Data\R)", folderValue));
            EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Data\R\*.*)"), 0);
            // Still the default for a file, so nothing was changed through the link.
            EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Other\o.txt)"), kAttrArchive);
        } else {
            EXPECT_EQ(rig.window.log,
                      Join(Handled(R"(C:\Data\R)", folderValue), Handled(R"(C:\Data\R\online-only.txt)", kFile),
                           Handled(R"(C:\Data\R\sub)", kDir), Handled(R"(C:\Data\R\sub\deep.txt)", kFile)));
            EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\R\sub\deep.txt)"), kFile);
        }
        EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Other)"), kAttrDirectory);
        EXPECT_EQ(rig.fs.OpenListings(), 0);
    }
}

// The expected log grows in the same loop as the tree, so the two stay in step if the depth or the
// spacing of the files changes.
TEST_F(WalkTest, WalksAChainOfFoldersFarPastTheOldPathLimitWhole) {
    // Folders of 50 letters, twelve deep, a file in every third: the deepest path is over 600
    // characters long. Each file is listed before the folder added below it afterwards.
    const std::string step(50, 'n');
    std::string folder = R"(C:\Deep)";
    BuildTree(rig.fs, folder + "\\");
    EventLog expected = Handled(folder, kDir);
    std::vector<std::string> files;
    for (int depth = 1; depth <= 12; ++depth) {
        folder += "\\" + step;
        BuildTree(rig.fs, folder + "\\");
        AppendTo(expected, Handled(folder, kDir));
        // Files land at depths 3, 6, 9 and 12. Their paths run from 167 characters, still under
        // the old limit of 260, through 320 at depth 6 and on upwards, so the walk crosses the
        // limit on its way down.
        if (depth % 3 == 0) {
            files.push_back(folder + "\\f" + std::to_string(depth) + ".txt");
            BuildTree(rig.fs, files.back());
            AppendTo(expected, Handled(files.back(), kFile));
        }
    }
    // The deepest path is 7 characters for C:\Deep, 12 times 51 for the steps and 8 for \f12.txt,
    // 627 in all. If it were short the rest would prove nothing about long paths, so the test ends
    // here on failure.
    ASSERT_GT(files.back().size(), 600u);

    rig.engine.SetTreeAttributes(R"(C:\Deep)");

    EXPECT_EQ(rig.window.log, expected);
    for (const std::string& file : files)
        EXPECT_EQ(rig.fs.AttributesOf(file), kFile) << file.size() << " characters";
    // After the loop, folder holds the deepest folder, which checks a long folder path as well as
    // the long file paths.
    EXPECT_EQ(rig.fs.AttributesOf(folder), kDir);
}

TEST_F(WalkTest, StopHandlesOneMoreEntryInEachEnclosingLevelThatHasOne) {
    BuildStopTree(rig.fs);
    // The stop is asked for from inside the walk, at one fixed pump, so the point where it takes
    // effect is the same on every run.
    rig.window.onPump = [&](int pump) {
        if (pump == kStopTreeStopPump)
            rig.engine.StopRequested = true;
    };

    rig.engine.SetTreeAttributes(R"(C:\Top\*.*)");

    EXPECT_EQ(rig.window.log, StopTreeLog({}, kDir, kFile));
    // The extra entries are folders with contents, but nothing is walked after the stop.
    EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Top\a\a2\*.*)"), 0);
    EXPECT_EQ(rig.fs.FindFirstCalls(R"(C:\Top\b\*.*)"), 0);
    // One listing each for Top, a, a1 and f, the chain that was open when the stop came.
    EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 4);
    // The walk leaves the flag set when it returns.
    EXPECT_TRUE(rig.engine.StopRequested);
    // In Top\a the one extra entry is a2, so a3.txt is left alone; in Top it is b, so c.txt is.
    // The files inside a2 and b also keep their values, because those folders are changed but not
    // entered.
    for (const char* untouched : {R"(C:\Top\a\a1\f\s2.txt)", R"(C:\Top\a\a2\y.txt)", R"(C:\Top\a\a3.txt)",
                                  R"(C:\Top\b\x.txt)", R"(C:\Top\c.txt)", R"(C:\Top\a\.skip)"}) {
        EXPECT_EQ(rig.fs.AttributesOf(untouched), kAttrArchive) << untouched;
    }
}

TEST_F(WalkTest, AnExceptionFromThePumpLeavesNoListingOpen) {
    BuildStopTree(rig.fs);
    // Starts at -1, a count no listing can give, so a hook that never reached the throw cannot
    // pass for one that saw no open listings.
    int openAtThrow = -1;
    rig.window.onPump = [&](int pump) {
        if (pump != kStopTreeStopPump)
            return;
        openAtThrow = rig.fs.OpenListings();
        throw std::runtime_error("window gone");
    };

    EXPECT_THROW(rig.engine.SetTreeAttributes(R"(C:\Top\*.*)"), std::runtime_error);
    // Four nested listings were open at the throw, so the zero below means that unwinding closed
    // all of them, not just the innermost.
    EXPECT_EQ(openAtThrow, 4);
    EXPECT_EQ(rig.fs.OpenListings(), 0);
}

}  // namespace
}  // namespace tarvik::fakes
