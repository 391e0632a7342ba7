#pragma once
// An in-memory file system that behaves as the Win32 calls do where the engine depends on it: "\" and
// "/" separators and drives, "." and ".." read in the text before any link is followed (as every Win32
// call reads a path), names compared without regard to case, listings that yield "." and ".." first
// outside a drive root and then the entries in the order they were added, so a test decides the order
// the walk sees. It records every attribute change and counts listings, so tests can check what was
// touched and that nothing was left open.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/attributes.h"
#include "engine/base/file_system.h"

namespace tarvik::fakes {

// Windows wildcard match: "*" and "?", case-insensitive; a trailing ".*" may also match the end of a
// name, so "*.*" takes names without a dot too.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// The fake answers with the Windows error codes of engine/base/file_system.h; ErrorMessage gives these
// the system's texts.
constexpr uint32_t kErrorFilenameExcedRange = 206;

// Reparse tags as Windows reports them: the first two stand for another entry (name surrogates), the
// others are the entry itself, kept elsewhere or shared.
constexpr uint32_t kTagSymlink = 0xA000000C;
constexpr uint32_t kTagJunction = 0xA0000003;  // IO_REPARSE_TAG_MOUNT_POINT
constexpr uint32_t kTagCloudPlaceholder = 0x9000001A;
constexpr uint32_t kTagDeduplicated = 0x80000013;

// The longest path the wide calls take, in characters.
constexpr size_t kMaxSystemPath = 32767;

class FakeFileSystem : public FileSystem {
  public:
    struct SetCall {
        std::string path;
        uint32_t value = 0;
        bool operator==(const SetCall& other) const { return path == other.path && value == other.value; }
    };

    FakeFileSystem();
    ~FakeFileSystem() override;

    // Building the tree. The parent folder must exist; a drive root ("C:") appears on first use.
    void AddFolder(const std::string& path, uint32_t attributes = kAttrDirectory);
    void AddFile(const std::string& path, uint32_t attributes = kAttrArchive);
    // A folder the listing reports as a reparse point with `tag` (0: the system gives none, as Wine).
    // With a target, listings through it show the target folder's entries, as a junction would.
    void AddLink(const std::string& path,
                 const std::string& target,
                 uint32_t attributes = kAttrDirectory,
                 uint32_t tag = kTagSymlink);
    // A folder that is a reparse point of its own (a cloud placeholder, say): it holds its entries.
    void AddReparseFolder(const std::string& path, uint32_t tag, uint32_t attributes = kAttrDirectory);
    void Remove(const std::string& path);
    // Where paths without a drive or a leading "\" start from.
    void SetCurrentFolder(const std::string& path);
    // SetAttributes on this entry answers "access denied" and leaves its attributes as they are.
    void Refuse(const std::string& path);
    // ReadAttributes of this entry fails with `error`, as for a name Windows forbids.
    void RefuseRead(const std::string& path, uint32_t error);
    // Listing this folder's entries fails with `error`.
    void RefuseListing(const std::string& path, uint32_t error = kErrorAccessDenied);
    // SetAttributes calls are appended to `log` as "set:<path>=<value>" so they can be ordered against
    // the window's events.
    void AttachLog(std::vector<std::string>* log) { log_ = log; }
    // Called with the path at the start of every ReadAttributes, e.g. to make an entry vanish.
    std::function<void(const std::string&)> beforeRead;
    // Called with the path at the start of every SetAttributes.
    std::function<void(const std::string&)> beforeSet;
    // The box attributes folders and files keep: SetAttributes drops the others, as Wine drops Archive
    // and Read-only on folders.
    uint32_t keptOnFolders = kBoxAttributes;
    uint32_t keptOnFiles = kBoxAttributes;
    // Whether a read brings the entry's identity along, as the open Wine needs does; off, as Windows's
    // GetFileAttributes, which brings none. Identity() answers either way: every entry made gets a new one.
    bool identityWithRead = false;
    // Identity() calls made.
    int IdentityCalls() const { return identityCalls_; }

    // The stored attribute word of an entry, without the listing's reparse bit; nothing when missing.
    std::optional<uint32_t> AttributesOf(const std::string& path) const;
    const std::vector<SetCall>& SetCalls() const { return setCalls_; }
    int FindFirstCalls(const std::string& pattern) const;
    int FindFirstCallsTotal() const { return findFirstTotal_; }
    int OpenListings() const { return opened_ - closed_; }
    // BeginCommand calls, and the reads made before the first of them.
    int BeginCommandCalls() const { return beginCommands_; }
    int ReadsBeforeFirstBegin() const { return readsBeforeBegin_; }
    // FindNext calls made on a listing after it was closed: always a fault of the caller.
    int FindNextAfterClose() const { return findNextAfterClose_; }

    void BeginCommand() override { ++beginCommands_; }
    std::unique_ptr<Listing> FindFirst(const std::string& pattern, uint32_t mask, FoundEntry* first) override;
    std::optional<uint32_t> ReadAttributes(const std::string& path) override;
    uint32_t LastError() const override { return lastError_; }
    uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) override;
    uint32_t KeptAttributes(bool directory) const override { return directory ? keptOnFolders : keptOnFiles; }
    std::optional<EntryIdentity> IdentityOfLastRead(const std::string& path) override;
    std::optional<EntryIdentity> Identity(const std::string& path) override;
    // From the reparse tag, as the listing tells it: a cloud placeholder is no link.
    std::optional<bool> IsLinkNow(const std::string& path) override;
    // As GetFullPathName: from the current folder (a drive alone, "C:name", from that drive's root, as
    // the fake keeps one current folder), "/" as "\", "." and ".." parts resolved, and the last part's
    // trailing full stops and blanks dropped; "\\server\share" kept as the start, and "\\?\" paths
    // as they are. Paths the fake cannot resolve fail with ERROR_INVALID_NAME, and FullPath fails on
    // every path while `refuseFullPath` is set, and on the paths of `refuseFullPathOf`.
    std::optional<std::string> FullPath(const std::string& path) override;
    bool refuseFullPath = false;
    std::set<std::string> refuseFullPathOf;
    std::string ErrorMessage(uint32_t error) override;

  private:
    struct Node;
    class FakeListing;

    Node* Resolve(const std::string& path) const;
    Node* Follow(Node* node) const;
    Node* Add(const std::string& path, uint32_t attributes, bool folder);
    Node* Root(const std::string& drive, bool create);

    std::vector<std::unique_ptr<Node>> roots_;
    Node* current_ = nullptr;
    std::set<const Node*> refused_;
    std::map<const Node*, uint32_t> unreadable_;
    std::map<const Node*, uint32_t> unlistable_;
    uint32_t lastError_ = 0;
    std::string lastRead_;
    uint64_t nextIndex_ = 1;
    int identityCalls_ = 0;
    std::vector<std::string>* log_ = nullptr;
    std::vector<SetCall> setCalls_;
    int beginCommands_ = 0;
    int readsBeforeBegin_ = 0;
    std::map<std::string, int> findFirstCalls_;
    int findFirstTotal_ = 0;
    int opened_ = 0;
    int closed_ = 0;
    int findNextAfterClose_ = 0;
};

}  // namespace tarvik::fakes
