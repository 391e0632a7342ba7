/*
 * Checks that registering the shell verbs gives folders and drives a menu entry and a command line
 * that starts the program, all as unnamed values under the classes root. Each test runs the
 * registration against the fake registry, then compares its write log, its stored texts or its key
 * count. The order of writes matters: each verb comes before its command and Folder before Drive,
 * so a failure leaves the earlier entries in place and the later ones untouched.
 */
#include "app/shell_verb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry_fake.h"

namespace tarvik {
namespace {

constexpr RegistryRoot kClasses = RegistryRoot::kClassesRoot;
constexpr char kFolderVerb[] = "Folder\\Shell\\TarvikAttributes";
constexpr char kFolderCommand[] = "Folder\\Shell\\TarvikAttributes\\Command";
constexpr char kDriveVerb[] = "Drive\\Shell\\TarvikAttributes";
constexpr char kDriveCommand[] = "Drive\\Shell\\TarvikAttributes\\Command";
constexpr char kExe[] = "C:\\Tools\\TarvikAttributes.exe";

// Holds only what differs between the writes; root, value name and type are the same for all of
// them and are checked in ExpectWrites.
struct ExpectedWrite {
    std::string key;
    std::string text;
};

void ExpectWrites(const FakeRegistry& fake, const std::vector<ExpectedWrite>& expected) {
    // A different count ends this helper before the loop could index past the shorter list. It
    // returns only from here, and the calling test goes on.
    ASSERT_EQ(fake.Writes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i + 1));
        const FakeRegistry::Write& write = fake.Writes()[i];
        EXPECT_EQ(write.root, kClasses);
        EXPECT_EQ(write.key, expected[i].key);
        EXPECT_EQ(write.name, "");
        EXPECT_EQ(write.type, kRegSz);
        // The log holds raw data, so the expected text gets the NUL that a stored REG_SZ ends
        // with.
        EXPECT_EQ(write.data, expected[i].text + std::string(1, '\0'));
    }
}

// Turns only a RegistryError into text; an exception of another type escapes and fails the test.
std::string RegistrationError(FakeRegistry& fake, const std::string& exe) {
    try {
        RegisterShellVerbs(fake, exe);
    } catch (const RegistryError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ShellVerb, WritesTheFourDefaultValuesInOrder) {
    FakeRegistry fake;
    RegisterShellVerbs(fake, kExe);
    // Program and argument are quoted separately. The shell replaces %1 with the path of the
    // clicked item, which may contain blanks as well.
    const std::string command = "\"C:\\Tools\\TarvikAttributes.exe\" \"%1\"";
    ExpectWrites(fake, {{kFolderVerb, "&TarvikAttributes"},
                        {kFolderCommand, command},
                        {kDriveVerb, "&TarvikAttributes"},
                        {kDriveCommand, command}});
    // Folder, Folder\Shell, the verb, its Command; the same for Drive.
    EXPECT_EQ(fake.KeyCount(), 8u);
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

// Without the quotes the command line would be split at the blank, after C:\Program.
TEST(ShellVerb, CommandKeepsAPathWithBlanksInQuotes) {
    FakeRegistry fake;
    RegisterShellVerbs(fake, "C:\\Program Files\\Tarvik\\TarvikAttributes.exe");
    const std::string command = "\"C:\\Program Files\\Tarvik\\TarvikAttributes.exe\" \"%1\"";
    EXPECT_EQ(fake.GetText(kClasses, kFolderCommand, ""), command);
    EXPECT_EQ(fake.GetText(kClasses, kDriveCommand, ""), command);
}

TEST(ShellVerb, SecondRegistrationChangesNothing) {
    FakeRegistry fake;
    RegisterShellVerbs(fake, kExe);
    const std::size_t keys = fake.KeyCount();
    RegisterShellVerbs(fake, kExe);
    EXPECT_EQ(fake.KeyCount(), keys);
    for (const char* key : {kFolderVerb, kFolderCommand, kDriveVerb, kDriveCommand}) {
        SCOPED_TRACE(key);
        // A single unnamed value per key shows that the second run overwrote the default value and
        // added nothing beside it.
        EXPECT_EQ(fake.ValueNames(kClasses, key), std::vector<std::string>{""});
    }
    EXPECT_EQ(fake.GetText(kClasses, kFolderVerb, ""), "&TarvikAttributes");
    EXPECT_EQ(fake.GetText(kClasses, kDriveCommand, ""), "\"C:\\Tools\\TarvikAttributes.exe\" \"%1\"");
}

// The program was moved: both commands must follow the new path, while the menu text stays the
// same.
TEST(ShellVerb, NewProgramPathReplacesBothCommands) {
    FakeRegistry fake;
    RegisterShellVerbs(fake, kExe);
    RegisterShellVerbs(fake, "D:\\Moved\\TarvikAttributes.exe");
    const std::string command = "\"D:\\Moved\\TarvikAttributes.exe\" \"%1\"";
    EXPECT_EQ(fake.GetText(kClasses, kFolderCommand, ""), command);
    EXPECT_EQ(fake.GetText(kClasses, kDriveCommand, ""), command);
    EXPECT_EQ(fake.GetText(kClasses, kFolderVerb, ""), "&TarvikAttributes");
}

// Covers two causes with one outcome. A key that could not be created is not open, and writing to
// it throws the same message as a refused write.
TEST(ShellVerb, FailureAtTheSecondKeyStopsThere) {
    struct FailureCase {
        const char* what;
        bool failCreate;  // else the write fails on a key that opened
    };
    for (const FailureCase& c :
         {FailureCase{"key cannot be created", true}, FailureCase{"value cannot be set", false}}) {
        SCOPED_TRACE(c.what);
        FakeRegistry fake;
        if (c.failCreate) {
            fake.FailCreate(kClasses, kFolderCommand);
        } else {
            fake.FailSet(kClasses, kFolderCommand, "");
        }
        EXPECT_EQ(RegistrationError(fake, kExe), "Failed to set data for ''");
        // Nothing is rolled back: the Folder verb written before the failure stays, and Drive is
        // not even begun.
        ExpectWrites(fake, {{kFolderVerb, "&TarvikAttributes"}});
        EXPECT_EQ(fake.GetText(kClasses, kFolderCommand, ""), std::nullopt);
        EXPECT_FALSE(fake.HasKey(kClasses, "Drive"));
        EXPECT_EQ(fake.OpenHandles(), 0u);
    }
}

// A full registration comes first, so the counts are compared with a filled registry instead of an
// empty one. An empty path returns without an exception and leaves those entries as they were.
TEST(ShellVerb, NoProgramPathWritesNothing) {
    FakeRegistry fake;
    RegisterShellVerbs(fake, kExe);
    const std::size_t keys = fake.KeyCount();
    const std::size_t writes = fake.Writes().size();
    RegisterShellVerbs(fake, "");
    EXPECT_EQ(fake.Writes().size(), writes);
    EXPECT_EQ(fake.KeyCount(), keys);
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

TEST(ShellVerb, UnwritableRootWritesNothing) {
    FakeRegistry fake;
    // The empty path bars the whole root, so already the first verb fails; unlike the empty
    // program path, this is reported as an error.
    fake.FailCreate(kClasses, "");
    EXPECT_EQ(RegistrationError(fake, kExe), "Failed to set data for ''");
    EXPECT_TRUE(fake.Writes().empty());
    EXPECT_EQ(fake.KeyCount(), 0u);
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

}  // namespace
}  // namespace tarvik
