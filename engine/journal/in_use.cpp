/*
 * Keeps a list of journal names in use, which pruning consults before deleting older ones.
 */
#include "engine/journal/in_use.h"

#include <algorithm>

namespace tarvik {

void JournalsInUse::Remove(const std::string& name) {
    // Drops one entry, so a name added twice stays in use until removed twice.
    names_.erase(std::find(names_.begin(), names_.end(), name));
}

bool JournalsInUse::Contains(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void JournalsInUse::Prune() {
    const std::vector<std::string> names = store_.List();
    // Newest come first: of seven journals, only indices 5 and 6 may go.
    for (size_t i = kJournalsKept; i < names.size(); ++i) {
        if (!Contains(names[i]))
            store_.Remove(names[i]);
    }
}

}  // namespace tarvik
