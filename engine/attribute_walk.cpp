// The recursive walk, kept on a stack of its own: one open listing per level and one path for all of
// them, so that a tree as deep as the system allows (some 16,000 levels within 32,767 characters)
// costs neither the thread's stack nor a copy of the path per level.

#include "engine/attribute_walk.h"

#include <memory>
#include <vector>

#include "engine/base/command_texts.h"
#include "engine/command_record.h"

namespace tarvik {

namespace {

const char kAllEntries[] = "\\*.*";

// One level of the walk: its listing, and how much of the walk's path is its folder.
struct Level {
    std::unique_ptr<FileSystem::Listing> listing;
    size_t folderLength = 0;
};

// Closes the listings innermost first on every way out of the walk, an exception included.
class Levels {
  public:
    Levels() = default;
    Levels(const Levels&) = delete;
    Levels& operator=(const Levels&) = delete;
    ~Levels() {
        while (!levels_.empty())
            Pop();
    }

    bool Empty() const { return levels_.empty(); }
    Level& Innermost() { return levels_.back(); }
    void Push(Level level) { levels_.push_back(std::move(level)); }
    void Pop() {
        levels_.back().listing->Close();
        levels_.pop_back();
    }

  private:
    std::vector<Level> levels_;
};

}  // namespace

uint32_t AttributeWalk::OpenLevel(const std::string& pattern,
                                  bool listingCounts,
                                  FoundEntry* first,
                                  std::unique_ptr<FileSystem::Listing>* listing) {
    *listing = fs_.FindFirst(pattern, kListingMask, first);
    if (*listing)
        return 0;
    const uint32_t error = fs_.LastError();
    // Below a file the system answers "not a directory"; a pattern matching nothing, "not found".
    if (listingCounts && !IsNotFound(error) && error != kErrorNoMoreFiles && error != kErrorDirectory)
        running_.Failures().Add(pattern, error);
    return error != 0 ? error : kErrorFileNotFound;
}

uint32_t AttributeWalk::Walk(const std::string& pattern, bool listingCounts) {
    FoundEntry entry;
    Levels levels;
    {
        Level top;
        if (const uint32_t error = OpenLevel(pattern, listingCounts, &entry, &top.listing))
            return error;
        top.folderLength = DirectoryPart(pattern).size();
        levels.Push(std::move(top));
    }
    // The path of the entry in hand; each level's folder is the first folderLength characters of it.
    std::string path = pattern;
    bool entryInHand = true;  // the innermost level's first entry, from its FindFirst
    while (!levels.Empty()) {
        Level& level = levels.Innermost();
        if (!entryInHand && !level.listing->FindNext(&entry)) {
            levels.Pop();
            continue;
        }
        entryInHand = false;
        // Skips "." and ".." and every other name that begins with a full stop, with all below it.
        if (!entry.name.empty() && entry.name[0] == '.')
            continue;

        path.resize(level.folderLength);
        path += entry.name;
        window_.ShowStatus(kStatusIndent + path);
        std::optional<uint32_t> current = fs_.ReadAttributes(path);
        // What the listing knows of a link counts too: the change must then reach the link alone.
        if (current)
            *current |= entry.attributes & kAttrReparsePoint;
        SetEntryAttributes(path, current, true);
        // Nothing more is changed without its line in the journal: the whole walk ends at once.
        if (JournalFailed())
            return 0;
        window_.RepaintNow();
        window_.Pump();
        // A command nested in the pump may have found the journal it shares with this one unwritable.
        if (JournalFailed())
            return 0;
        if (values_.stopRequested) {
            // This level ends; the one around it goes on with its next entry, and stops after it.
            levels.Pop();
            window_.SetIdleCursor();
            window_.SetRunCaption(Text(TextId::kMainRunCaption));
            continue;
        }
        // Below a file nothing can be listed, so that listing is not even tried. A folder that the
        // listing reports as a link or junction keeps its own value but is not entered: it could
        // lead back into the tree or out of it. Where the entry could not be read, it counts once
        // already, whatever its listing answers.
        const bool isFile = current && (*current & kAttrDirectory) == 0;
        if (isFile || IsLink(entry))
            continue;
        const size_t folderLength = path.size() + 1;
        path += kAllEntries;
        Level inner;
        if (OpenLevel(path, current.has_value(), &entry, &inner.listing) == 0) {
            inner.folderLength = folderLength;
            levels.Push(std::move(inner));
            entryInHand = true;
        }
    }
    return 0;
}

void AttributeWalk::SetEntryAttributes(const std::string& path, std::optional<uint32_t> current, bool listed) {
    // One attribute read answers both "file exists" and "directory exists".
    uint32_t error = fs_.LastError();
    if (current) {
        const bool directory = (*current & kAttrDirectory) != 0;
        const uint32_t value = KeepingOwn(directory ? values_.dirAttr : values_.fileAttr,
                                          directory ? values_.dirKeep : values_.fileKeep, *current);
        // What reaches the system; an attribute the file system would not keep is no change. An entry
        // that has its value already is left untouched: neither its change time nor read-only media
        // should learn of it.
        const uint32_t given = MergeAttributes(value, &*current);
        if (((given ^ *current) & fs_.KeptAttributes(directory)) == 0)
            return;
        if (!RecordChange(path, *current, given))
            return;
        error = fs_.SetAttributes(path, value, current);
    }
    if (error == 0)
        return;
    // An entry that is gone by the time it is changed has nothing left to change. A listed name that
    // ends in a full stop or a blank is not gone, though: the system drops those from every name it
    // is given, so it never finds the entry under its own.
    const bool unreachableName = listed && (path.back() == '.' || path.back() == ' ');
    if (!IsNotFound(error) || unreachableName)
        running_.Failures().Add(path, error);
}

bool AttributeWalk::RecordChange(const std::string& path, uint32_t current, uint32_t given) {
    CommandRecord* command = running_.Innermost();
    if (!command)
        return true;
    // By the name the system resolves, so that an undo from any current folder finds the same entry.
    const std::optional<std::string> full = fs_.FullPath(path);
    if (full)
        return command->Record(*full, current, given, fs_.IdentityOfLastRead(path));
    command->Fail(fs_.LastError());
    return false;
}

bool AttributeWalk::JournalFailed() const {
    const CommandRecord* command = running_.Innermost();
    return command && command->JournalError() != 0;
}

}  // namespace tarvik
