#pragma once
// Reading a journal in fixed chunks, forwards to find how far it is sound, backwards to undo it, so
// that the memory used stays the same however long the journal is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/journal/format.h"
#include "engine/journal/store.h"

namespace tarvik {

// The size of every read.
constexpr size_t kJournalChunk = 64 * 1024;

// The most "from" lines a scan keeps: one per command nested in the journal's, a few in practice.
// Those beyond are read past, and entries below them only are not undone.
constexpr size_t kJournalMostRoots = 1024;

// A journal that ends before the length it had when it was opened (ERROR_HANDLE_EOF).
constexpr uint32_t kErrorHandleEof = 38;

// What a forward pass learns of a journal.
struct JournalScan {
    enum class Head {
        kForeign,  // no first line of ours: not a journal, or one cut before its first line was whole
        kNewer,    // written by a later version, which this one does not read
        kOurs,
    };
    // Where the sound part ends before the journal does.
    enum class Rest {
        kNone,
        kCut,      // in a line cut short, then nothing but padding: its command did not finish
        kDamaged,  // in a line that fails its check, with more after it
    };

    Head head = Head::kForeign;
    int version = 0;
    bool hasCommand = false;
    JournalCommand command = JournalCommand::kRun;
    std::string time;   // of the command
    std::string typed;  // the path the command was given, as typed
    // Where the command and those nested in it started from, in full (a forward pass of the whole
    // journal only; none in format 1).
    std::vector<std::string> roots;
    uint64_t entriesBegin = 0;
    uint64_t entriesEnd = 0;  // where the entries end: the "undone" line, if any, starts there
    uint64_t soundEnd = 0;    // the end of the last sound line
    uint64_t size = 0;
    size_t entries = 0;
    bool undone = false;
    Rest rest = Rest::kNone;
    size_t restLine = 0;     // the number of the first line not read, counting from 1
    uint32_t readError = 0;  // a read that failed ends the sound part too
};

// A forward pass. `headOnly`: stops after the command's line, for a quick look.
JournalScan ScanJournal(JournalStore::Reader& reader, bool headOnly);

// Whether the journal's last line is a sound "undone" line: a look at its end only. An undo writes
// that line right after the sound part, so it is the last one wherever it is there at all.
bool EndsUndone(JournalStore::Reader& reader);

// False when no line of the journal can be an "undone" line: its bytes hold no line starting with the
// word. Far cheaper than a scan, which parses every line; where it says true, only a scan can tell.
bool MayHoldUndoneLine(JournalStore::Reader& reader);

// Whether sound lines of a command (its command line, a "from" line, an entry) follow the first line
// in the journal's first chunk: for a journal whose head is not sound, a sign that it is one of ours
// damaged at its start, whose command may have changed entries, rather than another file or a journal
// cut before it changed any.
bool HoldsLinesPastADamagedHead(JournalStore::Reader& reader);

// The lines of [begin, end) from the last to the first; `end` must be a line's end.
class BackwardLines {
  public:
    BackwardLines(JournalStore::Reader& reader, uint64_t begin, uint64_t end);

    // The line before the last one returned, without its "\n"; valid until the next call. False at
    // `begin`, or when a read fails (Error() then says why).
    bool Previous(std::string_view* line);
    uint32_t Error() const { return error_; }

  private:
    JournalStore::Reader& reader_;
    uint64_t begin_;
    uint64_t bufferStart_;  // the journal offset of buffer_[0]
    std::string buffer_;
    size_t unread_ = 0;  // buffer_[0, unread_) is not yet returned; it ends in "\n" when not empty
    uint32_t error_ = 0;
};

}  // namespace tarvik
