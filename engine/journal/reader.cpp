#include "engine/journal/reader.h"

#include <algorithm>

namespace tarvik {

namespace {

// The longest "undone" line EndsUndone looks for: its time is short.
constexpr size_t kUndoneLineMost = 512;

// The journal's lines from the start, in chunks.
class ForwardLines {
  public:
    explicit ForwardLines(JournalStore::Reader& reader) : reader_(reader), size_(reader.Size()) {}

    // The next whole line, without its "\n", and its offset. False at the end, at a line longer than
    // any this format writes, or when a read fails.
    bool Next(std::string_view* line, uint64_t* offset) {
        for (;;) {
            const size_t end = buffer_.find('\n', next_);
            if (end != std::string::npos) {
                *line = std::string_view(buffer_).substr(next_, end - next_);
                *offset = bufferStart_ + next_;
                next_ = end + 1;
                return true;
            }
            if (buffer_.size() - next_ > kJournalMaxLine || !Fill())
                return false;
        }
    }

    // Whether anything but NUL bytes follows the line that starts at `offset` (its "\n" included).
    bool MoreAfterLineAt(uint64_t offset) {
        next_ = static_cast<size_t>(offset - bufferStart_);
        bool lineEnded = false;
        for (;;) {
            for (; next_ < buffer_.size(); ++next_) {
                if (lineEnded && buffer_[next_] != '\0')
                    return true;
                if (buffer_[next_] == '\n')
                    lineEnded = true;
            }
            if (!Fill())
                return false;
        }
    }

    uint32_t Error() const { return error_; }

  private:
    // Drops what was returned and reads the next chunk after the rest; false at the end.
    bool Fill() {
        buffer_.erase(0, next_);
        bufferStart_ += next_;
        next_ = 0;
        const uint64_t at = bufferStart_ + buffer_.size();
        if (at >= size_ || error_ != 0)
            return false;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kJournalChunk, size_ - at));
        const size_t kept = buffer_.size();
        buffer_.resize(kept + want);
        size_t read = 0;
        error_ = reader_.Read(at, buffer_.data() + kept, want, &read);
        buffer_.resize(kept + (error_ == 0 ? read : 0));
        return error_ == 0 && read != 0;
    }

    JournalStore::Reader& reader_;
    uint64_t size_;
    std::string buffer_;
    uint64_t bufferStart_ = 0;
    size_t next_ = 0;
    uint32_t error_ = 0;
};

}  // namespace

JournalScan ScanJournal(JournalStore::Reader& reader, bool headOnly) {
    JournalScan scan;
    scan.size = reader.Size();
    ForwardLines lines(reader);
    std::string_view text;
    uint64_t offset = 0;
    size_t number = 0;  // of the line in hand
    bool rejected = false;
    while (!rejected && lines.Next(&text, &offset)) {
        ++number;
        const JournalLine line = ParseJournalLine(text);
        const uint64_t lineEnd = offset + text.size() + 1;
        if (number == 1) {
            if (line.kind == JournalLine::Kind::kNewer) {
                scan.head = JournalScan::Head::kNewer;
                scan.version = line.version;
                return scan;
            }
            rejected = line.kind != JournalLine::Kind::kHeader;
            if (!rejected) {
                scan.head = JournalScan::Head::kOurs;
                scan.version = line.version;
            }
        } else if (number == 2) {
            rejected = line.kind != JournalLine::Kind::kCommand;
            if (!rejected) {
                scan.hasCommand = true;
                scan.command = line.command;
                scan.time = line.time;
                scan.typed = line.path;
                scan.entriesBegin = scan.entriesEnd = lineEnd;
            }
        } else if (line.kind == JournalLine::Kind::kEntry) {
            ++scan.entries;
            scan.entriesEnd = lineEnd;
        } else if (line.kind == JournalLine::Kind::kRoot && scan.version >= kJournalVersionFullPaths) {
            if (!headOnly && scan.roots.size() < kJournalMostRoots)
                scan.roots.push_back(line.path);
            scan.entriesEnd = lineEnd;
        } else if (line.kind == JournalLine::Kind::kUndone) {
            scan.undone = true;
        } else {
            rejected = true;
        }
        if (rejected)
            break;
        scan.soundEnd = lineEnd;
        // Nothing is written after an "undone" line.
        if (scan.undone || (headOnly && number == 2))
            return scan;
    }
    scan.readError = lines.Error();
    if (scan.head != JournalScan::Head::kOurs || scan.soundEnd == scan.size || scan.readError != 0)
        return scan;
    // The line at the sound part's end was read and refused, or never came whole.
    scan.restLine = rejected ? number : number + 1;
    scan.rest = lines.MoreAfterLineAt(scan.soundEnd) ? JournalScan::Rest::kDamaged : JournalScan::Rest::kCut;
    scan.readError = lines.Error();
    return scan;
}

bool EndsUndone(JournalStore::Reader& reader) {
    const uint64_t size = reader.Size();
    const size_t want = static_cast<size_t>(std::min<uint64_t>(size, kUndoneLineMost));
    if (want < 2)
        return false;
    std::string tail(want, '\0');
    size_t read = 0;
    if (reader.Read(size - want, tail.data(), want, &read) != 0 || read != want || tail.back() != '\n')
        return false;
    const size_t start = tail.rfind('\n', want - 2);
    // The first line is the header, never this one: a line start must be seen.
    if (start == std::string::npos)
        return false;
    const std::string_view line = std::string_view(tail).substr(start + 1, want - start - 2);
    return ParseJournalLine(line).kind == JournalLine::Kind::kUndone;
}

bool MayHoldUndoneLine(JournalStore::Reader& reader) {
    // The first line is the header, so an "undone" line always follows a "\n".
    constexpr std::string_view kLineStart = "\nundone\t";
    const uint64_t size = reader.Size();
    std::string buffer;
    uint64_t at = 0;
    while (at < size) {
        // The last bytes of the chunk before stay in front, for a line start that spans two chunks.
        const size_t kept = std::min(buffer.size(), kLineStart.size() - 1);
        buffer.erase(0, buffer.size() - kept);
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kJournalChunk, size - at));
        buffer.resize(kept + want);
        size_t read = 0;
        // A journal that cannot be read whole is left to the scan to judge.
        if (reader.Read(at, buffer.data() + kept, want, &read) != 0 || read == 0)
            return true;
        buffer.resize(kept + read);
        if (buffer.find(kLineStart) != std::string::npos)
            return true;
        at += read;
    }
    return false;
}

bool HoldsLinesPastADamagedHead(JournalStore::Reader& reader) {
    ForwardLines lines(reader);
    std::string_view text;
    uint64_t offset = 0;
    bool first = true;
    while (lines.Next(&text, &offset) && offset < kJournalChunk) {
        if (first) {
            first = false;
            continue;
        }
        const JournalLine::Kind kind = ParseJournalLine(text).kind;
        if (kind == JournalLine::Kind::kCommand || kind == JournalLine::Kind::kRoot ||
            kind == JournalLine::Kind::kEntry)
            return true;
    }
    return false;
}

BackwardLines::BackwardLines(JournalStore::Reader& reader, uint64_t begin, uint64_t end)
    : reader_(reader), begin_(begin), bufferStart_(end) {}

bool BackwardLines::Previous(std::string_view* line) {
    for (;;) {
        if (unread_ > 0) {
            const size_t start = unread_ >= 2 ? buffer_.rfind('\n', unread_ - 2) : std::string::npos;
            if (start != std::string::npos || bufferStart_ == begin_) {
                const size_t first = start == std::string::npos ? 0 : start + 1;
                *line = std::string_view(buffer_).substr(first, unread_ - 1 - first);
                unread_ = first;
                return true;
            }
        } else if (bufferStart_ == begin_) {
            return false;
        }
        // The line starts in an earlier chunk: read it in front of what is left.
        if (error_ != 0 || unread_ > kJournalMaxLine)
            return false;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kJournalChunk, bufferStart_ - begin_));
        buffer_.resize(unread_);
        buffer_.insert(0, want, '\0');
        size_t read = 0;
        error_ = reader_.Read(bufferStart_ - want, buffer_.data(), want, &read);
        if (error_ == 0 && read != want)
            error_ = kErrorHandleEof;
        if (error_ != 0)
            return false;
        bufferStart_ -= want;
        unread_ = buffer_.size();
    }
}

}  // namespace tarvik
