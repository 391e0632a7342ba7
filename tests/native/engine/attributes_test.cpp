/*
 * Checks the arithmetic that turns check boxes into the attribute values written to folders and
 * files. ComputeAttributePair gives one value and one keep mask for each of the two kinds.
 * KeepingOwn then mixes such a value with an entry's own bits under the mask, and MergeAttributes
 * adds the bits that no box stands for, such as Offline, just before the value goes to the system.
 * The tests use tables of boxes and expected numbers, and one exhaustive loop that chains
 * KeepingOwn into MergeAttributes as a command would need them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/base/attributes.h"

namespace tarvik {
namespace {

// Sets the eight check boxes only; asItIsD and asItIsF stay at their defaults, which give empty
// keep masks. A test that wants a box "as it is" sets the mask itself afterwards.
AttributeBoxes AllBoxes(bool on) {
    AttributeBoxes boxes;
    boxes.archiveD = boxes.readOnlyD = boxes.hiddenD = boxes.sysFileD = on;
    boxes.archiveF = boxes.readOnlyF = boxes.hiddenF = boxes.sysFileF = on;
    return boxes;
}

// A folder's value starts from Directory (16) and a file's from Normal (128), and each checked box
// adds its bit: Read-only 1, Hidden 2, System 4, Archive 32. So "crossed" gives folders 16 + 4 =
// 20 and files 128 + 32 + 1 = 161. The default boxes give files 160, so Archive for files is on
// from the start.
TEST(ComputeAttributePair, GivesTheValuesOfTheBoxes) {
    struct Case {
        const char* name;
        AttributeBoxes boxes;
        uint32_t dirAttr;
        uint32_t fileAttr;
    };
    AttributeBoxes dirReadOnlyHidden = AllBoxes(false);
    dirReadOnlyHidden.readOnlyD = dirReadOnlyHidden.hiddenD = true;
    AttributeBoxes archiveBoth = AllBoxes(false);
    archiveBoth.archiveD = archiveBoth.archiveF = true;
    AttributeBoxes systemHiddenFiles = AllBoxes(false);
    systemHiddenFiles.sysFileF = systemHiddenFiles.hiddenF = true;
    AttributeBoxes crossed = AllBoxes(false);
    crossed.sysFileD = crossed.readOnlyF = crossed.archiveF = true;
    const Case cases[] = {
        {"all off", AllBoxes(false), 16, 128},
        {"all on", AllBoxes(true), 55, 167},
        {"as the window opens", AttributeBoxes{}, 16, 160},
        {"folders read-only and hidden", dirReadOnlyHidden, 19, 128},
        {"archive on both", archiveBoth, 48, 160},
        {"files system and hidden", systemHiddenFiles, 16, 134},
        {"folders system, files read-only and archive", crossed, 20, 161},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributePair pair = ComputeAttributePair(c.boxes);
        EXPECT_EQ(pair.dirAttr, c.dirAttr);
        EXPECT_EQ(pair.fileAttr, c.fileAttr);
    }
}

TEST(ComputeAttributePair, EachBoxChangesOnlyItsOwnBitOfItsOwnValue) {
    struct Case {
        const char* name;
        // A pointer to the member lets one loop body switch any of the eight boxes. The bit of the
        // other kind is 0 in each row, so the same checks also prove that a folder box leaves the
        // file value alone and the reverse.
        bool AttributeBoxes::*box;
        uint32_t dirBit;
        uint32_t fileBit;
    };
    const Case cases[] = {
        {"archiveD", &AttributeBoxes::archiveD, kAttrArchive, 0},
        {"readOnlyD", &AttributeBoxes::readOnlyD, kAttrReadOnly, 0},
        {"hiddenD", &AttributeBoxes::hiddenD, kAttrHidden, 0},
        {"sysFileD", &AttributeBoxes::sysFileD, kAttrSystem, 0},
        {"archiveF", &AttributeBoxes::archiveF, 0, kAttrArchive},
        {"readOnlyF", &AttributeBoxes::readOnlyF, 0, kAttrReadOnly},
        {"hiddenF", &AttributeBoxes::hiddenF, 0, kAttrHidden},
        {"sysFileF", &AttributeBoxes::sysFileF, 0, kAttrSystem},
    };
    // From both ends: the box alone, and every box but that one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeBoxes alone = AllBoxes(false);
        alone.*c.box = true;
        const AttributePair onlyThis = ComputeAttributePair(alone);
        EXPECT_EQ(onlyThis.dirAttr, kAttrDirectory | c.dirBit);
        EXPECT_EQ(onlyThis.fileAttr, kAttrNormal | c.fileBit);

        // Starting from all on catches a box that clears or hides a neighbour, which the box alone
        // can't show. With hiddenD off the folder value is 55 - 2 = 53 and the file value stays
        // 167.
        AttributeBoxes allButThis = AllBoxes(true);
        allButThis.*c.box = false;
        const AttributePair withoutThis = ComputeAttributePair(allButThis);
        EXPECT_EQ(withoutThis.dirAttr, 55u & ~c.dirBit);
        EXPECT_EQ(withoutThis.fileAttr, 167u & ~c.fileBit);
    }
}

// The masks don't touch the pair: with every box "as it is" the values are still 16 and 128, and a
// box that is both checked and "as it is" still puts Archive into 167. Dropping the masked bits is
// left to KeepingOwn.
TEST(ComputeAttributePair, BoxesAsTheyAreGiveTheKeepMasksAndNothingOfThePair) {
    struct Case {
        const char* name;
        AttributeBoxes boxes;
        AttributePair pair;
    };
    AttributeBoxes none = AllBoxes(false);
    AttributeBoxes profile = AllBoxes(false);  // files lose Read-only, Hidden and System stay
    profile.asItIsD = profile.asItIsF = kAttrHidden | kAttrSystem;
    AttributeBoxes allAsTheyAre = AllBoxes(false);
    allAsTheyAre.asItIsD = allAsTheyAre.asItIsF = kBoxAttributes;
    AttributeBoxes checkedAndAsItIs = AllBoxes(true);  // the window reports such a box not checked;
    checkedAndAsItIs.asItIsF = kAttrArchive;           // the mask alone decides its bit
    // Directory, Normal and Temporary must not get through to the mask, or an entry's own kind
    // bits could replace the pair's. Of these four bits only Hidden (0x02) comes out.
    AttributeBoxes strayBits = AllBoxes(false);
    strayBits.asItIsD = kAttrDirectory | kAttrNormal | kAttrTemporary | kAttrHidden;
    const Case cases[] = {
        {"none as it is: the pair alone", none, {16, 128, 0, 0}},
        {"the design boxes", AttributeBoxes{}, {16, 160, 0, 0}},
        {"Hidden and System as they are", profile, {16, 128, 0x06, 0x06}},
        {"all as they are", allAsTheyAre, {16, 128, 0x27, 0x27}},
        {"checked and as it is", checkedAndAsItIs, {55, 167, 0, 0x20}},
        {"only the four box attributes are kept", strayBits, {16, 128, 0x02, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributePair pair = ComputeAttributePair(c.boxes);
        EXPECT_EQ(pair.dirAttr, c.pair.dirAttr);
        EXPECT_EQ(pair.fileAttr, c.pair.fileAttr);
        EXPECT_EQ(pair.dirKeep, c.pair.dirKeep);
        EXPECT_EQ(pair.fileKeep, c.pair.fileKeep);
    }
}

// Every mix of an entry's own four attributes, with a bit the program leaves alone beside them, under
// every keep mask: the entry gets its own bits under the mask and the pair's elsewhere, and what
// reaches the system keeps the bit no box stands for.
TEST(KeepingOwn, AnEntryGetsItsOwnBitsUnderTheMaskAndThePairsElsewhere) {
    const uint32_t boxBits[] = {kAttrReadOnly, kAttrHidden, kAttrSystem, kAttrArchive};
    // A file value and a folder value, each with none and with all of the box bits, so that every
    // kept bit is seen both against a pair that sets it and against one that clears it.
    for (const uint32_t pairValue : {0x80u, 0xA7u, 0x10u, 0x37u}) {
        const uint32_t base = pairValue & (kAttrDirectory | kAttrNormal);
        // Counts through the whole range and skips numbers with a bit outside 0x27, such as 0x08
        // or 0x10, which leaves the 16 subsets of the four box bits. The loop over `own` does the
        // same.
        for (uint32_t keep = 0; keep <= kBoxAttributes; ++keep) {
            if ((keep & ~kBoxAttributes) != 0)
                continue;
            for (uint32_t own = 0; own <= kBoxAttributes; ++own) {
                if ((own & ~kBoxAttributes) != 0)
                    continue;
                // A folder's current value carries Directory, but a file's carries no Normal, so a
                // Normal found in the result below can only come from the pair.
                const uint32_t current = own | (base & kAttrDirectory) | kAttrNotContentIndexed;
                // For example pair 0xA7, keep 0x06 and own 0x02 give 0xA3: Hidden stays because
                // the entry has it, System goes because the entry lacks it, and Read-only and
                // Archive come from the pair.
                const uint32_t given = KeepingOwn(pairValue, keep, current);
                SCOPED_TRACE("pair " + std::to_string(pairValue) + " keep " + std::to_string(keep) + " own " +
                             std::to_string(own));
                for (const uint32_t bit : boxBits)
                    EXPECT_EQ(given & bit, (keep & bit) ? (own & bit) : (pairValue & bit));
                EXPECT_EQ(given & (kAttrDirectory | kAttrNormal), base);
                // For a file the expected value has no Normal: Windows takes Normal only when it
                // stands alone, so it is dropped once Not-content-indexed is carried over.
                EXPECT_EQ(MergeAttributes(given, &current) & ~kBoxAttributes,
                          kAttrNotContentIndexed | (base & kAttrDirectory));
            }
        }
    }
    EXPECT_EQ(KeepingOwn(0xA0, 0, 0x27), 0xA0u) << "no box as it is: the pair's value, whatever the entry has";
}

TEST(MergeAttributes, KeepsOnlyTheBitsNoBoxStandsFor) {
    // Each of these bits has a row of its own below, and one row has them all together, so a bit
    // lost from the merge shows by name.
    constexpr uint32_t kAllKept =
        kAttrNotContentIndexed | kAttrOffline | kAttrTemporary | kAttrNoScrubData | kAttrPinned | kAttrUnpinned;
    struct Case {
        const char* name;
        uint32_t pairValue;
        std::optional<uint32_t> current;
        uint32_t expected;
    };
    // In "not content indexed", 161 is 0x80 + 0x21; the entry's 0x06 are box bits and go, 0x2000
    // stays, and Normal drops out: 0x2021. With no kept bit, as in 160 over 0x27, Normal stays in
    // the result. Folders keep Directory beside a kept bit.
    const Case cases[] = {
        {"unreadable file", 167, std::nullopt, 167},
        {"unreadable folder", 16, std::nullopt, 16},
        {"file losing read-only, hidden, system", 160, 0x27, 160},
        {"file gaining everything", 167, 0x80, 167},
        {"folder losing every box bit", 16, 0x37, 16},
        {"folder gaining read-only and hidden", 19, 0x10, 19},
        {"file with nothing set", 128, 0x00, 128},
        {"not content indexed", 161, 0x2000 | 0x06, 0x2000 | 0x21},
        {"offline", 160, 0x1000 | 0x01, 0x1000 | 0x20},
        {"temporary", 132, 0x100 | 0x20, 0x100 | 0x04},
        {"no scrub data, folder", 19, 0x20000 | 0x10 | 0x04, 0x20000 | 0x13},
        {"pinned", 160, 0x80000 | 0x20, 0x80000 | 0x20},
        {"unpinned", 128, 0x100000 | 0x02, 0x100000},
        {"all kept bits at once", 167, kAllKept | 0x80, kAllKept | 0x27},
        {"compressed not kept", 160, 0x800 | 0x01, 160},
        {"encrypted not kept", 160, 0x4000 | 0x02, 160},
        {"reparse point not kept", 19, 0x400 | 0x10, 19},
        {"kept next to not kept", 160, 0x2000 | 0x800 | 0x4000, 0x2000 | 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional becomes a null pointer, which stands for attributes that could not be
        // read; the pair's value must then come back unchanged.
        const uint32_t* current = c.current ? &*c.current : nullptr;
        EXPECT_EQ(MergeAttributes(c.pairValue, current), c.expected);
    }
}

}  // namespace
}  // namespace tarvik
