#pragma once
// The journals a command writes or an undo reads right now, and the pruning that must leave them be;
// and the journal of the last command this instance ran itself, which its Undo offers. Used by both
// the command records, which make journals, and the undo, which reads one while commands nested in
// its pump make theirs.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/journal/store.h"

namespace tarvik {

// How many journals are kept: the newest, so that the last few commands can be undone one after the
// other, or read by hand.
constexpr size_t kJournalsKept = 5;

class JournalsInUse {
  public:
    explicit JournalsInUse(JournalStore& store) : store_(store) {}
    JournalsInUse(const JournalsInUse&) = delete;
    JournalsInUse& operator=(const JournalsInUse&) = delete;

    void Add(const std::string& name) { names_.push_back(name); }
    void Remove(const std::string& name);
    bool Contains(const std::string& name) const;
    // Keeps the newest kJournalsKept journals; a journal in use stays.
    void Prune();

    // The journal of the last command this instance ran, or began to undo, itself; empty while it has
    // run none. Other instances' commands never take its place.
    void SetOwnLast(const std::string& name) { ownLast_ = name; }
    const std::string& OwnLast() const { return ownLast_; }

  private:
    JournalStore& store_;
    std::vector<std::string> names_;
    std::string ownLast_;
};

}  // namespace tarvik
