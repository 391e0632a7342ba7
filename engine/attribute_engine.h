#pragma once
// The attribute pair, the recursive walk and the Run / Cancel / "just this one" command.
//
// Everything runs on the GUI thread. The walk pumps the message queue after every entry, so
// BtnRunClick can run again nested inside a walk that an earlier call started: a click on the button
// now captioned "Cancel" sets StopRequested, "just this one" recomputes the pair, another Run starts a
// second walk inside the first. The fields are therefore read afresh at each use.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/window_ops.h"

namespace tarvik {

extern const char kCancelCaption[];       // "Cancel"
extern const char kRunCaption[];          // "Run"
extern const char kDoneStatus[];          // "  Attributes operation is done."
extern const char kEmptyPathMessage[];    // "You must chose a directory first."
extern const char kEmptyPathCaption[];    // "Information"
extern const char kPathNotFoundStatus[];  // "  Path not found: ", followed by the path as typed

// What a command could not do: every entry whose change failed and every folder that could not be
// listed, counted; the first few kept with the system's error code, so that the cost per entry stays
// constant however many fail.
class FailureRecord {
  public:
    struct Failure {
        std::string path;  // the entry, or the pattern that could not be listed
        uint32_t error = 0;
    };
    static constexpr size_t kKept = 10;

    void Add(const std::string& path, uint32_t error);
    size_t Count() const { return count_; }
    const std::vector<Failure>& Kept() const { return kept_; }

  private:
    size_t count_ = 0;
    std::vector<Failure> kept_;
};

// The status line's end text of a Run: the plain done text when nothing failed.
std::string DoneStatus(size_t failures);

class AttributeEngine {
  public:
    AttributeEngine(FileSystem& fileSystem, CommandWindow& window) : fs_(fileSystem), window_(window) {}

    // Tag 0: run recursively, or cancel the running walk when the caption reads "Cancel".
    // Tag 1: the path itself only.
    void BtnRunClick(CommandButton& sender);

    // Gives the pair to everything `pattern` matches and to everything below each match. What could not
    // be changed or listed is counted in Failures(); a pattern that names nothing is not a failure.
    void SetTreeAttributes(const std::string& pattern);

    void ComputePair();

    // The record of the command that runs now (the innermost, when commands are nested), else of the
    // walks called outside a command.
    const FailureRecord& Failures() const { return *failures_; }

    uint32_t FileAttr = 0;
    uint32_t DirAttr = 0;
    bool StopRequested = false;

  private:
    class CommandRecord;

    // Returns 0 when `pattern` could be listed, else the system's error code. `listingCounts`: a listing
    // that fails for another reason than a missing path is a failure of its own (not so below an entry
    // whose reading failed already).
    uint32_t Walk(const std::string& pattern, bool listingCounts);
    // `listed`: the path is a name the walk listed, rather than one the user typed.
    void SetEntryAttributes(const std::string& path, std::optional<uint32_t> current, bool listed);
    // The pattern names no existing entry: its folder is missing, or its last component names none.
    bool NamesNothing(const std::string& pattern);
    void Complete(const std::string& status);
    void RunOne(const std::string& path);

    FileSystem& fs_;
    CommandWindow& window_;
    FailureRecord outsideCommands_;
    FailureRecord* failures_ = &outsideCommands_;
};

}  // namespace tarvik
