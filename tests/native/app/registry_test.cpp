/*
 * Drives RegistryKey against an in-memory registry, checking both what the key returns or throws
 * and what the fake holds afterwards. A test first seeds values or failures straight into the
 * fake, then opens a key through one of the static factories and works on it. Absence shows as
 * nullopt or as a key that is not open, while a failed read or write throws a RegistryError naming
 * the value. Keys close their handles through the fake, so the fake is declared before them and
 * must outlive them.
 */
#include "app/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "registry_fake.h"

namespace tarvik {
namespace {

using namespace std::string_literals;

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr char kKey[] = "Software\\Test";

// The data is raw registry bytes. Cases with embedded or trailing NULs need the s suffix, because
// a plain literal would be cut at its first NUL on conversion to std::string.
struct ReadCase {
    const char* what;
    uint32_t type;
    std::string data;
    std::string expected;  // the text, or the error message
};

// The type decides before the content does: empty data reads as "" under REG_SZ but is an error
// under kRegNone.
TEST(RegistryKey, ReadTextAcceptsOnlyTextTypes) {
    const std::vector<ReadCase> cases = {
        {"text with its NUL", kRegSz, "abc\0"s, "abc"},
        {"text without a NUL", kRegSz, "abc", "abc"},
        {"empty data", kRegSz, "", ""},
        {"only a NUL", kRegSz, "\0"s, ""},
        {"only one NUL is stripped", kRegSz, "ab\0\0"s, "ab\0"s},
        {"expandable text stays unexpanded", kRegExpandSz, "%TEMP%\\x\0"s, "%TEMP%\\x"},
        {"DWORD", kRegDword, "\1\0\0\0"s, "Invalid data type for 'V'"},
        {"binary", kRegBinary, "abc\0"s, "Invalid data type for 'V'"},
        {"multi-string", kRegMultiSz, "a\0b\0\0"s, "Invalid data type for 'V'"},
        {"no type", kRegNone, "", "Invalid data type for 'V'"},
        {"QWORD", kRegQword, "\0\0\0\0\0\0\0\0"s, "Invalid data type for 'V'"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRegistry fake;
        fake.PutValue(kUser, kKey, "V", c.type, c.data);
        const RegistryKey key = RegistryKey::OpenExisting(fake, kUser, kKey, KeyAccess::kRead);
        ASSERT_TRUE(key.IsOpen());
        std::string observed;
        try {
            observed = key.ReadText("V").value_or("(missing)");
        } catch (const RegistryError& error) {
            observed = error.what();
        }
        EXPECT_EQ(observed, c.expected);
    }
}

// "Other" is stored only so that the key exists and opens; the empty name asks for the key's
// default value, which is absent too.
TEST(RegistryKey, MissingValueIsNotAnError) {
    FakeRegistry fake;
    fake.PutText(kUser, kKey, "Other", "x");
    const RegistryKey key = RegistryKey::OpenExisting(fake, kUser, kKey, KeyAccess::kRead);
    EXPECT_EQ(key.ReadText("V"), std::nullopt);
    EXPECT_EQ(key.ReadText(""), std::nullopt);
}

// "V" is stored and then made unreadable, so the exception cannot be put down to a missing value.
TEST(RegistryKey, FailedReadsThrow) {
    FakeRegistry fake;
    fake.PutText(kUser, kKey, "V", "x");
    fake.FailQuery(kUser, kKey, "V");
    const RegistryKey key = RegistryKey::OpenExisting(fake, kUser, kKey, KeyAccess::kRead);
    EXPECT_EQ(ErrorOf([&] { key.ReadText("V"); }), "Failed to get data for 'V'");

    // Opening an absent key does not throw, but reading from the result does. Callers that accept
    // an absent key have to ask IsOpen first.
    const RegistryKey none = RegistryKey::OpenExisting(fake, kUser, "Software\\Absent", KeyAccess::kRead);
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(ErrorOf([&] { none.ReadText("V"); }), "Failed to get data for 'V'");
}

TEST(RegistryKey, WriteTextStoresTextWithOneNul) {
    FakeRegistry fake;
    {
        // The inner block ends the key's life before the checks, so the handle count below can be
        // expected to be zero.
        const RegistryKey key = RegistryKey::OpenOrCreate(fake, kUser, kKey, KeyAccess::kReadWrite);
        key.WriteText("V", "abc");
        key.WriteText("Empty", "");
        key.WriteText("", "default");
    }
    // The raw value is compared instead of GetText, because the terminating NUL is the point here:
    // "abc" must be stored as four bytes and "" as one.
    const auto v = fake.GetValue(kUser, kKey, "V");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, kRegSz);
    EXPECT_EQ(v->data, "abc\0"s);
    const auto empty = fake.GetValue(kUser, kKey, "Empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->data, "\0"s);
    EXPECT_EQ(fake.GetText(kUser, kKey, ""), "default");
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

TEST(RegistryKey, FailedWritesThrowWithTheValueName) {
    FakeRegistry fake;
    fake.FailSet(kUser, kKey, "V");
    const RegistryKey key = RegistryKey::OpenOrCreate(fake, kUser, kKey, KeyAccess::kReadWrite);
    EXPECT_EQ(ErrorOf([&] { key.WriteText("V", "x"); }), "Failed to set data for 'V'");
    EXPECT_EQ(fake.GetValue(kUser, kKey, "V"), std::nullopt);

    // A default-constructed key belongs to no registry, yet writing through it throws the same
    // kind of message, here with the empty name of the default value.
    const RegistryKey none;
    EXPECT_EQ(ErrorOf([&] { none.WriteText("", "x"); }), "Failed to set data for ''");
}

TEST(RegistryKey, OpenOrCreateMakesTheKeysOnTheWay) {
    FakeRegistry fake;
    const RegistryKey key = RegistryKey::OpenOrCreate(fake, kUser, "A\\B\\C", KeyAccess::kReadWrite);
    EXPECT_TRUE(key.IsOpen());
    EXPECT_TRUE(fake.HasKey(kUser, "A"));
    EXPECT_TRUE(fake.HasKey(kUser, "A\\B"));
    EXPECT_TRUE(fake.HasKey(kUser, "A\\B\\C"));
    // The roots are separate trees, so a key made under one must not show up under another.
    EXPECT_FALSE(fake.HasKey(RegistryRoot::kClassesRoot, "A"));

    // The sub key's path is relative to the open key: "D" under A\B\C becomes A\B\C\D.
    const RegistryKey sub = key.OpenOrCreateSubKey("D", KeyAccess::kReadWrite);
    ASSERT_TRUE(sub.IsOpen());
    sub.WriteText("V", "x");
    EXPECT_EQ(fake.GetText(kUser, "A\\B\\C\\D", "V"), "x");
}

TEST(RegistryKey, OpenExistingCreatesNothing) {
    FakeRegistry fake;
    fake.PutKey(kUser, "A");
    const RegistryKey a = RegistryKey::OpenExisting(fake, kUser, "A", KeyAccess::kRead);
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(a.OpenExistingSubKey("B", KeyAccess::kRead).IsOpen());
    EXPECT_FALSE(RegistryKey::OpenExisting(fake, kUser, "X\\Y", KeyAccess::kRead).IsOpen());
    // The one key is the seeded "A"; the failed opens of "B" and X\Y added none.
    EXPECT_EQ(fake.KeyCount(), 1u);
}

TEST(RegistryKey, FailedCreateGivesAKeyThatIsNotOpen) {
    FakeRegistry fake;
    fake.FailCreate(kUser, "Locked");
    // The failure is set on "Locked" but asked for one level deeper, so the creation must fail on
    // the way down and leave no partial path.
    EXPECT_FALSE(RegistryKey::OpenOrCreate(fake, kUser, "Locked\\Below", KeyAccess::kReadWrite).IsOpen());
    EXPECT_FALSE(fake.HasKey(kUser, "Locked"));
    // Sub keys of a key that is not open cannot be had either.
    const RegistryKey none;
    EXPECT_FALSE(none.OpenOrCreateSubKey("X", KeyAccess::kReadWrite).IsOpen());
    EXPECT_FALSE(none.OpenExistingSubKey("X", KeyAccess::kRead).IsOpen());
    EXPECT_EQ(fake.KeyCount(), 0u);
}

// Follows the count of open handles through each change of owner: two keys give 2, the move
// assignment 1, the move construction keeps 1 and the explicit close gives 0.
TEST(RegistryKey, ClosesItsHandleExactlyOnce) {
    FakeRegistry fake;
    {
        RegistryKey a = RegistryKey::OpenOrCreate(fake, kUser, "A", KeyAccess::kReadWrite);
        RegistryKey b = RegistryKey::OpenOrCreate(fake, kUser, "B", KeyAccess::kReadWrite);
        EXPECT_EQ(fake.OpenHandles(), 2u);

        a = std::move(b);  // a's own key is closed, b's moves over
        EXPECT_EQ(fake.OpenHandles(), 1u);
        EXPECT_FALSE(b.IsOpen());  // a key moved from is left not open
        a.WriteText("V", "x");
        EXPECT_EQ(fake.GetText(kUser, "B", "V"), "x");

        RegistryKey c(std::move(a));
        a.Close();  // closing a moved-from key closes nothing
        c.Close();
        c.Close();  // a second close is harmless; the fake reports double closes
        EXPECT_EQ(fake.OpenHandles(), 0u);
        // This key is closed by its destructor alone. The other three also go out of scope here,
        // but own no handle any more.
        RegistryKey d = RegistryKey::OpenOrCreate(fake, kUser, "D", KeyAccess::kReadWrite);
        EXPECT_EQ(fake.OpenHandles(), 1u);
    }
    EXPECT_EQ(fake.OpenHandles(), 0u);
}

}  // namespace
}  // namespace tarvik
