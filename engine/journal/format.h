#pragma once
// The undo journal's text: one line per record, each a person can read and each carrying its own
// check, so that a line cut short or damaged is recognised on its own:
//
//   TarvikAttributes undo journal 3<TAB>CRC
//   run<TAB>2024-05-01 14:03:59<TAB>Data<TAB>CRC               (the command, its local time, the path as typed)
//   from<TAB>C:\Users\me\Data<TAB>CRC                         (where it started from, in full)
//   00000020<TAB>000000a1<TAB>C:\Users\me\Data\a.txt<TAB>CRC  (old value, value given, the entry's full path)
//   00000020<TAB>000000a1<TAB>C:\Users\me\Data\b.txt<TAB>1234abcd-00000000000051f2<TAB>CRC
//                                                        (the same, with the entry's identity: volume-index)
//   ...
//   undone<TAB>2024-05-01 14:10:02<TAB>CRC                     (appended once an undo has run to its end)
//
// A "from" line comes before the entries it bounds: one after the command's line, and one more for
// each command nested in it (started in its pump) before that command's entries. An entry's identity
// is written where the file system had it at no cost (format 3; an undo leaves an entry that is no
// longer that one alone). Format 2 had no identities; format 1 had no "from" lines either and kept the
// paths as the walk built them, relative ones included. Both are still read.
//
// CRC is the CRC-32 of everything before the last tab, in 8 lower-case hex digits; every line ends
// in "\n". Texts are escaped ("%" and the control characters as "%XX"), so no path can break a line
// or a field. A later format raises the number on the first line, and this one reads no further.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/entry_identity.h"

namespace tarvik {

constexpr int kJournalVersion = 3;
// The format that named every entry in full and bounded it by "from" lines, before identities.
constexpr int kJournalVersionFullPaths = 2;
// The first format, which named entries as the walk built them and had no "from" lines.
constexpr int kJournalVersionPathsAsTyped = 1;
extern const char kJournalFormatName[];  // "TarvikAttributes undo journal"

// Bytes of an entry's line besides its escaped path: two values, the check, three tabs and the end.
constexpr size_t kJournalEntryFixedBytes = 8 + 1 + 8 + 1 + 1 + 8 + 1;

// The longest line a reader accepts: a path of 32767 UTF-16 units takes at most three bytes a unit,
// each at most three once escaped, and the fixed part.
constexpr size_t kJournalMaxLine = 3 * 3 * 32767 + 256;

enum class JournalCommand { kRun, kJustThisOne };

uint32_t Crc32(std::string_view bytes);

std::string EscapeJournalText(std::string_view text);
// False when `text` is not what EscapeJournalText makes.
bool UnescapeJournalText(std::string_view text, std::string* out);

std::string JournalHeaderLine();
std::string JournalCommandLine(JournalCommand command, const std::string& time, const std::string& typed);
std::string JournalEntryLine(uint32_t oldValue,
                             uint32_t newValue,
                             const std::string& path,
                             std::optional<EntryIdentity> identity = std::nullopt);
std::string JournalUndoneLine(const std::string& time);
std::string JournalRootLine(const std::string& fullPath);

struct JournalLine {
    enum class Kind {
        kBad,     // not a whole, sound line of this format
        kHeader,  // the first line of this format or an earlier one this version reads: `version`
        kNewer,   // the first line of a later version: `version` says which
        kCommand,
        kEntry,
        kUndone,
        kRoot,  // where a command started from: `path`
    };
    Kind kind = Kind::kBad;
    int version = 0;
    JournalCommand command = JournalCommand::kRun;
    std::string time;  // of the command, or of the undo
    std::string path;  // the path as typed (command), the entry's, or the root's
    uint32_t oldValue = 0;
    uint32_t newValue = 0;
    std::optional<EntryIdentity> identity;  // of an entry, where its line has one
};

// `line` without its "\n".
JournalLine ParseJournalLine(std::string_view line);

// Journal files are named by the UTC time they were made, so that the names sort by it:
// "20240501T120359.123Z-00.txt", the last two digits telling apart journals of one millisecond.
bool IsJournalName(std::string_view name);
// The name of a journal made at `stamp` ("20240501T120359.123Z"): after `newest`, the newest name
// there is (empty if none), even where the clock was put back or stands still for more than a
// hundred journals (the name then counts on from the newest's stamp, as a number).
std::string NextJournalName(const std::string& stamp, const std::string& newest);

}  // namespace tarvik
