/*
 * Keeps files, folders and links as a tree in memory and answers the engine's file calls from it
 * by Win32-like rules. Paths are turned into nodes by Resolve, and refusals are stored per node,
 * so an entry must exist before it can be refused. FindFirst copies the matches into a
 * FakeListing, which reports its opening and closing back to the file system and so must not
 * outlive it. FindFirst, FullPath and ReadAttributes leave their error code in lastError_, while
 * SetAttributes returns its own.
 */
#include "engine/fake_file_system.h"

#include <stdexcept>
#include <utility>

namespace tarvik::fakes {

namespace {

// Folds ASCII letters only; any other byte must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

// The pattern must cover the whole name. With "*b" and "abb", the star first takes nothing, then
// "a"; "b" matches the second letter, but a letter is left over, so the star takes "ab" and the
// last "b" ends both.
bool PlainWildcardMatch(const std::string& pattern, const std::string& name) {
    // Greedy scan that backtracks to the last "*" on a mismatch.
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            // Lets the last star take one more character and tries again from behind it. Earlier
            // stars need no second try, since the last one can absorb whatever they would.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, and stars left at the end may match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The wide calls take no longer path; it also ends a walk that wrongly follows a link loop.
constexpr size_t kMaxPath = kMaxSystemPath + 1;

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    if (PlainWildcardMatch(pattern, name))
        return true;
    // A closing ".*" also matches names without a dot, as on Windows: "*.*" fails on "sub" in the
    // plain match, then "*" is tried and fits.
    const bool endsInDotStar = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    return endsInDotStar && PlainWildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

// A parent owns its children, and their order is the order of listing. Whether an entry is a
// folder or a link is held apart from its attributes, so writing attributes cannot change its
// kind. Drive roots have no parent, which ends every climb upwards.
struct FakeFileSystem::Node {
    std::string name;
    uint32_t attributes = 0;
    bool folder = false;
    bool link = false;
    bool reparsePoint = false;
    uint32_t reparseTag = 0;
    std::string target;
    // Given out by Add; drive roots keep 0.
    uint64_t index = 0;  // its identity on the fake's one volume
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // The reparse bit is added when asked for instead of being stored, so no change of attributes
    // can remove it.
    uint32_t Listed() const { return attributes | (reparsePoint ? uint32_t{kAttrReparsePoint} : 0u); }
    FoundEntry Found(const std::string& listedName) const { return {listedName, Listed(), reparseTag}; }
};

class FakeFileSystem::FakeListing : public FileSystem::Listing {
  public:
    FakeListing(FakeFileSystem& owner, std::vector<FoundEntry> entries) : owner_(owner), entries_(std::move(entries)) {
        ++owner_.opened_;
    }
    ~FakeListing() override { Close(); }

    bool FindNext(FoundEntry* entry) override {
        if (isClosed_) {
            // Counted instead of thrown, so that a test can check afterwards that no listing was
            // read after its close.
            ++owner_.findNextAfterClose_;
            return false;
        }
        if (next_ >= entries_.size())
            return false;
        *entry = entries_[next_++];
        return true;
    }

    void Close() override {
        if (isClosed_)
            return;
        // Makes closing count once: an explicit Close followed by the destructor raises closed_ by
        // 1, which keeps the number of open listings right.
        isClosed_ = true;
        ++owner_.closed_;
    }

  private:
    FakeFileSystem& owner_;
    // A snapshot: entries added or removed while the listing is open do not change what it yields.
    std::vector<FoundEntry> entries_;
    size_t next_ = 1;  // FindFirst handed out the first entry
    bool isClosed_ = false;
};

FakeFileSystem::FakeFileSystem() = default;
FakeFileSystem::~FakeFileSystem() = default;

FakeFileSystem::Node* FakeFileSystem::Root(const std::string& drive, bool create) {
    // Brings the letter to upper case, so "c:" and "C:" share one root. The first character must
    // be a letter.
    const std::string name{static_cast<char>(Lower(drive[0]) - 'a' + 'A'), ':'};
    for (const auto& root : roots_) {
        if (root->name == name)
            return root.get();
    }
    if (!create)
        return nullptr;
    auto root = std::make_unique<Node>();
    root->name = name;
    root->attributes = kAttrDirectory;
    root->folder = true;
    roots_.push_back(std::move(root));
    return roots_.back().get();
}

// Goes from a link to its target, and on while that is a link too. Anything else comes back as it
// is, as does a link with an empty target. A target that does not resolve gives null.
FakeFileSystem::Node* FakeFileSystem::Follow(Node* node) const {
    // A link whose target leads through itself would otherwise resolve for ever.
    for (int hops = 0; node && node->link && !node->target.empty(); ++hops) {
        if (hops == 16)
            return nullptr;
        node = Resolve(node->target);
    }
    return node;
}

// Finds the node a path names, or null. Links are followed on the way, but not when the link is
// the last part: "C:\Data\out" gives the link, "C:\Data\out\o.txt" the file in its target. Reads
// and changes therefore act on a link itself.
FakeFileSystem::Node* FakeFileSystem::Resolve(const std::string& path) const {
    if (path.empty() || path.size() >= kMaxPath)
        return nullptr;
    // As the Win32 calls read every path they are given (GetFullPathName's rules): "/" is a separator
    // too, and "." and ".." are steps in the text, taken before any link is followed. A "\\?\" path
    // is taken as it is.
    std::string text = path;
    // The prefix is cut off, and from then on "/", "." and ".." are ordinary text.
    const bool literal = text.compare(0, 4, "\\\\?\\") == 0;
    if (literal) {
        text.erase(0, 4);
    } else {
        for (char& c : text) {
            if (c == '/')
                c = '\\';
        }
    }
    Node* node = nullptr;
    size_t start = 0;
    if (text.size() >= 2 && text[1] == ':') {
        // "C:name" starts at the drive's root: the fake keeps a single current folder.
        for (const auto& root : roots_) {
            if (EqualNoCase(root->name, text.substr(0, 2)))
                node = root.get();
        }
        start = 2;
    } else if (literal) {
        return nullptr;  // no shares nor devices in the fake
    } else if (text[0] == '\\') {
        // A leading backslash means the root of the drive that holds the current folder; with no
        // current folder set, the path resolves to nothing.
        for (node = current_; node && node->parent;)
            node = node->parent;
    } else {
        node = current_;
    }
    if (!node)
        return nullptr;
    // The entries the text names so far, so that ".." goes back along the text, not up from a target.
    std::vector<Node*> steps;
    // Starts with the root and ends with the starting folder. From C:\Data the path "..\Other"
    // begins with C: and Data, drops Data and looks for Other in the root.
    for (Node* above = node; above; above = above->parent)
        steps.insert(steps.begin(), above);

    while (start <= text.size()) {
        size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        // Empty parts come from doubled or closing backslashes and change nothing.
        if (part.empty() || (part == "." && !literal))
            continue;
        if (part == ".." && !literal) {
            // The root is never dropped, so ".." there stays put. With "C:\Data\out\.." the steps
            // are C:, Data and out, and the result is Data, not the parent of the link's target.
            if (steps.size() > 1)
                steps.pop_back();
            node = steps.back();
            continue;
        }
        Node* folder = Follow(node);
        if (!folder || !folder->folder)
            return nullptr;
        Node* found = nullptr;
        // Add refuses names that differ only in case, so at most one child can match.
        for (const auto& child : folder->children) {
            if (EqualNoCase(child->name, part))
                found = child.get();
        }
        if (!found)
            return nullptr;
        node = found;
        steps.push_back(node);
    }
    // "a.txt\" names no file on Windows.
    if (text.back() == '\\' && !node->folder)
        return nullptr;
    return node;
}

FakeFileSystem::Node* FakeFileSystem::Add(const std::string& path, uint32_t attributes, bool folder) {
    const size_t cut = path.find_last_of('\\');
    // A path ending in a backslash would leave an empty name, so callers strip it first, as
    // BuildTree does.
    if (cut == std::string::npos || cut + 1 == path.size())
        throw std::logic_error("no entry name in " + path);
    const std::string parentPath = path.substr(0, cut);
    // Only a drive root is created on demand; any other parent must have been added before.
    Node* parent = parentPath.size() == 2 && parentPath[1] == ':' ? Root(parentPath, true) : Resolve(parentPath);
    if (!parent || !parent->folder)
        throw std::logic_error("no parent folder for " + path);
    const std::string name = path.substr(cut + 1);
    for (const auto& child : parent->children) {
        if (EqualNoCase(child->name, name))
            throw std::logic_error("already there: " + path);
    }
    auto node = std::make_unique<Node>();
    node->name = name;
    node->attributes = attributes;
    node->folder = folder;
    node->parent = parent;
    // Numbers are not reused, so an entry removed and added again under the same path has a new
    // identity.
    node->index = nextIndex_++;
    parent->children.push_back(std::move(node));
    return parent->children.back().get();
}

void FakeFileSystem::AddFolder(const std::string& path, uint32_t attributes) {
    Add(path, attributes | kAttrDirectory, true);
}

void FakeFileSystem::AddFile(const std::string& path, uint32_t attributes) {
    if (attributes & kAttrDirectory)
        throw std::logic_error("a file with the directory bit: " + path);
    Add(path, attributes, false);
}

// The target is kept as text and looked up at each use, so it may be added later or not exist at
// all.
void FakeFileSystem::AddLink(const std::string& path, const std::string& target, uint32_t attributes, uint32_t tag) {
    Node* node = Add(path, attributes | kAttrDirectory, true);
    node->link = true;
    node->reparsePoint = true;
    node->reparseTag = tag;
    node->target = target;
}

// Carries a reparse tag but no target, so Follow stays on it and listings show its own children.
// Whether it counts as a link is decided by its tag in IsLinkNow.
void FakeFileSystem::AddReparseFolder(const std::string& path, uint32_t tag, uint32_t attributes) {
    Node* node = Add(path, attributes | kAttrDirectory, true);
    node->reparsePoint = true;
    node->reparseTag = tag;
}

void FakeFileSystem::Remove(const std::string& path) {
    Node* node = Resolve(path);
    if (!node || !node->parent)
        throw std::logic_error("cannot remove " + path);
    // The tables are keyed by node address. Once the node is freed, a new one could get the same
    // address and would inherit its refusals.
    refused_.erase(node);
    unreadable_.erase(node);
    unlistable_.erase(node);
    auto& siblings = node->parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == node) {
            // Frees the node together with everything below it. The iterator is invalid from here
            // on, hence the immediate return.
            siblings.erase(it);
            return;
        }
    }
}

// Works on the text alone and does not check that anything exists. The path is split into a fixed
// start and a list of parts, "." and ".." are worked off, and both are joined again.
std::optional<std::string> FakeFileSystem::FullPath(const std::string& path) {
    if (refuseFullPath || refuseFullPathOf.count(path) != 0 || path.empty()) {
        lastError_ = kErrorInvalidName;
        return std::nullopt;
    }
    // Taken as it is, as the system does.
    if (path.compare(0, 4, "\\\\?\\") == 0)
        return path;
    std::string text = path;
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    std::string current;
    // Climbs from the current folder to its root and puts each name in front, giving
    // "C:\Data\sub", or just "C:" at a root.
    for (const Node* node = current_; node; node = node->parent)
        current = node->name + (current.empty() ? "" : "\\" + current);
    std::string start;
    if (text.compare(0, 2, "\\\\") == 0) {
        // A share, "\\server\share", which no ".." leaves.
        const size_t server = text.find_first_not_of('\\', 2);
        const size_t share = server == std::string::npos ? server : text.find('\\', server);
        const size_t shareEnd = share == std::string::npos ? share : text.find('\\', share + 1);
        // For "\\srv\pub\a\..\b" the start becomes "\\srv\pub" and the rest "\a\..\b", which ends
        // as "\\srv\pub\b".
        start = "\\\\" + text.substr(server == std::string::npos ? 2 : server,
                                     shareEnd == std::string::npos ? std::string::npos : shareEnd - server);
        text = shareEnd == std::string::npos ? std::string() : text.substr(shareEnd);
        if (text.empty())
            return start;
    } else if (text.size() >= 2 && text[1] == ':') {
        start = text.substr(0, 2);
        text.erase(0, 2);
    } else if (text[0] == '\\') {
        start = current.empty() ? "C:" : current.substr(0, 2);
    } else {
        start = current.empty() ? "C:" : current.substr(0, 2);
        // Position 3 skips the drive and its backslash. With C:\Data\sub as the current folder,
        // "..\a.txt" becomes "Data\sub\..\a.txt" and ends as "C:\Data\a.txt".
        text = (current.size() > 2 ? current.substr(3) : std::string()) + "\\" + text;
    }
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\\', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the top there is nothing left to drop, so a surplus ".." is ignored.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full = start;
    for (const std::string& part : parts)
        full += "\\" + part;
    // A closing backslash is kept, and a path reduced to its root gets one: "C:\a\.." ends as
    // "C:\".
    const bool folderForm = text.back() == '\\' || parts.empty();
    if (folderForm) {
        full += '\\';
    } else {
        // Closing dots and spaces go, as on Windows, so "C:\Data\trail." becomes "C:\Data\trail".
        // The folder form above skips this and keeps them.
        const size_t kept = full.find_last_not_of(". ");
        full.erase(kept + 1);
    }
    return full;
}

void FakeFileSystem::SetCurrentFolder(const std::string& path) {
    Node* node = Resolve(path);
    if (!node || !node->folder)
        throw std::logic_error("not a folder: " + path);
    current_ = node;
}

// Blocks changes only; reading the entry still works. The refusal sticks to the node, so it holds
// for any spelling of the path.
void FakeFileSystem::Refuse(const std::string& path) {
    Node* node = Resolve(path);
    if (!node)
        throw std::logic_error("nothing to refuse at " + path);
    refused_.insert(node);
}

void FakeFileSystem::RefuseRead(const std::string& path, uint32_t error) {
    Node* node = Resolve(path);
    if (!node)
        throw std::logic_error("nothing to refuse at " + path);
    // Stops changes too: SetAttributes returns this same error for the entry.
    unreadable_[node] = error;
}

void FakeFileSystem::RefuseListing(const std::string& path, uint32_t error) {
    Node* node = Resolve(path);
    if (!node || !node->folder)
        throw std::logic_error("no folder to refuse at " + path);
    unlistable_[node] = error;
}

std::optional<uint32_t> FakeFileSystem::AttributesOf(const std::string& path) const {
    const Node* node = Resolve(path);
    if (!node)
        return std::nullopt;
    // Gives the stored value without the reparse bit, and runs no hook and raises no counter, so a
    // test can look without disturbing what it measures.
    return node->attributes;
}

int FakeFileSystem::FindFirstCalls(const std::string& pattern) const {
    const auto it = findFirstCalls_.find(pattern);
    return it == findFirstCalls_.end() ? 0 : it->second;
}

std::unique_ptr<FileSystem::Listing> FakeFileSystem::FindFirst(const std::string& pattern,
                                                               uint32_t /*mask*/,
                                                               FoundEntry* first) {
    // The mask the walk passes names every bit an entry can carry; like FindFirstFile, the fake
    // has nothing to filter by it.
    ++findFirstCalls_[pattern];
    // Counted before anything can fail, so refused and empty searches are included.
    ++findFirstTotal_;
    if (pattern.size() >= kMaxPath) {
        lastError_ = kErrorFilenameExcedRange;
        return nullptr;
    }
    // "/" ends the folder part as "\\" does, as the system reads it.
    const bool literal = pattern.compare(0, 4, "\\\\?\\") == 0;
    // The colon is a cut as well, so "C:*.txt" splits into "C:" and "*.txt".
    const size_t cut = pattern.find_last_of(literal ? "\\" : "\\/:");
    const std::string directory = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    // Set ahead for the exits that give no code of their own: an empty name and a search without
    // matches.
    lastError_ = kErrorFileNotFound;
    if (name.empty())
        return nullptr;
    Node* listed = directory.empty() ? current_ : Resolve(directory);
    Node* folder = Follow(listed);
    if (!folder) {
        lastError_ = kErrorPathNotFound;
        return nullptr;
    }
    if (!folder->folder) {
        lastError_ = kErrorDirectory;
        return nullptr;
    }
    // A refusal counts whether it was put on the link or on the folder it leads to, so refusing
    // C:\Other also stops a listing through C:\Data\out.
    for (Node* refused : {listed, folder}) {
        const auto it = unlistable_.find(refused);
        if (it != unlistable_.end()) {
            lastError_ = it->second;
            return nullptr;
        }
    }

    std::vector<FoundEntry> all;
    // Every folder but a drive root lists "." and ".." first, as on Windows. They pass through the
    // same matching, so "*.*" yields them ahead of the real entries.
    if (folder->parent) {
        all.push_back(folder->Found("."));
        all.push_back(folder->parent->Found(".."));
    }
    for (const auto& child : folder->children)
        all.push_back(child->Found(child->name));

    std::vector<FoundEntry> matching;
    const bool wildcard = HasWildcard(name);
    for (const auto& entry : all) {
        // Without a wildcard the name must be equal apart from case, so a plain path finds just
        // that entry.
        if (wildcard ? WildcardMatch(name, entry.name) : EqualNoCase(name, entry.name))
            matching.push_back(entry);
    }
    if (matching.empty())
        return nullptr;
    *first = matching.front();
    return std::make_unique<FakeListing>(*this, std::move(matching));
}

std::optional<uint32_t> FakeFileSystem::ReadAttributes(const std::string& path) {
    if (beginCommands_ == 0)
        ++readsBeforeBegin_;
    // Runs before the lookup, so a hook that removes the entry makes this very read fail.
    if (beforeRead)
        beforeRead(path);
    lastRead_.clear();
    const Node* node = Resolve(path);
    if (!node) {
        lastError_ = kErrorFileNotFound;
        return std::nullopt;
    }
    // Set before the refusal is checked, so the identity can still be asked for after a refused
    // read, but not after one that found nothing.
    lastRead_ = path;
    const auto unreadable = unreadable_.find(node);
    if (unreadable != unreadable_.end()) {
        lastError_ = unreadable->second;
        return std::nullopt;
    }
    return node->Listed();
}

std::optional<EntryIdentity> FakeFileSystem::IdentityOfLastRead(const std::string& path) {
    // Answers only for the path read last, compared as exact text; any read in between, even a
    // failed one, makes the earlier path unavailable.
    if (!identityWithRead || path != lastRead_)
        return std::nullopt;
    const Node* node = Resolve(path);
    // The first value is the same for every entry, so two identities differ by index alone.
    return node ? std::optional<EntryIdentity>(EntryIdentity{0x1234abcd, node->index}) : std::nullopt;
}

std::optional<EntryIdentity> FakeFileSystem::Identity(const std::string& path) {
    ++identityCalls_;
    const Node* node = Resolve(path);
    return node ? std::optional<EntryIdentity>(EntryIdentity{0x1234abcd, node->index}) : std::nullopt;
}

std::optional<bool> FakeFileSystem::IsLinkNow(const std::string& path) {
    // Goes through the normal read, so hooks, refusals and lastError_ apply here too. After a
    // successful read the lookup below cannot give null.
    if (!ReadAttributes(path))
        return std::nullopt;
    const Node* node = Resolve(path);
    // A reparse point with tag 0 counts as a link; with any other tag the name surrogate bit
    // decides.
    return node->reparsePoint && (node->reparseTag == 0 || (node->reparseTag & kReparseTagNameSurrogate) != 0);
}

uint32_t FakeFileSystem::SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> /*current*/) {
    // Stores the value exactly as given: what the system makes of it is MergeAttributes' business,
    // tested on its own.
    if (beforeSet)
        beforeSet(path);
    // Recorded and logged before the lookup, so attempts on missing or refused entries show up as
    // well.
    setCalls_.push_back({path, value});
    if (log_)
        log_->push_back("set:" + path + "=" + std::to_string(value));
    Node* node = Resolve(path);
    if (!node)
        return kErrorFileNotFound;
    // Checked first, so an entry refused in both ways reports access denied, not its read error.
    if (refused_.count(node))
        return kErrorAccessDenied;
    if (const auto unreadable = unreadable_.find(node); unreadable != unreadable_.end())
        return unreadable->second;
    // Bits in kBoxAttributes survive only if KeptAttributes names them for this kind of entry;
    // bits outside it pass through unchanged.
    node->attributes = value & ~(kBoxAttributes & ~KeptAttributes(node->folder));
    return 0;
}

// Tests compare these texts word for word. A code without a case, such as kErrorDirectory, gives
// "Error " and its decimal number.
std::string FakeFileSystem::ErrorMessage(uint32_t error) {
    switch (error) {
        case kErrorFileNotFound:
            return "The system cannot find the file specified.";
        case kErrorPathNotFound:
            return "The system cannot find the path specified.";
        case kErrorAccessDenied:
            return "Access is denied.";
        case kErrorInvalidName:
            return "The filename, directory name, or volume label syntax is incorrect.";
        default:
            return "Error " + std::to_string(error) + ".";
    }
}

}  // namespace tarvik::fakes
