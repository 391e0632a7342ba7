#include "engine/attribute_engine.h"

namespace tarvik {

const char kCancelCaption[] = "Cancel";
const char kRunCaption[] = "Run";
const char kDoneStatus[] = "  Attributes operation is done.";
const char kEmptyPathMessage[] = "You must chose a directory first.";
const char kEmptyPathCaption[] = "Information";
const char kPathNotFoundStatus[] = "  Path not found: ";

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

std::string EntriesCouldNotBeChanged(size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries") + " could not be changed";
}

bool HasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}
}  // namespace

void FailureRecord::Add(const std::string& path, uint32_t error) {
    ++count_;
    if (kept_.size() < kKept)
        kept_.push_back({path, error});
}

std::string DoneStatus(size_t failures) {
    if (failures == 0)
        return kDoneStatus;
    // Short enough to fit the status line whole, count included: the done text with the count after
    // it would be cut off there.
    return "  Done: " + EntriesCouldNotBeChanged(failures) + ".";
}

// Each command counts its own failures; a command nested in a walk's pump must neither add to the
// walk's count nor reset it.
class AttributeEngine::CommandRecord {
  public:
    explicit CommandRecord(AttributeEngine& engine) : engine_(engine), outer_(engine.failures_) {
        engine_.failures_ = &record_;
    }
    ~CommandRecord() { engine_.failures_ = outer_; }
    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

  private:
    AttributeEngine& engine_;
    FailureRecord* outer_;
    FailureRecord record_;
};

void AttributeEngine::ComputePair() {
    const AttributePair pair = ComputeAttributePair(window_.CheckStates());
    DirAttr = pair.dirAttr;
    FileAttr = pair.fileAttr;
}

void AttributeEngine::SetEntryAttributes(const std::string& path, std::optional<uint32_t> current, bool listed) {
    // One attribute read answers both "file exists" and "directory exists".
    const uint32_t error = current
                               ? fs_.SetAttributes(path, (*current & kAttrDirectory) == 0 ? FileAttr : DirAttr, current)
                               : fs_.LastError();
    if (error == 0)
        return;
    // An entry that is gone by the time it is changed has nothing left to change. A listed name that
    // ends in a full stop or a blank is not gone, though: the system drops those from every name it
    // is given, so it never finds the entry under its own.
    const bool unreachableName = listed && (path.back() == '.' || path.back() == ' ');
    if (!IsNotFound(error) || unreachableName)
        failures_->Add(path, error);
}

void AttributeEngine::SetTreeAttributes(const std::string& pattern) {
    Walk(pattern, true);
}

uint32_t AttributeEngine::Walk(const std::string& pattern, bool listingCounts) {
    const std::string directory = DirectoryPart(pattern);
    FoundEntry entry;
    std::unique_ptr<FileSystem::Listing> listing = fs_.FindFirst(pattern, kListingMask, &entry);
    if (!listing) {
        const uint32_t error = fs_.LastError();
        // Below a file the system answers "not a directory"; a pattern matching nothing, "not found".
        if (listingCounts && !IsNotFound(error) && error != kErrorNoMoreFiles && error != kErrorDirectory)
            failures_->Add(pattern, error);
        return error != 0 ? error : kErrorFileNotFound;
    }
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
        SetEntryAttributes(fullPath, current, true);
        window_.RepaintNow();
        window_.Pump();
        if (StopRequested) {
            listing->Close();
            window_.SetIdleCursor();
            window_.ResetRunCaption();
            return 0;
        }
        // Below a file nothing can be listed, so that listing is not even tried. A folder that the
        // listing reports as a link or junction keeps its own value but is not entered: it could
        // lead back into the tree or out of it. Where the entry could not be read, it counts once
        // already, whatever its listing answers.
        const bool isFile = current && (*current & kAttrDirectory) == 0;
        if (!isFile && !IsLink(entry))
            Walk(fullPath + kAllEntries, current.has_value());
    } while (listing->FindNext(&entry));
    return 0;
}

bool AttributeEngine::NamesNothing(const std::string& pattern) {
    const std::string folder = DirectoryPart(pattern);
    if (!HasWildcard(pattern.substr(folder.size())))
        return true;
    // A wildcard that matches nothing in a folder that is there has simply nothing to do.
    return !folder.empty() && !fs_.DirectoryExists(folder);
}

void AttributeEngine::Complete(const std::string& status) {
    window_.ShowStatus(status);
    const FailureRecord& record = *failures_;
    if (record.Count() != 0) {
        std::string details = EntriesCouldNotBeChanged(record.Count()) + ":";
        for (const FailureRecord::Failure& failure : record.Kept())
            details += "\n\n" + failure.path + "\n" + fs_.ErrorMessage(failure.error);
        if (record.Count() > record.Kept().size())
            details += "\n\n... and " + std::to_string(record.Count() - record.Kept().size()) + " more.";
        window_.ShowStatusDetails(details);
    }
    window_.RepaintNow();
    window_.SetIdleCursor();
    StopRequested = false;
}

void AttributeEngine::RunOne(const std::string& path) {
    const std::optional<uint32_t> current = fs_.ReadAttributes(path);
    if (!current && IsNotFound(fs_.LastError())) {
        Complete(kPathNotFoundStatus + path);
        return;
    }
    SetEntryAttributes(path, current, false);
    const std::vector<FailureRecord::Failure>& failed = failures_->Kept();
    if (failed.empty())
        Complete(kDoneStatus);
    else
        Complete(kStatusIndent + std::string("Could not change ") + path + ": " + fs_.ErrorMessage(failed[0].error));
}

void AttributeEngine::BtnRunClick(CommandButton& sender) {
    window_.PlayClickSound();
    const std::string typed = window_.PathText();
    if (typed.empty()) {
        window_.ShowInformation(kEmptyPathMessage, kEmptyPathCaption);
        window_.FocusPathField();
        return;
    }
    CommandRecord record(*this);
    if (sender.Tag() == 0) {
        std::string path = typed;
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
        const uint32_t listed = Walk(path, true);
        sender.SetCaption(kRunCaption);
        if (IsNotFound(listed) && NamesNothing(path))
            Complete(kPathNotFoundStatus + typed);
        else
            Complete(DoneStatus(failures_->Count()));
    } else {
        if (typed.back() == '\\')
            return;
        window_.ShowStatus("");
        window_.RepaintNow();
        window_.SetBusyCursor();
        StopRequested = false;
        ComputePair();
        fs_.BeginCommand();
        RunOne(typed);
    }
}

}  // namespace tarvik
