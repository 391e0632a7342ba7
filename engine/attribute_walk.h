#pragma once
// The recursive walk that gives every entry below a pattern the pair, and the change of one entry that
// it and "just this one" share. Each change goes to the innermost running command's journal first, and
// is made only once it is there; where the journal cannot be written, the walk ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/file_system.h"
#include "engine/base/window_ops.h"

namespace tarvik {

class RunningCommands;

// What the walk gives and when it stops: the engine's own fields, read afresh at every entry, as a
// command nested in the walk's pump may recompute the pair or ask for a stop.
struct WalkValues {
    const uint32_t& fileAttr;
    const uint32_t& dirAttr;
    const uint32_t& fileKeep;
    const uint32_t& dirKeep;
    const bool& stopRequested;
};

class AttributeWalk {
  public:
    AttributeWalk(FileSystem& fileSystem, WalkWindow& window, RunningCommands& running, WalkValues values)
        : fs_(fileSystem), window_(window), running_(running), values_(values) {}
    AttributeWalk(const AttributeWalk&) = delete;
    AttributeWalk& operator=(const AttributeWalk&) = delete;

    // Returns 0 when `pattern` could be listed, else the system's error code. `listingCounts`: a listing
    // that fails for another reason than a missing path is a failure of its own (not so below an entry
    // whose reading failed already).
    uint32_t Walk(const std::string& pattern, bool listingCounts);
    // `listed`: the path is a name the walk listed, rather than one the user typed.
    void SetEntryAttributes(const std::string& path, std::optional<uint32_t> current, bool listed);

  private:
    // Starts a listing for the walk; its error as Walk returns it, counted as Walk says.
    uint32_t OpenLevel(const std::string& pattern,
                       bool listingCounts,
                       FoundEntry* first,
                       std::unique_ptr<FileSystem::Listing>* listing);
    // Writes the change (`given`: what reaches the system) to the running command's journal before
    // it is made; false when it could not be written, and the entry must be left as it is.
    bool RecordChange(const std::string& path, uint32_t current, uint32_t given);
    // The running command's journal could not be written: it changes nothing more.
    bool JournalFailed() const;

    FileSystem& fs_;
    WalkWindow& window_;
    RunningCommands& running_;
    WalkValues values_;
};

}  // namespace tarvik
