#pragma once
// The attribute bits the program deals in, and the pair of complete values that a command gives to
// directories and to files. The values are the Windows file attribute values and travel unchanged to
// the set-attributes call.

#include <cstdint>

namespace tarvik {

enum : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolumeLabel = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
    kAttrTemporary = 0x100,
    kAttrReparsePoint = 0x400,
    kAttrOffline = 0x1000,
    kAttrNotContentIndexed = 0x2000,
    kAttrNoScrubData = 0x20000,
    kAttrPinned = 0x80000,
    kAttrUnpinned = 0x100000,
};

// The four attributes the boxes stand for: all a command changes, and all an undo puts back.
constexpr uint32_t kBoxAttributes = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// The listing mask: read-only, hidden, system, volume label, directory and archive. It excludes
// nothing, so every listed entry is yielded.
constexpr uint32_t kListingMask = 63;

// The eight attribute check boxes of the main window: which are checked, and which are "as it is"
// (each entry keeps its own value of that attribute; a box in that state counts as not checked).
struct AttributeBoxes {
    bool archiveD = false;
    bool readOnlyD = false;
    bool hiddenD = false;
    bool sysFileD = false;
    bool archiveF = true;
    bool readOnlyF = false;
    bool hiddenF = false;
    bool sysFileF = false;
    uint32_t asItIsD = 0;  // the box attributes (kBoxAttributes) whose folder box is "as it is"
    uint32_t asItIsF = 0;  // and whose file box is
};

// The pair, from the checked boxes, and what each entry keeps of its own, from the boxes "as it is".
struct AttributePair {
    uint32_t dirAttr = 0;
    uint32_t fileAttr = 0;
    uint32_t dirKeep = 0;
    uint32_t fileKeep = 0;
};

AttributePair ComputeAttributePair(const AttributeBoxes& boxes);

// The value an entry is given: the pair's `value`, but the entry's own bits under `keep`. Without a
// box "as it is" (`keep` 0), the pair's value as it is.
uint32_t KeepingOwn(uint32_t value, uint32_t keep, uint32_t current);

// The value actually handed to the system when an entry gets `pairValue`: Read-only, Hidden, System and
// Archive exactly as in the pair, while the other settable bits the entry already has (not indexed,
// offline, temporary, no-scrub, the cloud pinned/unpinned bits) are kept, since no box stands for them
// and wiping them could make a sync client drop a file's local copy. `current` is null when the
// entry's attributes could not be read; the pair value then passes as it is.
uint32_t MergeAttributes(uint32_t pairValue, const uint32_t* current);

}  // namespace tarvik
