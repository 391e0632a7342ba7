#pragma once
// Which entry a path reached: its volume's serial number and its index on that volume, as
// GetFileInformationByHandle gives them. The entry keeps it when renamed; another entry put in its
// place (a link, a copy, one made anew under the same name) has another.

#include <cstdint>

namespace tarvik {

struct EntryIdentity {
    uint32_t volume = 0;
    uint64_t index = 0;
    bool operator==(const EntryIdentity& other) const = default;
};

}  // namespace tarvik
