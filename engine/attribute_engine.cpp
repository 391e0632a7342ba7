#include "engine/attribute_engine.h"

namespace tarvik {

const char kCancelCaption[] = "Cancel";
const char kRunCaption[] = "Run";
const char kDoneStatus[] = "  Attributes operation is done.";
const char kEmptyPathMessage[] = "You must chose a directory first.";
const char kEmptyPathCaption[] = "Information";

namespace {
const char kStatusIndent[] = "  ";
const char kAllEntries[] = "\\*.*";

// Closes the listing on every way out of a level, an exception included.
class ListingGuard {
  public:
    explicit ListingGuard(FileSystem::Listing& listing) : listing_(listing) {}
    ~ListingGuard() { listing_.Close(); }
    ListingGuard(const ListingGuard&) = delete;
    ListingGuard& operator=(const ListingGuard&) = delete;

  private:
    FileSystem::Listing& listing_;
};
}  // namespace

void AttributeEngine::ComputePair() {
    const AttributePair pair = ComputeAttributePair(window_.CheckStates());
    DirAttr = pair.dirAttr;
    FileAttr = pair.fileAttr;
}

void AttributeEngine::SetEntryAttributes(const std::string& path, std::optional<uint32_t> current) {
    // One attribute read answers both "file exists" and "directory exists". The result of the
    // change is deliberately not looked at: refused changes are ignored.
    if (!current)
        return;
    if ((*current & kAttrDirectory) == 0)
        fs_.SetAttributes(path, FileAttr, current);
    else
        fs_.SetAttributes(path, DirAttr, current);
}

void AttributeEngine::SetTreeAttributes(const std::string& pattern) {
    const std::string directory = DirectoryPart(pattern);
    FoundEntry entry;
    std::unique_ptr<FileSystem::Listing> listing = fs_.FindFirst(pattern, kListingMask, &entry);
    if (!listing)
        return;
    ListingGuard guard(*listing);
    do {
        // Skips "." and ".." and every other name that begins with a full stop, with all below it.
        if (!entry.name.empty() && entry.name[0] == '.')
            continue;

        const std::string fullPath = directory + entry.name;
        window_.ShowStatus(kStatusIndent + fullPath);
        std::optional<uint32_t> current = fs_.ReadAttributes(fullPath);
        // What the listing knows of a link counts too: the change must then reach the link alone.
        if (current)
            *current |= entry.attributes & kAttrReparsePoint;
        SetEntryAttributes(fullPath, current);
        window_.RepaintNow();
        window_.Pump();
        if (StopRequested) {
            listing->Close();
            window_.SetIdleCursor();
            window_.ResetRunCaption();
            return;
        }
        // Below a file nothing can be listed, so that listing is not even tried. A folder that the
        // listing reports as a link or junction keeps its own value but is not entered: it could
        // lead back into the tree or out of it.
        const bool isFile = current && (*current & kAttrDirectory) == 0;
        if (!isFile && !IsLink(entry))
            SetTreeAttributes(fullPath + kAllEntries);
    } while (listing->FindNext(&entry));
}

void AttributeEngine::Complete() {
    window_.ShowStatus(kDoneStatus);
    window_.RepaintNow();
    window_.SetIdleCursor();
    StopRequested = false;
}

void AttributeEngine::BtnRunClick(CommandButton& sender) {
    window_.PlayClickSound();
    std::string path = window_.PathText();
    if (path.empty()) {
        window_.ShowInformation(kEmptyPathMessage, kEmptyPathCaption);
        window_.FocusPathField();
        return;
    }
    if (sender.Tag() == 0) {
        if (path.back() == '\\')
            path += "*.*";
        if (sender.Caption() == kCancelCaption) {
            StopRequested = true;
            sender.SetCaption(kRunCaption);
            return;
        }
        sender.SetCaption(kCancelCaption);
        window_.ShowStatus("");
        window_.RepaintNow();
        window_.SetBusyCursor();
        StopRequested = false;
        ComputePair();
        fs_.BeginCommand();
        SetTreeAttributes(path);
        sender.SetCaption(kRunCaption);
    } else {
        if (path.back() == '\\')
            return;
        window_.ShowStatus("");
        window_.RepaintNow();
        window_.SetBusyCursor();
        StopRequested = false;
        ComputePair();
        fs_.BeginCommand();
        const std::optional<uint32_t> current = fs_.ReadAttributes(path);
        SetEntryAttributes(path, current);
    }
    Complete();
}

}  // namespace tarvik
