#include "engine/base/attributes.h"

namespace tarvik {

AttributePair ComputeAttributePair(const AttributeBoxes& boxes) {
    // Every addition sets a bit that is still clear, so the sums equal the bitwise ORs.
    AttributePair pair;
    pair.dirAttr = kAttrDirectory;
    if (boxes.archiveD)
        pair.dirAttr += kAttrArchive;
    if (boxes.readOnlyD)
        pair.dirAttr += kAttrReadOnly;
    if (boxes.hiddenD)
        pair.dirAttr += kAttrHidden;
    if (boxes.sysFileD)
        pair.dirAttr += kAttrSystem;
    pair.fileAttr = kAttrNormal;
    if (boxes.archiveF)
        pair.fileAttr += kAttrArchive;
    if (boxes.readOnlyF)
        pair.fileAttr += kAttrReadOnly;
    if (boxes.hiddenF)
        pair.fileAttr += kAttrHidden;
    if (boxes.sysFileF)
        pair.fileAttr += kAttrSystem;
    pair.dirKeep = boxes.asItIsD & kBoxAttributes;
    pair.fileKeep = boxes.asItIsF & kBoxAttributes;
    return pair;
}

uint32_t KeepingOwn(uint32_t value, uint32_t keep, uint32_t current) {
    return (value & ~keep) | (current & keep);
}

uint32_t MergeAttributes(uint32_t pairValue, const uint32_t* current) {
    constexpr uint32_t kKept =
        kAttrNotContentIndexed | kAttrOffline | kAttrTemporary | kAttrNoScrubData | kAttrPinned | kAttrUnpinned;
    if (!current)
        return pairValue;
    const uint32_t kept = *current & kKept;
    if (kept == 0)
        return pairValue;
    // "Normal" is only valid alone; next to a kept bit it would at best be ignored.
    return (pairValue & ~kAttrNormal) | kept;
}

}  // namespace tarvik
