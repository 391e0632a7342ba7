// What an undo leaves alone although its journal names it: an entry now reached through a link or
// junction made after the command (a folder of the tree, or the folder it started from, replaced by
// one), an entry that became a link itself, and another entry put in the place of the one changed.
// Each is counted and named with its reason; the rest is put back as before.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_rig.h"
#include "engine/journal/format.h"

namespace tarvik::fakes {
namespace {

const char kTime[] = "2024-05-01 14:03:59";

// C:\Out holds what a link made after the Run leads to: the names the Run changed, already holding the
// values it gave them, so that nothing but the link check keeps the undo from changing them.
constexpr char kTree[] = R"(
    C:\Data\
    C:\Data\a.txt|21
    C:\Data\sub\
    C:\Data\sub\c.txt|06
    C:\Out\
)";

struct LinkRig : EngineRig {
    LinkRig() {
        BuildTree(fs, kTree);
        window.boxes.readOnlyD = window.boxes.hiddenD = true;
        window.boxes.archiveF = window.boxes.sysFileF = true;
        window.path = R"(C:\Data)";
        journals.time = kTime;
    }

    // Runs on C:\Data and gives C:\Out the values the Run gave.
    void Run() {
        engine.BtnRunClick(run);
        given = *fs.AttributesOf(R"(C:\Data\sub\c.txt)");
        fs.AddFile(R"(C:\Out\c.txt)", given);
        fs.AddFile(R"(C:\Out\a.txt)", given);
        fs.AddFolder(R"(C:\Out\sub)", *fs.AttributesOf(R"(C:\Data\sub)"));
    }
    void Undo() { engine.BtnUndoClick(undo); }

    std::string Last(const std::string& prefix) const {
        for (size_t i = window.log.size(); i-- > 0;) {
            if (window.log[i].rfind(prefix, 0) == 0)
                return window.log[i].substr(prefix.size());
        }
        return "";
    }

    FakeButton undo{window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};
    uint32_t given = 0;
};

// An entry's four attributes and its folder bit: what an undo puts back.
uint32_t Shown(std::optional<uint32_t> value) {
    return value ? *value & (kBoxAttributes | kAttrDirectory) : ~0u;
}

// The folder replaced is a symbolic link, a junction, or a link the system names no kind of (Wine).
void ReplaceByLink(LinkRig& rig, const char* path, uint32_t tag) {
    rig.fs.Remove(path);
    rig.fs.AddLink(path, R"(C:\Out)", kAttrDirectory, tag);
}

TEST(UndoLinks, LeavesWhatIsNowReachedThroughALinkAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(LinkRig&)> afterRun;
        const char* status;
        std::vector<std::string> named;  // the first line of each entry named in the details, in order
        std::vector<std::string> putBack;
    };
    const std::string throughSub =
        "Now reached through a link or junction, C:\\Data\\sub, which the command did not go through; left alone.";
    const std::string throughData =
        "Now reached through a link or junction, C:\\Data, which the command did not go through; left alone.";
    const std::string nowALink = "Now a link or junction, which the command did not change; left alone.";
    const Case cases[] = {
        {"a folder of the tree became a symbolic link",
         [](LinkRig& r) { ReplaceByLink(r, R"(C:\Data\sub)", kTagSymlink); },
         "  Undo: 2 put back, 2 failed.",
         {R"(C:\Data\sub\c.txt)", throughSub, R"(C:\Data\sub)", nowALink},
         {R"(C:\Data\a.txt)", R"(C:\Data)"}},
        {"a junction",
         [](LinkRig& r) { ReplaceByLink(r, R"(C:\Data\sub)", kTagJunction); },
         "  Undo: 2 put back, 2 failed.",
         {R"(C:\Data\sub\c.txt)", throughSub, R"(C:\Data\sub)", nowALink},
         {R"(C:\Data\a.txt)", R"(C:\Data)"}},
        {"a link of no known kind",
         [](LinkRig& r) { ReplaceByLink(r, R"(C:\Data\sub)", 0); },
         "  Undo: 2 put back, 2 failed.",
         {R"(C:\Data\sub\c.txt)", throughSub, R"(C:\Data\sub)", nowALink},
         {R"(C:\Data\a.txt)", R"(C:\Data)"}},
        {"the folder the Run started from became a link",
         [](LinkRig& r) { ReplaceByLink(r, R"(C:\Data)", kTagSymlink); },
         "  Undo: 0 put back, 4 failed.",
         {R"(C:\Data\sub\c.txt)", throughData, R"(C:\Data\sub)", throughData, R"(C:\Data\a.txt)", throughData,
          R"(C:\Data)", nowALink},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        rig.Run();
        const uint32_t outside = *rig.fs.AttributesOf(R"(C:\Out\c.txt)");
        c.afterRun(rig);
        const size_t setsBefore = rig.fs.SetCalls().size();

        rig.Undo();

        EXPECT_EQ(rig.Last("status:"), c.status);
        EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Out\c.txt)"), outside) << "the file outside the tree";
        EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Out\a.txt)"), outside);
        std::vector<std::string> set;
        for (size_t i = setsBefore; i < rig.fs.SetCalls().size(); ++i)
            set.push_back(rig.fs.SetCalls()[i].path);
        EXPECT_EQ(set, c.putBack);
        // "\n\nPATH\nREASON" for each entry named.
        const std::string details = rig.Last("details:");
        std::vector<std::string> named;
        for (size_t at = details.find("\n\n"); at != std::string::npos; at = details.find("\n\n", at + 2)) {
            const size_t pathEnd = details.find('\n', at + 2);
            named.push_back(details.substr(at + 2, pathEnd - at - 2));
            named.push_back(details.substr(pathEnd + 1, details.find('\n', pathEnd + 1) - pathEnd - 1));
        }
        EXPECT_EQ(named, c.named);
        const size_t linked = c.named.size() / 2;
        EXPECT_NE(
            details.find(std::to_string(linked) +
                         (linked == 1 ? " entry is now reached through a link or junction made since, and was"
                                      : " entries are now reached through a link or junction made since, and were") +
                         " left alone."),
            std::string::npos)
            << details;
    }
}

// A reparse point that is the entry itself (a folder a sync client turned into a cloud placeholder) is
// no link: what lies in it is the tree's own, and is put back.
TEST(UndoLinks, AFolderThatBecameACloudPlaceholderIsNoLink) {
    LinkRig rig;
    rig.Run();
    const uint32_t sub = *rig.fs.AttributesOf(R"(C:\Data\sub)");
    rig.fs.Remove(R"(C:\Data\sub)");
    rig.fs.AddReparseFolder(R"(C:\Data\sub)", kTagCloudPlaceholder, sub);
    rig.fs.AddFile(R"(C:\Data\sub\c.txt)", rig.given);

    rig.Undo();

    EXPECT_EQ(rig.Last("status:"), "  Undo: 4 put back.");
    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Data\sub\c.txt)")), 0x06u);
}

// Where the read brings it (under Wine, whose read opens the entry), the Run journals each entry's
// identity without asking for it apart; the undo then leaves another entry of the same name alone.
TEST(UndoLinks, AnotherEntryInThePlaceOfTheOneChangedIsLeftAlone) {
    LinkRig rig;
    rig.fs.identityWithRead = true;
    rig.Run();
    EXPECT_EQ(rig.fs.IdentityCalls(), 0) << "the Run asks for no identity apart";
    const std::string journal = rig.journals.Content("j0001");
    EXPECT_NE(journal.find("\t" + std::string(R"(C:\Data\a.txt)") + "\t1234abcd-"), std::string::npos) << journal;
    rig.fs.Remove(R"(C:\Data\a.txt)");
    rig.fs.AddFile(R"(C:\Data\a.txt)", rig.given);  // a copy put there since, say

    rig.Undo();

    EXPECT_EQ(rig.Last("status:"), "  Undo: 3 put back, 1 failed.");
    EXPECT_EQ(rig.fs.AttributesOf(R"(C:\Data\a.txt)"), rig.given);
    const std::string details = rig.Last("details:");
    EXPECT_NE(details.find("\n1 entry is not the one the command changed (another of the same name is there now), "
                           "and was left alone."),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("\n\nC:\\Data\\a.txt\nNot the entry the command changed: another one of this name is there "
                           "now; left alone."),
              std::string::npos)
        << details;
    EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Data\sub\c.txt)")), 0x06u);
}

// Without identities from the read (Windows's GetFileAttributes), the Run journals none and asks for none.
TEST(UndoLinks, WithoutIdentitiesFromTheReadTheRunJournalsNone) {
    LinkRig rig;
    rig.Run();
    EXPECT_EQ(rig.fs.IdentityCalls(), 0);
    EXPECT_EQ(rig.journals.Content("j0001").find("1234abcd-"), std::string::npos);
    rig.Undo();
    EXPECT_EQ(rig.Last("status:"), "  Undo: 4 put back.");
    EXPECT_EQ(rig.fs.IdentityCalls(), 0);
}

std::string Checked(const std::string& content) {
    char check[9];
    snprintf(check, sizeof check, "%08x", Crc32(content));
    return content + "\t" + check + "\n";
}

// Journals of the formats before identities are undone as before, and their entries are checked for
// links too.
TEST(UndoLinks, JournalsOfTheEarlierFormatsAreStillUndone) {
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        LinkRig rig;
        std::string journal = Checked(std::string(kJournalFormatName) + " " + std::to_string(version)) +
                              JournalCommandLine(JournalCommand::kRun, kTime, R"(C:\Data)");
        if (version == 2)
            journal += JournalRootLine(R"(C:\Data)");
        journal +=
            JournalEntryLine(0x21, 0xA4, R"(C:\Data\a.txt)") + JournalEntryLine(0x06, 0xA4, R"(C:\Data\sub\c.txt)");
        rig.fs.SetAttributes(R"(C:\Data\a.txt)", 0xA4, std::nullopt);
        rig.fs.SetAttributes(R"(C:\Data\sub\c.txt)", 0xA4, std::nullopt);
        rig.journals.Put("j0001", journal);
        rig.Undo();
        EXPECT_EQ(rig.Last("status:"), "  Undo: 2 put back.");
        EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Data\a.txt)")), 0x21u);
        EXPECT_EQ(Shown(rig.fs.AttributesOf(R"(C:\Data\sub\c.txt)")), 0x06u);
    }
}

TEST(JournalFormat, AnEntryLineCarriesAnIdentityOrNone) {
    const EntryIdentity identity{0x89abcdef, 0x0123456789abcdefULL};
    const std::string line = JournalEntryLine(0x21, 0xA4, R"(C:\Data\a.txt)", identity);
    EXPECT_EQ(line.substr(0, line.size() - 10), "00000021\t000000a4\tC:\\Data\\a.txt\t89abcdef-0123456789abcdef");
    JournalLine parsed = ParseJournalLine(std::string_view(line).substr(0, line.size() - 1));
    EXPECT_EQ(parsed.kind, JournalLine::Kind::kEntry);
    EXPECT_EQ(parsed.path, R"(C:\Data\a.txt)");
    EXPECT_EQ(parsed.identity, identity);
    const std::string plain = JournalEntryLine(0x21, 0xA4, R"(C:\Data\a.txt)");
    parsed = ParseJournalLine(std::string_view(plain).substr(0, plain.size() - 1));
    EXPECT_EQ(parsed.kind, JournalLine::Kind::kEntry);
    EXPECT_EQ(parsed.identity, std::nullopt);
    // A fourth field that is no identity makes the line unsound, check or not.
    for (const char* bad : {"89abcdef0123456789abcdef", "89abcdef-0123456789abcdeg", "89ABCDEF-0123456789ABCDEF", ""}) {
        const std::string text = Checked(std::string("00000021\t000000a4\tC:\\a.txt\t") + bad);
        EXPECT_EQ(ParseJournalLine(std::string_view(text).substr(0, text.size() - 1)).kind, JournalLine::Kind::kBad)
            << bad;
    }
}

}  // namespace
}  // namespace tarvik::fakes
