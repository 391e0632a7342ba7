#pragma once
// The file-system operations the walk and the run command need. The Win32 implementation is in
// file_system_win.cpp; the tests use an in-memory one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/attributes.h"
#include "engine/base/entry_identity.h"

namespace tarvik {

struct FoundEntry {
    std::string name;         // long name as listed
    uint32_t attributes = 0;  // as the listing reports them
    // The kind of reparse point, when the attributes carry the reparse bit; 0 where the system does
    // not say (Wine reports none).
    uint32_t reparseTag = 0;
};

// Set in the reparse tag of every kind that stands for another entry: symbolic links, junctions.
constexpr uint32_t kReparseTagNameSurrogate = 0x20000000;

// A listed entry that leads to another one (symbolic link, junction): it keeps its own value but is
// never entered. A reparse point that is the entry itself (a cloud placeholder, a deduplicated or
// projected folder) is an ordinary entry to the user. Without a tag nobody can tell which it is, so it
// counts as a link.
bool IsLink(const FoundEntry& entry);

class FileSystem {
  public:
    // One open listing. Close() may be called any number of times; the destructor closes too.
    class Listing {
      public:
        virtual ~Listing() = default;
        virtual bool FindNext(FoundEntry* entry) = 0;
        virtual void Close() = 0;
    };

    virtual ~FileSystem() = default;

    // A command (Run or "just this one") begins: whatever the file system learnt during the last one
    // may be out of date by now.
    virtual void BeginCommand() {}

    // Starts a listing of `pattern` and yields its first entry; null when nothing matches or the
    // pattern cannot be listed (LastError then tells which).
    virtual std::unique_ptr<Listing> FindFirst(const std::string& pattern, uint32_t mask, FoundEntry* first) = 0;

    // The attributes of `path`, or nothing when they cannot be read (LastError then tells why).
    virtual std::optional<uint32_t> ReadAttributes(const std::string& path) = 0;

    // The system's error code of the last FindFirst, ReadAttributes or FullPath that failed, as
    // GetLastError would give it right after that call. Only meaningful right after such a failure.
    virtual uint32_t LastError() const = 0;

    // `path` in full, as the system resolves it: from the current folder, with "." and ".." parts
    // gone and "/" read as "\" (GetFullPathName); nothing when it cannot be had (LastError says why).
    virtual std::optional<std::string> FullPath(const std::string& path) = 0;

    // Gives the entry `value` (see MergeAttributes for what reaches the system). `current` is what
    // ReadAttributes just returned, when the caller has it. An entry that is a link (reparse point)
    // is changed itself, never the entry it leads to. Returns 0 or the system's error code; an entry
    // left as it is on purpose (a link the system cannot change on itself) answers 0.
    virtual uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) = 0;

    // The identity of the entry the last ReadAttributes read, when that was `path` and the read had it
    // at no cost (an open it made anyway); else nothing. What a command journals, so that an undo can
    // tell the entry it changed from another put in its place.
    virtual std::optional<EntryIdentity> IdentityOfLastRead(const std::string& /*path*/) { return std::nullopt; }
    // The identity of the entry `path` names itself (a link's own, never its target's), at whatever
    // cost; nothing when it cannot be had.
    virtual std::optional<EntryIdentity> Identity(const std::string& /*path*/) { return std::nullopt; }

    // Whether `path` names a link now (IsLink: a reparse point that stands for another entry, or one
    // of a kind nobody can tell); nothing when it cannot be read. By default from its attributes alone.
    virtual std::optional<bool> IsLinkNow(const std::string& path);

    // Which of the four box attributes (kBoxAttributes) the file system keeps on a folder or a file:
    // one it drops is never there to undo. All four by default.
    virtual uint32_t KeptAttributes(bool /*directory*/) const { return kBoxAttributes; }

    // The system's own text for an error code, in one line, for the user.
    virtual std::string ErrorMessage(uint32_t error) = 0;

    // An existing entry that is not a directory.
    bool FileExists(const std::string& path);
    // The attributes can be read and include the directory bit.
    bool DirectoryExists(const std::string& path);
};

// Windows error codes the engine tells apart; the file systems answer with Windows codes.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorSharingViolation = 32;  // a file another program holds open
constexpr uint32_t kErrorInvalidDrive = 15;
constexpr uint32_t kErrorNoMoreFiles = 18;
constexpr uint32_t kErrorBadNetPath = 53;
constexpr uint32_t kErrorBadNetName = 67;
constexpr uint32_t kErrorInvalidName = 123;
constexpr uint32_t kErrorDirectory = 267;  // "The directory name is invalid": a file listed as a folder

// The error says the path (or a folder, drive or share on it) does not exist.
bool IsNotFound(uint32_t error);

// The path up to and including its last "\" or ":", else empty.
std::string DirectoryPart(const std::string& path);

// Whether the last part of `path` (what follows DirectoryPart) holds a wildcard: the path then names
// what matches it in its folder, rather than one entry.
bool NamesWildcardMatches(const std::string& path);

}  // namespace tarvik
