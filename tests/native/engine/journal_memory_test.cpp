// Undo reads its journal in chunks, so that however long the journal, the memory it takes stays the
// same. This program counts every byte the heap hands out (its own operator new), and undoes a journal
// of 200,000 entries, some 14 MB, that nobody holds: the store makes its bytes when they are read.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/attribute_engine.h"
#include "engine/fake_journal_store.h"
#include "engine/journal/format.h"
#include "engine/journal/reader.h"

namespace {

// Replaces the global new and delete with versions that keep a running total and a high-water
// mark, then undoes a generated journal and checks how far the mark rose. The journal's text is
// computed from an offset at each read, and the file system behind it holds one byte per file, so
// neither adds memory that grows with the journal during the measured call. The generator and the
// file system both rely on the fixed-width names EntryPath makes: one turns an offset into an
// entry number, the other turns a path back into one.
std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

// Room for the block's size in front of it, kept at the alignment new must give.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
    // A request for zero bytes still asks malloc for the header, so it gets a block of its own.
    void* block = std::malloc(size + kHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    // fetch_add returns the total before the addition, so the size is added again to get the total
    // this block brings about.
    const size_t now = liveBytes.fetch_add(size) + size;
    size_t peak = peakBytes.load();
    // A failed exchange reloads peak with the current mark, so the loop ends once this total is
    // stored or another thread has stored one at least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer) noexcept {
    if (!pointer)
        return;
    char* block = static_cast<char*>(pointer) - kHeader;
    // The size comes from the header, which is why the sized forms of delete can ignore their
    // argument.
    liveBytes.fetch_sub(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    Release(pointer);
}

namespace tarvik::fakes {
namespace {

constexpr size_t kEntries = 200000;
const char kFolder[] = "C:\\Big\\a folder with a somewhat longer name\\";
constexpr uint32_t kOld = kAttrArchive;
constexpr uint32_t kNew = kAttrNormal | kAttrArchive | kAttrSystem;

// Zero-padding to six digits gives all names the same length: 0 gives f000000.txt and 199999 gives
// f199999.txt.
std::string EntryPath(size_t index) {
    char number[16];
    snprintf(number, sizeof number, "f%06zu.txt", index);
    return kFolder + std::string(number);
}

// Files numbered as EntryPath numbers them, their values in one flat array.
class NumberedFiles : public FileSystem {
  public:
    NumberedFiles() : values_(kEntries, kAttrArchive | kAttrSystem) {}

    std::unique_ptr<Listing> FindFirst(const std::string&, uint32_t, FoundEntry*) override {
        lastError_ = kErrorFileNotFound;
        return nullptr;
    }
    std::optional<uint32_t> ReadAttributes(const std::string& path) override {
        const size_t index = Index(path);
        if (index >= kEntries) {
            lastError_ = kErrorFileNotFound;
            return std::nullopt;
        }
        return values_[index];
    }
    uint32_t LastError() const override { return lastError_; }
    uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t>) override {
        const size_t index = Index(path);
        if (index >= kEntries)
            return kErrorFileNotFound;
        // One byte is enough for the archive and system bits, which keeps the whole array at
        // 200,000 bytes.
        values_[index] = static_cast<uint8_t>(value & kBoxAttributes);
        return 0;
    }
    std::string ErrorMessage(uint32_t error) override { return "Error " + std::to_string(error); }
    std::optional<std::string> FullPath(const std::string& path) override { return path; }

    size_t CountOf(uint32_t value) const {
        return static_cast<size_t>(std::count(values_.begin(), values_.end(), value));
    }

  private:
    // Returns kEntries for a path of another shape. The 11 is the length of "f000042.txt"; parsing
    // starts after the "f" and stops at the full stop, giving 42. Six digits can also name a
    // number past the end, so callers must test the result against kEntries.
    static size_t Index(const std::string& path) {
        const size_t prefix = sizeof kFolder - 1;
        if (path.size() != prefix + 11 || path.compare(0, prefix, kFolder) != 0)
            return kEntries;
        return static_cast<size_t>(std::strtoul(path.c_str() + prefix + 1, nullptr, 10));
    }

    std::vector<uint8_t> values_;
    uint32_t lastError_ = 0;
};

// Keeps only the latest text and a count of pumps: a log of what was shown would grow with the
// entries and be counted in the peak.
class QuietWindow : public CommandWindow {
  public:
    void ShowStatus(const std::string& text) override { status = text; }
    void RepaintNow() override {}
    void Pump() override { ++pumps; }
    void SetIdleCursor() override {}
    void SetRunCaption(const std::string&) override {}
    std::string PathText() override { return std::string(); }
    AttributeBoxes CheckStates() override { return AttributeBoxes(); }
    void SetBusyCursor() override {}
    void ShowInformation(const std::string&, const std::string&) override {}
    void FocusPathField() override {}
    void PlayClickSound() override {}
    void ShowStatusDetails(const std::string& text, DetailsKind) override { details = text; }
    void OfferUndo(const std::optional<UndoOffer>& offer) override { offered = offer.has_value(); }

    std::string status;
    std::string details;
    size_t pumps = 0;
    bool offered = false;
};

class QuietButton : public CommandButton {
  public:
    int Tag() const override { return 2; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    std::string caption = Text(TextId::kMainUndoCaption);
};

TEST(JournalMemory, AnUndoOfAVeryLongJournalTakesTheSameFewBytesOfHeap) {
    const std::string head = JournalHeaderLine() +
                             JournalCommandLine(JournalCommand::kRun, "2024-05-01 14:03:59", "C:\\Big") +
                             JournalRootLine("C:\\Big");
    // Entry 0 can stand for all of them because only the padded number differs between lines. The
    // offset arithmetic below depends on this.
    const size_t lineSize = JournalEntryLine(kOld, kNew, EntryPath(0)).size();
    const uint64_t size = head.size() + uint64_t{kEntries} * lineSize;
    ASSERT_GT(size, 10u * 1024 * 1024);

    NumberedFiles fs;
    QuietWindow window;
    FakeJournalStore journals;
    journals.PutGenerated("j0001", size, [&](uint64_t offset, char* buffer, size_t count) {
        for (size_t done = 0; done < count;) {
            const uint64_t at = offset + done;
            size_t n;
            if (at < head.size()) {
                n = std::min<size_t>(count - done, head.size() - static_cast<size_t>(at));
                std::copy_n(head.data() + at, n, buffer + done);
            } else {
                const uint64_t index = (at - head.size()) / lineSize;
                const size_t within = static_cast<size_t>((at - head.size()) % lineSize);
                const std::string line = JournalEntryLine(kOld, kNew, EntryPath(static_cast<size_t>(index)));
                n = std::min(count - done, line.size() - within);
                std::copy_n(line.data() + within, n, buffer + done);
            }
            done += n;
        }
    });
    AttributeEngine engine(fs, window, journals);
    QuietButton undo;
    // The files start with the system bit set, so the later count of kOld can only come from the
    // undo having changed each one.
    ASSERT_EQ(fs.CountOf(kAttrArchive | kAttrSystem), kEntries);

    const size_t before = liveBytes.load();
    // Lowering the mark to the current total drops the peaks of the setup. The file array and the
    // other objects already alive are in the baseline too, so the difference is what the undo
    // itself adds.
    peakBytes.store(before);
    engine.BtnUndoClick(undo);
    // Read before the checks below, whose own strings could raise the mark.
    const size_t peak = peakBytes.load() - before;

    EXPECT_EQ(window.status, "  Undo: 200000 put back.");
    // One pump per entry: the undo handles messages throughout, not just at the end.
    EXPECT_EQ(window.pumps, kEntries);
    EXPECT_EQ(fs.CountOf(kOld), kEntries);
    EXPECT_FALSE(window.offered) << "marked undone";
    EXPECT_LE(journals.LargestRead(), kJournalChunk);
    // The journal was asserted to exceed 10 MB, so an undo that held it whole could not stay under
    // this limit.
    EXPECT_LT(peak, size_t{1024 * 1024}) << "of a journal of " << size << " bytes";
    RecordProperty("peak_heap_bytes", std::to_string(peak));
    printf("journal of %llu bytes undone with a heap peak of %zu bytes\n", static_cast<unsigned long long>(size), peak);
}

}  // namespace
}  // namespace tarvik::fakes
