// The journal a command writes and the undo that reads it back: what is written and when, what the
// undo puts back and what it leaves, journals cut short or damaged, and the offer the window gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_rig.h"
#include "engine/journal/bounds.h"
#include "engine/journal/format.h"

namespace tarvik::fakes {
namespace {

// These boxes give a folder 0x10 + 0x01 + 0x02 = 0x13 and a file 0x80 + 0x20 + 0x04 = 0xA4. They
// match the boxes UndoRig ticks, so changing one side means changing the other, and the new values
// in kTreeChanges too.
constexpr uint32_t kDir = kAttrDirectory | kAttrReadOnly | kAttrHidden;
constexpr uint32_t kFile = kAttrNormal | kAttrArchive | kAttrSystem;
// The mask leaves out Normal and bits such as 0x2000, because an undo may change how a value is
// written without changing its meaning: C:\Other.txt starts at 0x01 and reads 0x81 once it is put
// back, and under the mask both are 0x01.
constexpr uint32_t kShown = kBoxAttributes | kAttrDirectory;
// Marks an entry that is expected to be missing. No real value in these tables has all bits set,
// so it cannot be mistaken for one.
constexpr uint32_t kGone = ~0u;
const char kTime[] = "2024-05-01 14:03:59";

// A tree of mixed values; the boxes give folders Read-only + Hidden and files Archive + System.
// same.txt and sub\ have their pair's value already, .hidden.txt is passed over, Other.txt is outside.
const char kTree[] = R"(
    C:\Data\
    C:\Data\a.txt|21
    C:\Data\same.txt|24
    C:\Data\plain.txt|80
    C:\Data\sub\|13
    C:\Data\sub\b.txt|2027
    C:\Data\sub\deep\|16
    C:\Data\sub\deep\c.txt|06
    C:\Data\.hidden.txt|01
    C:\Other.txt|01
)";

// Both values are whole attribute values as the journal's line holds them, bits outside the boxes
// included: sub\b.txt goes from 0x2027 to 0x2024, keeping its 0x2000, although the set call for it
// hands over plain 0xA4.
struct Change {
    std::string path;
    uint32_t oldValue;
    uint32_t newValue;
};

// What a Run of C:\Data changes in kTree, in walk order.
const std::vector<Change> kTreeChanges = {
    {R"(C:\Data)", 0x10, 0x13},           {R"(C:\Data\a.txt)", 0x21, 0xA4},
    {R"(C:\Data\plain.txt)", 0x80, 0xA4}, {R"(C:\Data\sub\b.txt)", 0x2027, 0x2024},
    {R"(C:\Data\sub\deep)", 0x16, 0x13},  {R"(C:\Data\sub\deep\c.txt)", 0x06, 0xA4},
};

// The value an undo hands the file system for an entry: its old box attributes in the shape of a pair.
uint32_t Restored(const Change& change) {
    // For 0x2027 this gives 0x27 | 0x80 = 0xA7: the 0x2000 is no box attribute and is not handed
    // over. A folder's 0x16 stays 0x16, and plain.txt's 0x80 has no box attribute, which leaves
    // Normal alone.
    return (change.oldValue & kBoxAttributes) | ((change.oldValue & kAttrDirectory) ? kAttrDirectory : kAttrNormal);
}

struct UndoRig : EngineRig {
    UndoRig() {
        for (const std::string& path : BuildTree(fs, kTree))
            before[path] = *fs.AttributesOf(path);
        window.boxes.readOnlyD = window.boxes.hiddenD = true;
        window.boxes.archiveF = window.boxes.sysFileF = true;
        window.path = R"(C:\Data)";
        journals.time = kTime;
    }
    // Checked as each rig goes away, so a command that was cancelled, refused or nested must have
    // closed its folder listings as well.
    ~UndoRig() { EXPECT_EQ(fs.OpenListings(), 0); }

    // The box attributes and the folder bit of every entry that differs from `expected`.
    std::vector<std::string> Differences(const std::map<std::string, uint32_t>& expected) {
        // An empty result means a match. Only the paths in `expected` are looked at, so an entry
        // that should be gone has to be erased from the map first, or it is reported as "gone".
        // The values are printed in decimal: 0x24 shows as 36.
        std::vector<std::string> wrong;
        for (const auto& [path, value] : expected) {
            const std::optional<uint32_t> now = fs.AttributesOf(path);
            if (!now || (*now & kShown) != (value & kShown))
                wrong.push_back(path + " is " + (now ? std::to_string(*now & kShown) : "gone") + ", expected " +
                                std::to_string(value & kShown));
        }
        return wrong;
    }

    // The events of the last command from `from` on.
    EventLog EventsFrom(size_t from) const {
        // `from` is the log's size taken just before the command, so it can equal the present size
        // but must not exceed it.
        return EventLog(window.log.begin() + static_cast<std::ptrdiff_t>(from), window.log.end());
    }

    // The same click starts an undo or, while an undo is running, asks it to stop; tests call this
    // from inside a pump for the second effect.
    void Undo() { engine.BtnUndoClick(undo); }

    // The last status text and the details given after it (empty: none).
    std::string EndStatus() const { return Last("status:"); }
    std::string EndDetails() const {
        const std::string details = Last("details:");
        return details;
    }
    std::string Last(const std::string& prefix) const {
        // The search runs from the end. For details it gives up at the first status it meets,
        // since a command gives its details after its status: when the last status is "  Nothing
        // to undo.", the result is empty and not the details of an earlier command.
        for (size_t i = window.log.size(); i-- > 0;) {
            if (window.log[i].rfind("status:", 0) == 0 && prefix != "status:")
                return "";
            if (window.log[i].rfind(prefix, 0) == 0)
                return window.log[i].substr(prefix.size());
        }
        return "";
    }

    // No value comes back both when the window was never told anything and when it was last told
    // to withdraw the offer. A test that must tell these apart looks at window.offers itself.
    std::optional<UndoOffer> Offer() const { return window.offers.empty() ? std::nullopt : window.offers.back(); }

    FakeButton undo{window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};
    std::map<std::string, uint32_t> before;
};

// The lines of a journal's text, each with its "\n".
std::vector<std::string> Lines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last "\n" becomes a line of its own without one, so "a\nb" gives "a\n" and
    // "b", and the pieces joined together are the content again. Empty content gives no lines.
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(content.substr(start, end - start + 1));
    if (start < content.size())
        lines.push_back(content.substr(start));
    return lines;
}

// A journal as a command on the absolute path `typed` writes it: the command, where it started from,
// its changes.
std::string Journal(JournalCommand command, const std::string& typed, const std::vector<Change>& changes) {
    std::string text = JournalHeaderLine() + JournalCommandLine(command, kTime, typed);
    for (const std::string& root : PathsAsTypedRoots(command, typed))
        text += JournalRootLine(root);
    for (const Change& change : changes)
        text += JournalEntryLine(change.oldValue, change.newValue, change.path);
    return text;
}

// What an undo logs before it handles its first entry. An undo that finds nothing to do starts the
// same way, so both kinds of test use it.
EventLog UndoStart() {
    return {"sound", "BtnUndo:caption:Cancel", "status:", "repaint", "cursor:busy"};
}

EventLog UndoEnd(const std::string& status, const std::string& details) {
    return {std::string("BtnUndo:caption:") + Text(TextId::kMainUndoCaption), "status:" + status, "details:" + details,
            "repaint", "cursor:idle"};
}

TEST(Journal, ARunWritesEachChangeItMakesAndNothingElse) {
    UndoRig rig;
    rig.engine.BtnRunClick(rig.run);

    ASSERT_EQ(rig.journals.List(), std::vector<std::string>({"j0001"}));
    EXPECT_EQ(rig.journals.Content("j0001"), Journal(JournalCommand::kRun, R"(C:\Data)", kTreeChanges));
}

TEST(Journal, EachLineReachesTheJournalBeforeItsChange) {
    UndoRig rig;
    rig.journals.AttachLog(&rig.window.log);
    rig.engine.BtnRunClick(rig.run);

    // Every change comes right after its line, the journal's head written with the first; what has
    // its value already (same.txt, sub) has neither.
    EventLog writes;
    for (const std::string& event : rig.window.log) {
        if (event.rfind("journal:", 0) == 0 || event.rfind("set:", 0) == 0)
            writes.push_back(event);
    }
    EventLog expected;
    std::string head = JournalHeaderLine() + JournalCommandLine(JournalCommand::kRun, kTime, R"(C:\Data)") +
                       JournalRootLine(R"(C:\Data)");
    for (const Change& change : kTreeChanges) {
        expected.push_back("journal:" + head + JournalEntryLine(change.oldValue, change.newValue, change.path));
        head.clear();
        const uint32_t value = (change.oldValue & kAttrDirectory) ? kDir : kFile;
        expected.push_back("set:" + change.path + "=" + std::to_string(value));
    }
    EXPECT_EQ(writes, expected);
}

TEST(Journal, ACommandThatChangesNothingWritesNone) {
    struct Case {
        const char* name;
        std::function<void(UndoRig&)> arrange;
        const char* path;
        bool justThisOne;
    };
    const Case cases[] = {
        {"every entry has its value already",
         [](UndoRig& rig) { BuildTree(rig.fs, "C:\\Same\\|13\nC:\\Same\\x.txt|24\nC:\\Same\\y\\|13"); }, R"(C:\Same)",
         false},
        {"just this one on an entry with its value", [](UndoRig&) {}, R"(C:\Data\same.txt)", true},
        {"nothing there", [](UndoRig&) {}, R"(C:\Nope)", false},
        {"the entry cannot be read", [](UndoRig& rig) { rig.fs.RefuseRead(R"(C:\Data\a.txt)", kErrorAccessDenied); },
         R"(C:\Data\a.txt)", true},
        {"the only change is to an attribute the file system drops",
         [](UndoRig& rig) {
             rig.fs.keptOnFolders = kAttrHidden | kAttrSystem;
             rig.window.boxes.hiddenD = false;
         },
         R"(C:\Data)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        c.arrange(rig);
        rig.window.path = c.path;

        rig.engine.BtnRunClick(c.justThisOne ? rig.one : rig.run);

        EXPECT_EQ(rig.fs.SetCalls().size(), 0u) << "what has its value already is left untouched";
        EXPECT_EQ(rig.journals.Creates(), 0u);
        EXPECT_EQ(rig.Offer(), std::nullopt);
    }
}

TEST(Undo, PutsBackAWholeRunBackwards) {
    UndoRig rig;
    rig.engine.BtnRunClick(rig.run);
    ASSERT_FALSE(rig.Differences(rig.before).empty());
    const size_t from = rig.window.log.size();

    rig.Undo();

    EventLog walk;
    for (auto change = kTreeChanges.rbegin(); change != kTreeChanges.rend(); ++change)
        AppendTo(walk, Handled(change->path, Restored(*change)));
    const std::string details = "Undo of the Run of 2024-05-01 14:03:59 on C:\\Data:\n6 entries are as before it.";
    EXPECT_EQ(rig.EventsFrom(from), Join(UndoStart(), walk, UndoEnd("  Undo: 6 put back.", details)));
    EXPECT_EQ(rig.window.detailsKind, DetailsKind::kUndo);
    EXPECT_EQ(rig.Differences(rig.before), std::vector<std::string>());
    EXPECT_EQ(rig.undo.caption, Text(TextId::kMainUndoCaption));
    EXPECT_FALSE(rig.engine.StopRequested);
    // Marked as undone, and nothing is offered any more.
    EXPECT_EQ(rig.journals.Content("j0001"),
              Journal(JournalCommand::kRun, R"(C:\Data)", kTreeChanges) + JournalUndoneLine(kTime));
    EXPECT_EQ(rig.Offer(), std::nullopt);
    EXPECT_EQ(rig.journals.Creates(), 1u) << "an undo writes no journal of its own";

    // A second undo finds nothing left to do.
    const size_t again = rig.window.log.size();
    rig.Undo();
    EXPECT_EQ(rig.EventsFrom(again), Join(UndoStart(), std::string("BtnUndo:caption:") + Text(TextId::kMainUndoCaption),
                                          "status:  Nothing to undo.", "repaint", "cursor:idle"));
}

// An entry that still has the command's value is put back; one that already has its old value
// counts as put back too, with a note; one with a third value keeps it. In each case the numbers
// in the status add up to the six journaled entries.
TEST(Undo, LeavesWhatChangedSinceAndSaysWhatItCouldNotPutBack) {
    struct Case {
        const char* name;
        std::function<void(UndoRig&)> afterRun;
        std::string status;
        std::vector<std::string> details;      // lines after the first
        std::map<std::string, uint32_t> left;  // entries not as before, and their value now (or kGone)
    };
    const std::string a = R"(C:\Data\a.txt)";
    const std::string deep = R"(C:\Data\sub\deep)";
    const Case cases[] = {
        {"nothing changed since", [](UndoRig&) {}, "  Undo: 6 put back.", {"6 entries are as before it."}, {}},
        {"an attribute changed since",
         [&](UndoRig& rig) { rig.fs.SetAttributes(a, 0x26, std::nullopt); },
         "  Undo: 5 put back, 1 changed since.",
         {"5 entries are as before it.", "1 entry was changed again since, and keeps that change.", "", a,
          "Changed since: now Hidden, System, Archive; the command gave it System, Archive."},
         {{a, 0x26}}},
        {"changed since, back to its old value by hand",
         [&](UndoRig& rig) { rig.fs.SetAttributes(a, 0x21, std::nullopt); },
         "  Undo: 6 put back.",
         {"6 entries are as before it (1 of them was so already)."},
         {}},
        {"a file where the folder was",
         [&](UndoRig& rig) {
             // Removing the folder takes c.txt with it, so one change is missed twice: c.txt is
             // not found, and `deep` is now a file that the undo must not give a folder's values.
             // The other four entries are put back, 4 + 1 + 1 = 6.
             rig.fs.Remove(deep);
             rig.fs.AddFile(deep, 0x20);
         },
         "  Undo: 4 put back, 1 changed since, 1 failed.",
         {"4 entries are as before it.", "1 entry was changed again since, and keeps that change.",
          "1 entry is no longer there.", "", R"(C:\Data\sub\deep\c.txt)", "The system cannot find the file specified.",
          "", deep, "Now a file; the command changed a folder of this name."},
         {{deep, 0x20}, {R"(C:\Data\sub\deep\c.txt)", kGone}}},
        {"gone, and refused",
         [&](UndoRig& rig) {
             // The details name the problems in the order the undo meets them, which is backwards:
             // `deep`, refused, comes before a.txt, which is gone. A refused entry keeps the Run's
             // value, here 0x13.
             rig.fs.Remove(a);
             rig.fs.Refuse(deep);
         },
         "  Undo: 4 put back, 2 failed.",
         {"4 entries are as before it.", "1 entry is no longer there.", "1 entry could not be put back.", "", deep,
          "Access is denied.", "", a, "The system cannot find the file specified."},
         {{a, kGone}, {deep, 0x13}}},
        {"gone between its read and its change",
         [&](UndoRig& rig) {
             // The file goes away when its set call is made, after the undo has read it and found
             // it unchanged. It must be counted as no longer there, just as if the read had
             // already failed.
             rig.fs.beforeSet = [&rig, a](const std::string& path) {
                 if (path == a)
                     rig.fs.Remove(a);
             };
         },
         "  Undo: 5 put back, 1 failed.",
         {"5 entries are as before it.", "1 entry is no longer there.", "", a,
          "The system cannot find the file specified."},
         {{a, kGone}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        rig.engine.BtnRunClick(rig.run);
        c.afterRun(rig);

        rig.Undo();

        EXPECT_EQ(rig.EndStatus(), c.status);
        std::string details = "Undo of the Run of 2024-05-01 14:03:59 on C:\\Data:";
        for (const std::string& line : c.details)
            details += "\n" + line;
        EXPECT_EQ(rig.EndDetails(), details);
        // The starting point is the tree as it was before the Run; the case then names the entries
        // that differ from it. One marked kGone is erased, since Differences would report a
        // missing entry as wrong.
        std::map<std::string, uint32_t> expected = rig.before;
        for (const auto& [path, value] : c.left) {
            if (value == kGone)
                expected.erase(path);
            else
                expected[path] = value;
        }
        EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
        EXPECT_EQ(rig.Offer(), std::nullopt) << "undone to its end";
    }
}

// A journal as a killed command leaves it, cut after any byte, with or without the padding a mapped
// file keeps: exactly the entries whose lines are whole are put back, and nothing else is touched.
TEST(Undo, AJournalCutAnywherePutsBackExactlyItsWholeLines) {
    // A first rig supplies the whole journal, and each cut then gets a fresh rig with its own Run.
    // The tree there holds all six changes while the journal tells of only some, as after a kill.
    UndoRig first;
    first.engine.BtnRunClick(first.run);
    const std::string journal = first.journals.Content("j0001");
    std::vector<size_t> entryEnds;  // where each entry's line ends, in walk order
    std::vector<size_t> lineEnds;   // where each line ends
    size_t end = 0;
    for (const std::string& line : Lines(journal)) {
        end += line.size();
        lineEnds.push_back(end);
        // ParseJournalLine takes a line without its "\n", which is why one byte is dropped. This
        // journal is complete, so the dropped byte is a "\n" for each line.
        if (ParseJournalLine(line.substr(0, line.size() - 1)).kind == JournalLine::Kind::kEntry)
            entryEnds.push_back(end);
    }
    const size_t headEnd = lineEnds[1];  // the first line and the command's
    ASSERT_EQ(entryEnds.size(), kTreeChanges.size());

    // The cut runs up to and including the full length, so the complete journal is tried too.
    // Without padding it is the case that must not be reported as ending early.
    for (size_t cut = 0; cut <= journal.size(); ++cut) {
        for (const size_t padding : {size_t{0}, size_t{300}}) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes, padding " + std::to_string(padding));
            UndoRig rig;
            rig.engine.BtnRunClick(rig.run);
            // The Run's own journal is replaced after the Run has made its changes, so the zero
            // bytes and the cut affect what the undo can read and not what there is to undo.
            rig.journals.Put("j0001", journal.substr(0, cut) + std::string(padding, '\0'));
            const size_t setsBefore = rig.fs.SetCalls().size();

            rig.Undo();

            // An entry counts when its "\n" lies within the cut. A line that lacks just that last
            // byte is not whole, so its change stays in place.
            size_t whole = 0;
            while (whole < entryEnds.size() && entryEnds[whole] <= cut)
                ++whole;
            std::map<std::string, uint32_t> expected = rig.before;
            for (size_t i = whole; i < kTreeChanges.size(); ++i)
                expected[kTreeChanges[i].path] = kTreeChanges[i].newValue;
            EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
            // The set calls are compared as well as the tree, because a needless set to a value an
            // entry already has would not show in the tree. Their order must be the reverse of the
            // walk.
            std::vector<FakeFileSystem::SetCall> undoSets(
                rig.fs.SetCalls().begin() + static_cast<std::ptrdiff_t>(setsBefore), rig.fs.SetCalls().end());
            std::vector<FakeFileSystem::SetCall> expectedSets;
            for (size_t i = whole; i-- > 0;)
                expectedSets.push_back({kTreeChanges[i].path, Restored(kTreeChanges[i])});
            EXPECT_EQ(undoSets, expectedSets);
            // Below this point the command's line is not whole, so the journal is not taken up at
            // all. A cut after it but within the root line does count as a journal, with 0 put
            // back.
            if (cut < headEnd) {
                EXPECT_EQ(rig.EndStatus(), "  Nothing to undo.");
                continue;
            }
            EXPECT_EQ(rig.EndStatus(), "  Undo: " + std::to_string(whole) + " put back.");
            size_t wholeLines = 0;
            while (wholeLines < lineEnds.size() && lineEnds[wholeLines] <= cut)
                ++wholeLines;
            const size_t soundEnd = lineEnds[wholeLines - 1];
            // Padding counts as an early end even where the cut falls between two lines, because
            // something that is no line follows the sound part.
            const bool endsEarly = padding != 0 || cut != soundEnd;
            const bool saysSo = rig.EndDetails().find("The journal ends early (line " + std::to_string(wholeLines + 1) +
                                                      "): its command did not finish.") != std::string::npos;
            EXPECT_EQ(saysSo, endsEarly);
            // Marked undone right after its sound part: the cut line and the padding are gone.
            EXPECT_EQ(rig.journals.Content("j0001"), journal.substr(0, soundEnd) + JournalUndoneLine(kTime));
            EXPECT_EQ(rig.Offer(), std::nullopt);
        }
    }
}

TEST(Undo, StopsAtADamagedLineAndKeepsItForAPersonToRead) {
    struct Case {
        const char* name;
        size_t line;  // the damaged line, counting from 1
        int at;       // the byte changed in it; from the end when negative, -1 being its "\n"
        std::string status;
        std::string says;  // in the details
        size_t putBack;    // of the first entries, in walk order
    };
    const Case cases[] = {
        {"where the command started from", 3, 7, "  Undo: 0 put back.", "Line 3 of the journal is damaged", 0},
        {"the first entry's old value", 4, 2, "  Undo: 0 put back.", "Line 4 of the journal is damaged", 0},
        {"a path in the middle", 6, 20, "  Undo: 2 put back.", "Line 6 of the journal is damaged", 2},
        {"a check in the middle", 8, -4, "  Undo: 4 put back.", "Line 8 of the journal is damaged", 4},
        {"a line's end", 5, -1, "  Undo: 1 put back.", "Line 5 of the journal is damaged", 1},
        // The last line alone cannot be told from one cut short.
        {"the last line", 9, 5, "  Undo: 5 put back.", "The journal ends early (line 9)", 5},
        {"the command's line", 2, 4, "  Nothing to undo.", "", 0},
        {"the first line", 1, 3, "  Nothing to undo.", "", 0},
    };
    UndoRig first;
    first.engine.BtnRunClick(first.run);
    const std::vector<std::string> lines = Lines(first.journals.Content("j0001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        rig.engine.BtnRunClick(rig.run);
        std::string damaged;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (i + 1 == c.line)
                line[c.at < 0 ? line.size() - static_cast<size_t>(-c.at) : static_cast<size_t>(c.at)] ^= 0x04;
            damaged += line;
        }
        rig.journals.Put("j0001", damaged);

        rig.Undo();

        EXPECT_EQ(rig.EndStatus(), c.status);
        if (!c.says.empty()) {
            EXPECT_NE(rig.EndDetails().find(c.says), std::string::npos) << rig.EndDetails();
        }
        std::map<std::string, uint32_t> expected = rig.before;
        // The entries from the damaged line on keep the Run's values, also those whose own lines
        // are sound: an undo that skipped one line could put later and earlier changes back out of
        // step.
        for (size_t i = c.putBack; i < kTreeChanges.size(); ++i)
            expected[kTreeChanges[i].path] = kTreeChanges[i].newValue;
        EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
        if (c.status == "  Nothing to undo.") {
            EXPECT_EQ(rig.journals.Content("j0001"), damaged) << "not ours to mark";
            continue;
        }
        // A damaged journal keeps all it holds; the mark follows on a line of its own.
        const std::string mark = JournalUndoneLine(kTime);
        // Damage in the last line looks like a line cut short, so that line is dropped before the
        // mark is written. Damage further up leaves all bytes in place, and a "\n" goes before the
        // mark so that the mark starts a line of its own.
        const bool cut = c.says.find("ends early") != std::string::npos;
        EXPECT_EQ(rig.journals.Content("j0001"),
                  cut ? damaged.substr(0, damaged.size() - lines.back().size()) + mark : damaged + "\n" + mark);
        EXPECT_EQ(rig.Offer(), std::nullopt);
    }
}

TEST(Undo, ALaterVersionsJournalIsOfferedButNotRead) {
    UndoRig rig;
    rig.engine.BtnRunClick(rig.run);
    const std::string newer = "TarvikAttributes undo journal 4\tlines of another kind\n" +
                              JournalCommandLine(JournalCommand::kRun, kTime, R"(C:\Data)") +
                              JournalEntryLine(0x10, 0x13, R"(C:\Data)");
    rig.journals.Put("j0002", newer);
    // A new start of this version, after the newer one's command ended.
    OtherInstance started(rig.fs, rig.journals);
    started.engine.RefreshUndoOffer();
    EXPECT_EQ(started.Offer(), UndoOffer()) << "offered, with nothing it could say";
    const size_t sets = rig.fs.SetCalls().size();

    started.engine.BtnUndoClick(started.undo);

    EXPECT_EQ(started.EndStatus(), "  Undo: the journal is of a newer version.");
    EXPECT_EQ(started.window.log[started.window.log.size() - 3],
              "details:The undo journal j0002 was written by a newer version of TarvikAttributes (format 4). "
              "This version does not read it, so nothing was changed.");
    EXPECT_EQ(rig.fs.SetCalls().size(), sets);
    EXPECT_EQ(rig.journals.Content("j0002"), newer);
    EXPECT_EQ(started.Offer(), UndoOffer()) << "still there: this version cannot undo it";
}

// What an instance that ran the commands offers, and what a new start offers: the command that ended
// last, passing over what is no journal of a command or is still being written, but never past one
// that is undone, or damaged where it may have changed entries.
TEST(Undo, TheOfferIsTheLastCommandThatEndedUntilItIsUndone) {
    struct Case {
        const char* name;
        std::function<void(UndoRig&)> arrange;  // after runs on C:\Data\a.txt (j0001) and C:\Data (j0002)
        std::optional<UndoOffer> own;           // what the instance that ran them offers
        std::optional<UndoOffer> newStart;      // what an instance started afterwards offers
    };
    const UndoOffer one{R"(C:\Data\a.txt)", kTime, true};
    const UndoOffer run{R"(C:\Data)", kTime};
    const std::string damagedHead = "TarvikAttributes undo journal 2\t00000000\n" +
                                    JournalCommandLine(JournalCommand::kRun, kTime, R"(C:\Data)") +
                                    JournalRootLine(R"(C:\Data)") + JournalEntryLine(0x10, 0x13, R"(C:\Data)");
    const std::string damagedCommand = JournalHeaderLine() + "run\t2024-05-01 14:03:59\tC:\\Data\t00000000\n" +
                                       JournalRootLine(R"(C:\Data)") + JournalEntryLine(0x10, 0x13, R"(C:\Data)");
    const Case cases[] = {
        {"the last", [](UndoRig&) {}, run, run},
        {"the last is undone: the one before it is not offered", [](UndoRig& rig) { rig.Undo(); }, std::nullopt,
         std::nullopt},
        {"undo clicked again after the last is undone",
         [](UndoRig& rig) {
             rig.Undo();
             rig.Undo();
         },
         std::nullopt, std::nullopt},
        {"the last was undone and more lines follow its mark",
         [](UndoRig& rig) {
             rig.Undo();
             rig.journals.Put("j0002", rig.journals.Content("j0002") + JournalEntryLine(0x10, 0x13, R"(C:\Data)"));
         },
         std::nullopt, std::nullopt},
        // Another instance's command still runs: it has not ended, and a new start passes over it.
        {"another instance writes a newer one",
         [](UndoRig& rig) {
             rig.journals.Put("j0003", "");
             rig.journals.busy.insert("j0003");
         },
         run, run},
        {"another instance reads the last to undo it", [](UndoRig& rig) { rig.journals.busy.insert("j0002"); },
         std::nullopt, one},
        {"a newer file is no journal", [](UndoRig& rig) { rig.journals.Put("j0003", "notes\n"); }, run, run},
        {"a newer one ends before its command's line",
         [](UndoRig& rig) { rig.journals.Put("j0003", JournalHeaderLine()); }, run, run},
        {"a newer one is empty", [](UndoRig& rig) { rig.journals.Put("j0003", ""); }, run, run},
        {"a newer one is damaged in its first line, and entries follow",
         [&](UndoRig& rig) { rig.journals.Put("j0003", damagedHead); }, run, std::nullopt},
        {"a newer one is damaged in its command's line, and entries follow",
         [&](UndoRig& rig) { rig.journals.Put("j0003", damagedCommand); }, run, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        rig.window.path = R"(C:\Data\a.txt)";
        rig.engine.BtnRunClick(rig.one);
        rig.window.path = R"(C:\Data)";
        rig.engine.BtnRunClick(rig.run);
        c.arrange(rig);

        rig.engine.RefreshUndoOffer();
        OtherInstance started(rig.fs, rig.journals);
        started.engine.RefreshUndoOffer();

        EXPECT_EQ(rig.Offer(), c.own);
        EXPECT_EQ(started.Offer(), c.newStart);
    }
}

// Two instances side by side, as Explorer starts them for two folders: each offers and undoes its own
// last command, whichever started or ended later.
TEST(Undo, EachInstanceOffersTheLastCommandItRanItself) {
    UndoRig rig;
    OtherInstance other(rig.fs, rig.journals);
    other.window.path = R"(C:\Other.txt)";
    other.window.boxes.hiddenF = true;
    // The other's "just this one" starts and ends while this one's Run goes on.
    rig.window.onPump = [&](int pump) {
        if (pump == 2)
            other.engine.BtnRunClick(other.one);
    };

    rig.engine.BtnRunClick(rig.run);
    rig.window.onPump = nullptr;
    other.engine.RefreshUndoOffer();

    const UndoOffer otherOne{R"(C:\Other.txt)", kTime, true};
    EXPECT_EQ(rig.Offer(), UndoOffer({R"(C:\Data)", kTime}));
    EXPECT_EQ(other.Offer(), otherOne);
    // A new start offers the command that ended last: the Run.
    OtherInstance started(rig.fs, rig.journals);
    started.engine.RefreshUndoOffer();
    EXPECT_EQ(started.Offer(), UndoOffer({R"(C:\Data)", kTime}));

    rig.Undo();

    EXPECT_EQ(rig.EndStatus(), "  Undo: 6 put back.");
    std::map<std::string, uint32_t> expected = rig.before;
    expected[R"(C:\Other.txt)"] = kAttrNormal | kAttrArchive | kAttrHidden;
    EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
    EXPECT_EQ(rig.Offer(), std::nullopt);
    other.engine.RefreshUndoOffer();
    EXPECT_EQ(other.Offer(), otherOne) << "its own command is still there to undo";

    other.engine.BtnUndoClick(other.undo);
    EXPECT_EQ(other.EndStatus(), "  Undo: 1 put back.");
    EXPECT_EQ(rig.Differences(rig.before), std::vector<std::string>());
}

// The window is told three times in the first half: nothing at the refresh, nothing when the Run
// starts, and the Run's offer when it ends. The nested command adds no fourth, and each pump, also
// right after that command, sees no offer.
TEST(Undo, TheOfferIsWithdrawnWhileACommandRunsAndRenewedWhenTheLastEnds) {
    UndoRig rig;
    rig.engine.RefreshUndoOffer();
    std::vector<std::optional<UndoOffer>> duringPumps;
    rig.window.onPump = [&](int pump) {
        duringPumps.push_back(rig.Offer());
        if (pump == 2) {
            rig.window.path = R"(C:\Other.txt)";
            rig.engine.BtnRunClick(rig.one);  // nested: its end changes no offer
            rig.window.path = R"(C:\Data)";
            duringPumps.push_back(rig.Offer());
        }
    };

    rig.engine.BtnRunClick(rig.run);

    // The nested command is part of the Run: the offer is the Run's.
    const UndoOffer run{R"(C:\Data)", kTime};
    EXPECT_EQ(rig.window.offers, std::vector<std::optional<UndoOffer>>({std::nullopt, std::nullopt, run}));
    EXPECT_EQ(duringPumps, std::vector<std::optional<UndoOffer>>(duringPumps.size(), std::nullopt));

    // Cleared so that the undo's own two calls stand alone: withdrawn at its start, and still
    // nothing at its end.
    rig.window.offers.clear();
    rig.window.onPump = nullptr;
    rig.Undo();
    EXPECT_EQ(rig.window.offers, std::vector<std::optional<UndoOffer>>({std::nullopt, std::nullopt}))
        << "once undone, nothing older is offered";
}

// C:\Other.txt lies outside C:\Data, so without the extra root line its entry would count as
// outside the command's roots and be left alone by the undo.
TEST(Undo, ACommandNestedInARunIsJournaledAndUndoneWithIt) {
    UndoRig rig;
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        rig.window.path = R"(C:\Other.txt)";
        rig.engine.BtnRunClick(rig.one);
        rig.window.path = R"(C:\Data)";
    };

    rig.engine.BtnRunClick(rig.run);

    // One journal: the nested change stands where it happened, after the Run's second entry, with
    // where the nested command started from before it.
    std::string expected = Journal(JournalCommand::kRun, R"(C:\Data)", {kTreeChanges[0], kTreeChanges[1]}) +
                           JournalRootLine(R"(C:\Other.txt)") + JournalEntryLine(0x01, 0xA4, R"(C:\Other.txt)");
    for (size_t i = 2; i < kTreeChanges.size(); ++i)
        expected += JournalEntryLine(kTreeChanges[i].oldValue, kTreeChanges[i].newValue, kTreeChanges[i].path);
    EXPECT_EQ(rig.journals.List(), std::vector<std::string>({"j0001"}));
    EXPECT_EQ(rig.journals.Content("j0001"), expected);

    rig.Undo();
    // The old value 0x01 is handed back in the shape of a pair, 0x01 | 0x80 = 0x81, so the exact
    // value differs from the one at the start although the attribute is the same.
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Other.txt)"), kAttrNormal | kAttrReadOnly);
    EXPECT_EQ(rig.Differences(rig.before), std::vector<std::string>());
    EXPECT_EQ(rig.Offer(), std::nullopt);
}

TEST(Undo, ACancelledUndoCanBeRunAgainToItsEnd) {
    UndoRig rig;
    rig.engine.BtnRunClick(rig.run);
    // The Run has pumped already; counting from zero again makes pump 2 the undo's second.
    rig.window.pumps = 0;
    rig.window.onPump = [&](int pump) {
        if (pump == 2)
            rig.Undo();  // it cancels, and the caption reads "Cancel" until the undo has ended
    };
    const size_t from = rig.window.log.size();

    rig.Undo();

    // The undo starts at the end of the list, so the two entries handled before the stop are c.txt
    // and deep\. The cancelling click adds its sound and nothing else, and the caption is given
    // back at the end.
    EventLog walk = Join(Handled(kTreeChanges[5].path, Restored(kTreeChanges[5])),
                         Handled(kTreeChanges[4].path, Restored(kTreeChanges[4])));
    const std::string details =
        "Undo of the Run of 2024-05-01 14:03:59 on C:\\Data:\n2 entries are as before it.\n"
        "The undo was stopped; Undo again puts back the rest.";
    EXPECT_EQ(rig.EventsFrom(from), Join(UndoStart(), walk, "sound", UndoEnd("  Undo stopped: 2 put back.", details)));
    EXPECT_FALSE(rig.engine.StopRequested);
    EXPECT_EQ(rig.Offer(), UndoOffer({R"(C:\Data)", kTime})) << "not marked: it can be run again";

    rig.window.onPump = nullptr;
    rig.Undo();

    // The second undo goes through the whole journal again. The two entries from the first attempt
    // have their old values already and still count as put back, which makes six and not four.
    EXPECT_EQ(rig.EndStatus(), "  Undo: 6 put back.");
    EXPECT_EQ(
        rig.EndDetails(),
        "Undo of the Run of 2024-05-01 14:03:59 on C:\\Data:\n6 entries are as before it (2 of them were so already).");
    EXPECT_EQ(rig.Differences(rig.before), std::vector<std::string>());
    EXPECT_EQ(rig.Offer(), std::nullopt);
}

// The two sounds are the click on Run and the click on Undo. The six entries that differ at the
// end show that the Run went on to its end and that nothing was taken back.
TEST(Undo, AClickOnUndoDuringARunDoesNothingButItsSound) {
    UndoRig rig;
    rig.window.onPump = [&](int pump) {
        if (pump == 2)
            rig.Undo();
    };

    rig.engine.BtnRunClick(rig.run);

    rig.window.onPump = nullptr;
    EXPECT_EQ(std::count(rig.window.log.begin(), rig.window.log.end(), "BtnUndo:caption:Cancel"), 0);
    EXPECT_EQ(std::count(rig.window.log.begin(), rig.window.log.end(), "sound"), 2);
    EXPECT_EQ(rig.Differences(rig.before).size(), kTreeChanges.size());
}

// Attributes a file system does not keep (Wine keeps neither Archive nor Read-only on folders) are
// neither journaled as changes nor taken for changes made since.
TEST(Undo, AnAttributeTheFileSystemDropsIsNoChange) {
    struct Case {
        const char* name;
        uint32_t keptOnFolders;
        bool archiveD, hiddenD;
        std::vector<Change> journaled;
        std::string status;
    };
    const uint32_t wine = kAttrHidden | kAttrSystem;
    // The journaled new value is the one asked for, even where part of it is dropped. On Wine
    // C:\W\in goes from 0x12 to 0x10 while its line says 0x30, so the undo must leave Archive out
    // when it compares, or it would take the entry for changed since.
    const Case cases[] = {
        {"Windows: Archive on folders",
         kBoxAttributes,
         true,
         false,
         {{R"(C:\W)", 0x10, 0x30}, {R"(C:\W\in)", 0x12, 0x30}},
         "  Undo: 2 put back."},
        {"Wine: Archive on folders", wine, true, false, {{R"(C:\W\in)", 0x12, 0x30}}, "  Undo: 1 put back."},
        {"Wine: Archive and Hidden on folders", wine, true, true, {{R"(C:\W)", 0x10, 0x32}}, "  Undo: 1 put back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        rig.fs.keptOnFolders = c.keptOnFolders;
        BuildTree(rig.fs, "C:\\W\\\nC:\\W\\in\\|12");
        rig.window.boxes = AttributeBoxes();
        rig.window.boxes.archiveD = c.archiveD;
        rig.window.boxes.hiddenD = c.hiddenD;
        rig.window.boxes.archiveF = false;
        rig.window.path = R"(C:\W)";

        rig.engine.BtnRunClick(rig.run);
        EXPECT_EQ(rig.journals.Content("j0001"), Journal(JournalCommand::kRun, R"(C:\W)", c.journaled));

        rig.Undo();

        EXPECT_EQ(rig.EndStatus(), c.status);
        EXPECT_EQ(rig.fs.AttributesOf(R"(C:\W)"), kAttrDirectory);
        EXPECT_EQ(rig.fs.AttributesOf(R"(C:\W\in)"), 0x12u);
    }
}

// Five journals stay, the new one included: with seven before the run there are eight, and three
// go, from the newest of them down. One in use is passed over and no other goes in its place, so
// six are left in that case.
TEST(Undo, OnlyTheNewestFewJournalsAreKeptButNoneInUse) {
    struct Case {
        const char* name;
        size_t before;  // journals there before the run
        std::set<std::string> busy;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"none", 0, {}, {}},
        {"four", 4, {}, {}},
        {"five", 5, {}, {"j0001"}},
        {"seven", 7, {}, {"j0003", "j0002", "j0001"}},
        {"seven, one of them in use elsewhere", 7, {"j0002"}, {"j0003", "j0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        // The number is put after "j000" as a single digit, so the names sort by age only up to
        // nine journals.
        for (size_t i = 1; i <= c.before; ++i)
            rig.journals.Put("j000" + std::to_string(i), Journal(JournalCommand::kRun, "C:\\", {}));
        rig.journals.busy = c.busy;

        rig.engine.BtnRunClick(rig.run);

        EXPECT_EQ(rig.journals.Removed(), c.removed);
        EXPECT_EQ(rig.journals.List().front(), "j000" + std::to_string(c.before + 1));
    }
}

// In the next command's first pump, six "just this one" on C:\Other.txt, each changing it with
// `box` turned on and off, so that each writes a journal of its own.
void NestSixCommands(UndoRig& rig, bool AttributeBoxes::*box) {
    rig.window.pumps = 0;
    rig.window.onPump = [&rig, box](int pump) {
        // Pumps after the first are passed over, so the six commands run once, whatever pumping
        // follows them.
        if (pump != 1)
            return;
        const std::string path = rig.window.path;
        for (int i = 0; i < 6; ++i) {
            rig.window.path = R"(C:\Other.txt)";
            // The box is on for 0, 2 and 4 and off for 1, 3 and 5. If it kept one setting, the
            // commands after the first would find the value in place, change nothing and write no
            // journal.
            rig.window.boxes.*box = i % 2 == 0;
            rig.engine.BtnRunClick(rig.one);
        }
        rig.window.path = path;
        rig.window.boxes.*box = false;
    };
}

TEST(Undo, AJournalBeingUndoneIsNeverPruned) {
    UndoRig rig;
    // Six commands nested in the Run write into its one journal.
    NestSixCommands(rig, &AttributeBoxes::hiddenF);
    rig.engine.BtnRunClick(rig.run);
    EXPECT_EQ(rig.journals.List(), std::vector<std::string>({"j0001"}));

    // Six commands nested in the undo's pump write journals of their own, an undo having none: the
    // Run's is then the oldest of seven, yet stays until its undo is done.
    NestSixCommands(rig, &AttributeBoxes::readOnlyF);
    // The nested commands switch Read-only on and off and end with it off, so C:\Other.txt is back
    // at the value the Run's last nested change gave it. That is why the undo does not count it as
    // changed since and reaches all twelve.
    rig.Undo();
    EXPECT_EQ(rig.journals.Creates(), 7u);
    EXPECT_TRUE(rig.journals.Has("j0001"));
    EXPECT_EQ(rig.EndStatus(), "  Undo: 12 put back.") << "the Run's six entries and its six nested changes";
}

// Write ahead: an entry is changed only once its line is in the journal. Where a line cannot be
// written, the command stops there and says so; what it changed before stays undoable.
TEST(Journal, ACommandWhoseJournalCannotBeWrittenStopsAndWhatItChangedStaysUndoable) {
    struct Case {
        const char* name;
        std::function<void(UndoRig&)> arrange;
        size_t changed;  // of kTreeChanges, in walk order
        const char* reason;
    };
    // The head goes with the first entry's line: append n is that of the n-th change.
    const Case cases[] = {
        {"no journal can be made", [](UndoRig& rig) { rig.journals.refuseCreate = kErrorAccessDenied; }, 0,
         "Access is denied."},
        {"the disk is full from the first line", [](UndoRig& rig) { rig.journals.failAppendsFrom = 1; }, 0,
         "Error 112."},
        {"the disk fills after two changes", [](UndoRig& rig) { rig.journals.failAppendsFrom = 3; }, 2, "Error 112."},
        {"the journal's folder is lost after five",
         [](UndoRig& rig) {
             rig.journals.failAppendsFrom = 6;
             rig.journals.appendError = kErrorPathNotFound;
         },
         5, "The system cannot find the path specified."},
        {"an entry's full path cannot be had",
         [](UndoRig& rig) { rig.fs.refuseFullPathOf.insert(R"(C:\Data\sub\b.txt)"); }, 3,
         "The filename, directory name, or volume label syntax is incorrect."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoRig rig;
        c.arrange(rig);

        rig.engine.BtnRunClick(rig.run);

        EXPECT_EQ(rig.EndStatus(), Text(TextId::kStatusJournalStopped));
        EXPECT_EQ(rig.EndDetails(), std::string("The undo journal could not be written: ") + c.reason +
                                        "\nThe command stopped there and changed nothing more; Undo takes back "
                                        "what it changed before.");
        EXPECT_EQ(rig.window.detailsKind, DetailsKind::kNotChanged);
        EXPECT_EQ(rig.run.caption, "&Run");
        // Changed up to the entry whose line failed, which was the last one shown; nothing after it.
        std::map<std::string, uint32_t> expected = rig.before;
        for (size_t i = 0; i < c.changed; ++i)
            expected[kTreeChanges[i].path] = kTreeChanges[i].newValue;
        EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
        EXPECT_EQ(rig.fs.SetCalls().size(), c.changed);
        std::string lastShown;
        for (const std::string& event : rig.window.log) {
            if (event.rfind("status:  C:", 0) == 0)
                lastShown = event.substr(9);
        }
        EXPECT_EQ(lastShown, kTreeChanges[c.changed].path);
        if (c.changed == 0) {
            EXPECT_EQ(rig.journals.List(), std::vector<std::string>()) << "no journal of nothing is left";
            EXPECT_EQ(rig.Offer(), std::nullopt);
        } else {
            EXPECT_EQ(rig.Offer(), UndoOffer({R"(C:\Data)", kTime}));
        }

        rig.journals.failAppendsFrom = 0;
        rig.Undo();
        EXPECT_EQ(rig.EndStatus(),
                  c.changed == 0 ? "  Nothing to undo." : "  Undo: " + std::to_string(c.changed) + " put back.");
        EXPECT_EQ(rig.Differences(rig.before), std::vector<std::string>());
    }
}

TEST(Journal, JustThisOneWhoseLineCannotBeWrittenChangesNothing) {
    UndoRig rig;
    rig.journals.failAppendsFrom = 1;
    rig.window.path = R"(C:\Data\a.txt)";

    rig.engine.BtnRunClick(rig.one);

    EXPECT_EQ(rig.EndStatus(), Text(TextId::kStatusJournalStopped));
    EXPECT_EQ(rig.fs.SetCalls().size(), 0u);
    EXPECT_EQ(rig.Differences(rig.before), std::vector<std::string>());
}

// A "just this one" in a Run's pump writes into the Run's journal: where its line cannot be written,
// neither it nor the Run around it changes anything more.
TEST(Journal, ACommandNestedInARunStopsItWhenTheirJournalCannotBeWritten) {
    UndoRig rig;
    rig.journals.failAppendsFrom = 3;  // the Run's two first changes are written, the nested one's is not
    std::string nestedStatus;
    rig.window.onPump = [&](int pump) {
        if (pump != 2)
            return;
        rig.window.path = R"(C:\Other.txt)";
        rig.engine.BtnRunClick(rig.one);
        nestedStatus = rig.EndStatus();
        rig.window.path = R"(C:\Data)";
    };

    rig.engine.BtnRunClick(rig.run);

    EXPECT_EQ(nestedStatus, Text(TextId::kStatusJournalStopped));
    EXPECT_EQ(rig.EndStatus(), Text(TextId::kStatusJournalStopped));
    std::map<std::string, uint32_t> expected = rig.before;
    for (size_t i = 0; i < 2; ++i)
        expected[kTreeChanges[i].path] = kTreeChanges[i].newValue;
    EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
    EXPECT_EQ(rig.window.pumps, 2) << "the Run ends in the pump its journal failed in";
}

// The command whose journal failed changed entries before: Undo takes those back, never the command
// before it in its place.
TEST(Journal, UndoNeverTakesBackAnOlderCommandForANewerOneWhoseJournalFailed) {
    UndoRig rig;
    rig.window.path = R"(C:\Other.txt)";
    rig.engine.BtnRunClick(rig.one);  // append 1
    const uint32_t other = *rig.fs.AttributesOf(R"(C:\Other.txt)");
    ASSERT_NE(other, rig.before[R"(C:\Other.txt)"]);
    rig.window.path = R"(C:\Data)";
    rig.journals.failAppendsFrom = 4;  // the Run's third change

    rig.engine.BtnRunClick(rig.run);
    ASSERT_EQ(rig.EndStatus(), Text(TextId::kStatusJournalStopped));
    EXPECT_EQ(rig.Offer(), UndoOffer({R"(C:\Data)", kTime}));

    rig.journals.failAppendsFrom = 0;
    rig.Undo();

    EXPECT_EQ(rig.EndStatus(), "  Undo: 2 put back.");
    std::map<std::string, uint32_t> expected = rig.before;
    expected[R"(C:\Other.txt)"] = other;
    EXPECT_EQ(rig.Differences(expected), std::vector<std::string>());
    EXPECT_EQ(rig.Offer(), std::nullopt) << "once undone, nothing older is offered";
}

TEST(UndoStatus, FitsTheStatusLineAndNamesOnlyWhatHappened) {
    struct Case {
        UndoCounts counts;
        bool stopped;
        const char* text;
    };
    // The second count, 12 in the third case, does not show in the status, and the last two are
    // added up: 10 + 2 gives "12 failed". With "put back" the fifth text would take 53 characters,
    // over the 50 checked below; with "back" it takes 49. A stopped undo names just what it put
    // back.
    const Case cases[] = {
        {{1234, 0, 0, 0, 0}, false, "  Undo: 1234 put back."},
        {{0, 0, 0, 0, 0}, false, "  Undo: 0 put back."},
        {{1234, 12, 5, 0, 0}, false, "  Undo: 1234 put back, 5 changed since."},
        {{1234, 0, 0, 1, 0}, false, "  Undo: 1234 put back, 1 failed."},
        {{12345, 0, 123, 10, 2}, false, "  Undo: 12345 back, 123 changed since, 12 failed."},
        {{1234, 0, 5, 1, 1}, true, "  Undo stopped: 1234 put back."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UndoStatus(c.counts, c.stopped), c.text);
        EXPECT_LE(std::string(c.text).size(), 50u);
    }
}

}  // namespace
}  // namespace tarvik::fakes
