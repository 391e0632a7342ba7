// What a command could not do: counted, the first entries kept with the system's reason, and said at
// the end instead of the plain done text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_rig.h"

namespace tarvik::fakes {
namespace {

// What the boxes ticked in FailureRig should leave behind: kDir on folders and links, kFile on
// files. If the constructor's boxes change, these two must change with them.
constexpr uint32_t kDir = kAttrDirectory | kAttrReadOnly | kAttrHidden;
constexpr uint32_t kFile = kAttrNormal | kAttrArchive | kAttrSystem;

// These texts must equal what the fake's ErrorMessage gives for kErrorAccessDenied,
// kErrorInvalidName and kErrorFileNotFound, because the details are compared as whole strings.
const char kDenied[] = "Access is denied.";
const char kBadName[] = "The filename, directory name, or volume label syntax is incorrect.";
const char kNotFound[] = "The system cannot find the file specified.";

// A fresh tree with boxes ticked for both folders and files. The order of the lines is the order
// in which a listing yields the entries, so the expected failure lists depend on it.
struct FailureRig : EngineRig {
    FailureRig() {
        BuildTree(fs, R"(
            C:\Data\
            C:\Data\a.txt
            C:\Data\sub\
            C:\Data\sub\deep\
            C:\Data\sub\deep\d.txt
            C:\Data\.cache\
            C:\Data\.cache\c.txt
            C:\Data\b.txt
            C:\Other\
            C:\Other\o.txt
        )");
        // Added after the tree, so the link is the last child of C:\Data and its failure is
        // expected after that of b.txt.
        fs.AddLink(R"(C:\Data\out)", R"(C:\Other)");
        window.boxes.readOnlyD = window.boxes.hiddenD = true;
        window.boxes.archiveF = window.boxes.sysFileF = true;
    }
    // Checked on destruction, so each test that uses the rig also proves that its listings were
    // closed and that none was read after its close, whichever way the command ended.
    ~FailureRig() {
        EXPECT_EQ(fs.OpenListings(), 0);
        EXPECT_EQ(fs.FindNextAfterClose(), 0);
    }

    // The status events from the command's end text on, and what the details said (empty: none given).
    EventLog EndEvents() const {
        // Searches from the back for the newest status event and returns everything from there on.
        // The walk's earlier status lines are left out, while a details event after the end text
        // is kept.
        for (size_t i = window.log.size(); i-- > 0;) {
            if (window.log[i].rfind("status:", 0) == 0)
                return EventLog(window.log.begin() + static_cast<std::ptrdiff_t>(i), window.log.end());
        }
        return {};
    }
};

// A hook for beforeRead or beforeSet that makes `path` vanish when it comes by.
std::function<void(const std::string&)> Removing(FailureRig& rig, const std::string& path) {
    // The rig is held by reference, so the hook must not outlive it. The path is compared as exact
    // text, so it must be spelled as the engine passes it. Remove throws for an entry already
    // gone, so a second call with the same path would end in an exception.
    return [&rig, path](const std::string& coming) {
        if (coming == path)
            rig.fs.Remove(coming);
    };
}

// Empty details mean that no details event may appear at all, not that an empty one is expected.
EventLog End(const std::string& status, const std::string& details = "") {
    if (details.empty())
        return {"status:" + status, "repaint", "cursor:idle"};
    return {"status:" + status, "details:" + details, "repaint", "cursor:idle"};
}

std::string Details(const std::string& header, const std::vector<std::pair<std::string, std::string>>& failures) {
    std::string text = header + ":";
    for (const auto& failure : failures)
        text += "\n\n" + failure.first + "\n" + failure.second;
    return text;
}

// Each case breaks something in the tree, runs the whole walk and compares the end events. The
// changed list shows that a failure does not keep the walk from the entries that come after it or
// lie beside it.
TEST(RunFailures, TheEndTextCountsWhatCouldNotBeChanged) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void(FailureRig&)> arrange;
        EventLog end;
        std::vector<std::string> changed;  // entries that got their value all the same
    };
    const std::string one = "  Done: 1 entry was not changed.";
    const std::string two = "  Done: 2 entries were not changed.";
    const Case cases[] = {
        {"nothing fails",
         R"(C:\Data)",
         [](FailureRig&) {},
         End(Text(TextId::kStatusDone)),
         {R"(C:\Data\a.txt)", R"(C:\Data\sub\deep\d.txt)", R"(C:\Data\b.txt)"}},
        {"a refused change",
         R"(C:\Data)",
         [](FailureRig& rig) { rig.fs.Refuse(R"(C:\Data\a.txt)"); },
         End(one, Details("1 entry could not be changed", {{R"(C:\Data\a.txt)", kDenied}})),
         {R"(C:\Data\sub\deep\d.txt)", R"(C:\Data\b.txt)"}},
        {"a refused change and a name the system refuses, in walk order",
         R"(C:\Data)",
         [](FailureRig& rig) {
             // The folder sub is listed before b.txt and is walked to its bottom first, so d.txt
             // leads the details although it lies deeper. The two refusals also differ in kind:
             // one fails the read, the other only the change.
             rig.fs.RefuseRead(R"(C:\Data\sub\deep\d.txt)", kErrorInvalidName);
             rig.fs.Refuse(R"(C:\Data\b.txt)");
         },
         End(two, Details("2 entries could not be changed",
                          {{R"(C:\Data\sub\deep\d.txt)", kBadName}, {R"(C:\Data\b.txt)", kDenied}})),
         {R"(C:\Data\a.txt)"}},
        {"the top folder cannot be listed",
         R"(C:\Data\)",
         [](FailureRig& rig) { rig.fs.RefuseListing(R"(C:\Data)"); },
         End(one, Details("1 entry could not be changed", {{R"(C:\Data\*.*)", kDenied}})),
         {}},
        {"a folder deep down cannot be listed",
         R"(C:\Data)",
         [](FailureRig& rig) { rig.fs.RefuseListing(R"(C:\Data\sub\deep)"); },
         End(one, Details("1 entry could not be changed", {{R"(C:\Data\sub\deep\*.*)", kDenied}})),
         {R"(C:\Data\a.txt)", R"(C:\Data\sub\deep)", R"(C:\Data\b.txt)"}},
        {"an entry that cannot be read nor listed counts once",
         R"(C:\Data)",
         [](FailureRig& rig) {
             // Both refusals hit the same folder. The expected details name the folder itself,
             // with no second item for "C:\Data\sub\*.*", so the count stays at 1.
             rig.fs.RefuseRead(R"(C:\Data\sub)", kErrorAccessDenied);
             rig.fs.RefuseListing(R"(C:\Data\sub)");
         },
         End(one, Details("1 entry could not be changed", {{R"(C:\Data\sub)", kDenied}})),
         {R"(C:\Data\a.txt)", R"(C:\Data\b.txt)"}},
        {"an entry gone before its read",
         R"(C:\Data)",
         [](FailureRig& rig) { rig.fs.beforeRead = Removing(rig, R"(C:\Data\sub)"); },
         End(Text(TextId::kStatusDone)),
         {R"(C:\Data\a.txt)", R"(C:\Data\b.txt)"}},
        {"an entry gone between its read and its change",
         R"(C:\Data)",
         [](FailureRig& rig) { rig.fs.beforeSet = Removing(rig, R"(C:\Data\a.txt)"); },
         End(Text(TextId::kStatusDone)),
         {R"(C:\Data\sub\deep\d.txt)", R"(C:\Data\b.txt)"}},
        {"a listed name ending in a full stop, which the system never finds",
         R"(C:\Data)",
         [](FailureRig& rig) {
             // The read fails with the same code as for an entry that has vanished, yet this one
             // is still in its folder and must count. The code alone therefore does not separate
             // this case from the two before it.
             BuildTree(rig.fs, R"(C:\Data\trail.)");
             rig.fs.RefuseRead(R"(C:\Data\trail.)", kErrorFileNotFound);
         },
         End(one, Details("1 entry could not be changed", {{R"(C:\Data\trail.)", kNotFound}})),
         {R"(C:\Data\a.txt)", R"(C:\Data\b.txt)"}},
        {"entries skipped for their full stop are no failures",
         R"(C:\Data)",
         [](FailureRig& rig) {
             // Change, read and listing are all refused here, so any attempt to handle .cache or
             // to enter it would show up as a failure in the end text.
             rig.fs.Refuse(R"(C:\Data\.cache\c.txt)");
             rig.fs.RefuseRead(R"(C:\Data\.cache)", kErrorAccessDenied);
             rig.fs.RefuseListing(R"(C:\Data\.cache)");
         },
         End(Text(TextId::kStatusDone)),
         {R"(C:\Data\a.txt)", R"(C:\Data\b.txt)"}},
        {"a link keeps its own value and is not entered: no failure below it",
         R"(C:\Data)",
         [](FailureRig& rig) { rig.fs.RefuseListing(R"(C:\Other)"); },
         End(Text(TextId::kStatusDone)),
         {R"(C:\Data\out)", R"(C:\Data\b.txt)"}},
        {"a wildcard matching nothing in a folder that is there",
         R"(C:\Data\*.xls)",
         [](FailureRig&) {},
         End(Text(TextId::kStatusDone)),
         {}},
    };
    // A new rig for each case keeps refusals, hooks and changed attributes from leaking into the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailureRig rig;
        c.arrange(rig);
        rig.window.path = c.path;

        rig.engine.BtnRunClick(rig.run);

        EXPECT_EQ(rig.EndEvents(), c.end);
        // The expected value is chosen by the path text: without ".txt" the entry counts as a
        // folder. That includes the link C:\Data\out, which must carry kDir itself.
        for (const std::string& path : c.changed)
            EXPECT_EQ(rig.fs.AttributesOf(path), path.find(".txt") == std::string::npos ? kDir : kFile) << path;
        // Whatever failed, the button must be back at its starting caption and no stop request may
        // be left over for the next command.
        EXPECT_EQ(rig.run.caption, "&Run");
        EXPECT_FALSE(rig.engine.StopRequested);
    }
}

// On read-only media every write fails: an entry that has its value already is left untouched, so it
// is done, not a failure, and keeps its change time; only what needed a change counts.
TEST(RunFailures, AnEntryThatHasItsValueIsDoneWhereNothingCouldBeWritten) {
    FailureRig rig;
    // These five entries get their final value straight through the fake. It has to happen before
    // the refusals below, since a refused entry would return an error and keep its old attributes.
    for (const char* path : {R"(C:\Data)", R"(C:\Data\sub)", R"(C:\Data\sub\deep)"})
        rig.fs.SetAttributes(path, kDir, std::nullopt);
    for (const char* path : {R"(C:\Data\a.txt)", R"(C:\Data\sub\deep\d.txt)"})
        rig.fs.SetAttributes(path, kFile, std::nullopt);
    // Everything the walk should handle is refused, seven entries in all. The contents of .cache
    // are left out because the walk skips that folder.
    for (const char* path : {R"(C:\Data)", R"(C:\Data\a.txt)", R"(C:\Data\sub)", R"(C:\Data\sub\deep)",
                             R"(C:\Data\sub\deep\d.txt)", R"(C:\Data\out)", R"(C:\Data\b.txt)"})
        rig.fs.Refuse(path);
    // The five direct calls above were recorded too, so the engine's own calls are counted as a
    // difference. The fake records a call before refusing it, so failed attempts count: 7 entries
    // less 5 already done leaves 2.
    const size_t setBefore = rig.fs.SetCalls().size();
    rig.window.path = R"(C:\Data)";

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.EndEvents(), End("  Done: 2 entries were not changed.",
                                   Details("2 entries could not be changed",
                                           {{R"(C:\Data\b.txt)", kDenied}, {R"(C:\Data\out)", kDenied}})));
    EXPECT_EQ(rig.fs.SetCalls().size() - setBefore, 2u) << "only the link and b.txt needed a change";
}

// Creates three more refused files than the record keeps. The first kKept of them must appear with
// path and reason, in the order they were added, while the rest are only counted. The status line
// still gives the full number.
TEST(RunFailures, TheDetailsKeepTheFirstFewAndCountTheRest) {
    FailureRig rig;
    const size_t kept = FailureRecord::kKept;
    std::vector<std::pair<std::string, std::string>> shown;
    for (size_t i = 0; i < kept + 3; ++i) {
        const std::string path = R"(C:\Data\sub\locked)" + std::to_string(i) + ".txt";
        BuildTree(rig.fs, path);
        rig.fs.Refuse(path);
        if (i < kept)
            shown.emplace_back(path, kDenied);
    }
    rig.window.path = R"(C:\Data\sub)";

    rig.engine.BtnRunClick(rig.run);

    const std::string count = std::to_string(kept + 3) + " entries could not be changed";
    EXPECT_EQ(rig.EndEvents(), End("  Done: " + std::to_string(kept + 3) + " entries were not changed.",
                                   Details(count, shown) + "\n\n... and 3 more."));
    EXPECT_EQ(rig.window.detailsKind, DetailsKind::kNotChanged);
}

TEST(RunFailures, ACancelledRunSaysWhatFailedBeforeTheCancel) {
    FailureRig rig;
    rig.fs.Refuse(R"(C:\Data\a.txt)");
    rig.window.path = R"(C:\Data)";
    // Pump 2 is a.txt's: the cancel click comes right after its failure.
    rig.window.onPump = [&](int pump) {
        // Pump 1 belongs to C:\Data itself. This click arrives while the outer BtnRunClick is
        // still running, and the same button then means cancel, not a second run.
        if (pump == 2)
            rig.engine.BtnRunClick(rig.run);
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(rig.EndEvents(), End("  Done: 1 entry was not changed.",
                                   Details("1 entry could not be changed", {{R"(C:\Data\a.txt)", kDenied}})));
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\b.txt)"), kAttrArchive) << "the walk stopped";
}

// Starts a one-entry command from inside a running walk. The file b.txt fails in both, but each
// command may report it once only: the nested one counts 1, and the walk counts a.txt and b.txt,
// not 3.
TEST(RunFailures, ACommandNestedInAWalkCountsItsOwnFailuresOnly) {
    FailureRig rig;
    rig.fs.Refuse(R"(C:\Data\a.txt)");
    rig.fs.Refuse(R"(C:\Data\b.txt)");
    rig.window.path = R"(C:\Data)";
    EventLog nested;
    rig.window.onPump = [&](int pump) {
        // Without this check each pump of the walk would start another nested command.
        if (pump != 2)
            return;
        rig.window.path = R"(C:\Data\b.txt)";
        rig.engine.BtnRunClick(rig.one);
        // Copied at once, because the walk logs further status lines and EndEvents would then find
        // a later one.
        nested = rig.EndEvents();
        // Put back before control returns to the walk, so that the outer command goes on with the
        // path it was started with.
        rig.window.path = R"(C:\Data)";
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(nested, End("  Could not change C:\\Data\\b.txt: Access is denied.",
                          Details("1 entry could not be changed", {{R"(C:\Data\b.txt)", kDenied}})));
    EXPECT_EQ(rig.EndEvents(), End("  Done: 2 entries were not changed.",
                                   Details("2 entries could not be changed",
                                           {{R"(C:\Data\a.txt)", kDenied}, {R"(C:\Data\b.txt)", kDenied}})));
}

// The one-entry command names its reason in the status line. A path missing from the start is
// reported as not found, without details, but an entry that vanishes after its read ends with the
// plain done text.
TEST(JustThisOneFailures, TheStatusLineSaysWhyTheEntryWasNotChanged) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void(FailureRig&)> arrange;
        EventLog end;
    };
    const Case cases[] = {
        {"changed", R"(C:\Data\a.txt)", [](FailureRig&) {}, End(Text(TextId::kStatusDone))},
        {"a refused change", R"(C:\Data\a.txt)", [](FailureRig& rig) { rig.fs.Refuse(R"(C:\Data\a.txt)"); },
         End("  Could not change C:\\Data\\a.txt: Access is denied.",
             Details("1 entry could not be changed", {{R"(C:\Data\a.txt)", kDenied}}))},
        {"a name the system refuses", R"(C:\Data\sub)",
         [](FailureRig& rig) { rig.fs.RefuseRead(R"(C:\Data\sub)", kErrorInvalidName); },
         End(std::string("  Could not change C:\\Data\\sub: ") + kBadName,
             Details("1 entry could not be changed", {{R"(C:\Data\sub)", kBadName}}))},
        {"a path that is not there", R"(C:\Data\no such folder)", [](FailureRig&) {},
         End("  Path not found: C:\\Data\\no such folder")},
        {"a drive that is not there", R"(Q:\Data)", [](FailureRig&) {}, End("  Path not found: Q:\\Data")},
        {"gone between its read and its change", R"(C:\Data\a.txt)",
         [](FailureRig& rig) { rig.fs.beforeSet = Removing(rig, R"(C:\Data\a.txt)"); }, End(Text(TextId::kStatusDone))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailureRig rig;
        c.arrange(rig);
        rig.window.path = c.path;

        rig.engine.BtnRunClick(rig.one);

        EXPECT_EQ(rig.EndEvents(), c.end);
        // The command for one entry must not list any folder, not even when its path is a folder
        // with contents such as C:\Data\sub.
        EXPECT_EQ(rig.fs.FindFirstCallsTotal(), 0);
    }
}

// Pins the wording at its limits: zero gives the plain done text, one the singular, and from two
// on the plural with the number written without separators.
TEST(DoneStatus, NamesTheCountOnlyWhenSomethingFailed) {
    EXPECT_EQ(DoneStatus(0), "  Attributes operation is done.");
    EXPECT_EQ(DoneStatus(1), "  Done: 1 entry was not changed.");
    EXPECT_EQ(DoneStatus(2), "  Done: 2 entries were not changed.");
    EXPECT_EQ(DoneStatus(12345), "  Done: 12345 entries were not changed.");
}

}  // namespace
}  // namespace tarvik::fakes
