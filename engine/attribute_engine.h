#pragma once
// The attribute pair, the recursive walk and the Run / Cancel / "just this one" command.
//
// Everything runs on the GUI thread. The walk pumps the message queue after every entry, so
// BtnRunClick can run again nested inside a walk that an earlier call started: a click on the button
// now captioned "Cancel" sets StopRequested, "just this one" recomputes the pair, another Run starts a
// second walk inside the first. The fields are therefore read afresh at each use.
//
// Every Run and "just this one" writes what it changes to a journal of its own before it changes it,
// and Undo puts the last command's changes back from that journal (attribute_engine_undo.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/journal_store.h"
#include "engine/window_ops.h"

namespace tarvik {

extern const char kCancelCaption[];        // "Cancel"
extern const char kRunCaption[];           // "Run"
extern const char kDoneStatus[];           // "  Attributes operation is done."
extern const char kEmptyPathMessage[];     // "You must chose a directory first."
extern const char kEmptyPathCaption[];     // "Information"
extern const char kPathNotFoundStatus[];   // "  Path not found: ", followed by the path as typed
extern const char kUndoCaption[];          // "&Undo"
extern const char kNothingToUndoStatus[];  // "  Nothing to undo."

// How many journals are kept: the newest, so that the last few commands can be undone one after the
// other, or read by hand.
constexpr size_t kJournalsKept = 5;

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

// Every status text begins with two blanks.
inline constexpr char kStatusIndent[] = "  ";

// `count` and the word that goes with it: Counted(1, "entry", "entries") is "1 entry".
std::string Counted(size_t count, const char* one, const char* many);

// The status line's end text of a Run: the plain done text when nothing failed.
std::string DoneStatus(size_t failures);

// What an undo did, counted.
struct UndoCounts {
    size_t putBack = 0;  // as before the command now, `alreadyBack` of them without a change
    size_t alreadyBack = 0;
    size_t changedSince = 0;  // changed again after the command: that change stays
    size_t missing = 0;       // no longer there
    size_t failed = 0;        // could not be put back
    size_t outside = 0;       // named a path outside the command's roots: never applied
};

// The status line's end text of an undo; `stopped` when it was cancelled.
std::string UndoStatus(const UndoCounts& counts, bool stopped);

class AttributeEngine {
  public:
    AttributeEngine(FileSystem& fileSystem, CommandWindow& window, JournalStore& journals)
        : fs_(fileSystem), window_(window), journals_(journals) {}
    AttributeEngine(const AttributeEngine&) = delete;
    AttributeEngine& operator=(const AttributeEngine&) = delete;

    // Tag 0: run recursively, or cancel the running walk when the caption reads "Cancel".
    // Tag 1: the path itself only.
    void BtnRunClick(CommandButton& sender);

    // Puts back what the last command not yet undone changed, or cancels the running undo. Does
    // nothing while another command runs. The button reads "Cancel" while its undo runs.
    void BtnUndoClick(CommandButton& sender);
    // An undo runs (it may be waiting on a command nested in its pump): its button shows and cancels it.
    bool UndoRunning() const { return undoing_ != 0; }

    // Tells the window what Undo would take back now (OfferUndo). Called once the window is up and
    // whenever another instance may have changed the journals (the window activated); the commands
    // call it themselves whenever the offer may have changed. Does nothing while a command runs.
    void RefreshUndoOffer();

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
    // What an entry keeps of its own, from the boxes "as it is"; computed with the pair.
    uint32_t FileKeep = 0;
    uint32_t DirKeep = 0;

  private:
    class CommandRecord;
    struct Undoable;
    class UndoRun;

    // Returns 0 when `pattern` could be listed, else the system's error code. `listingCounts`: a listing
    // that fails for another reason than a missing path is a failure of its own (not so below an entry
    // whose reading failed already).
    uint32_t Walk(const std::string& pattern, bool listingCounts);
    // Starts a listing for the walk; its error as Walk returns it, counted as Walk says.
    uint32_t OpenLevel(const std::string& pattern,
                       bool listingCounts,
                       FoundEntry* first,
                       std::unique_ptr<FileSystem::Listing>* listing);
    // `listed`: the path is a name the walk listed, rather than one the user typed.
    void SetEntryAttributes(const std::string& path, std::optional<uint32_t> current, bool listed);
    // The pattern names no existing entry: its folder is missing, or its last component names none.
    bool NamesNothing(const std::string& pattern);
    // The start of a command's work: an empty status line, the busy cursor, no stop left over, and the
    // file system told.
    void StartCommand();
    // The end of a command: its status text, the details of what failed (the record's), the idle cursor.
    void Complete(const std::string& status);
    void Finish(const std::string& status, const std::string& details, DetailsKind kind);
    void RunOne(const std::string& path);
    // The full path a command on `path` (a pattern, or a path of "just this one") starts from: the
    // entry it names, or the folder a wildcard lists. Undo keeps within it.
    std::optional<std::string> StartRoot(const std::string& path);
    // Writes the change to the running command's journal before it is made.
    void RecordChange(const std::string& path, uint32_t current, uint32_t value);
    // Keeps the newest kJournalsKept journals; a journal in use stays.
    void PruneJournals();
    bool JournalInUse(const std::string& name) const;
    // The newest journal not yet undone, with a look at its head; nothing when there is none, or
    // when a newer one is still being written by another instance of the program.
    std::optional<Undoable> FindUndoable();
    // Whether a journal holds an "undone" line anywhere; remembered for the journal at its size.
    bool UndoneAnywhere(const std::string& name, JournalStore::Reader& reader);
    void Undo(CommandButton& sender);

    FileSystem& fs_;
    CommandWindow& window_;
    JournalStore& journals_;
    FailureRecord outsideCommands_;
    FailureRecord* failures_ = &outsideCommands_;
    CommandRecord* command_ = nullptr;  // the innermost command that runs
    // The journals being written or undone now, which no pruning may take.
    std::vector<std::string> journalsInUse_;
    int undoing_ = 0;  // undos running, nested ones counted
    // The last journal read whole for an "undone" line: its name, its size then, and the answer.
    struct UndoneScan {
        std::string name;
        uint64_t size = 0;
        bool undone = false;
    };
    std::optional<UndoneScan> undoneScan_;
};

}  // namespace tarvik
