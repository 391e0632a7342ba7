/*
 * Keeps journals in a map by name, where each write stamps the journal from one shared counter, so
 * order by name and order by last write can differ. Writers and readers hold the store by
 * reference and only the journal's name, and look the journal up again at each call, so the store
 * must outlive them. The test's switches decide which calls fail, and the counters and the
 * attached log record what was done.
 */
#include "engine/fake_journal_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tarvik::fakes {

namespace {
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kErrorFileNotFound = 2;
}  // namespace

// Looks its journal up at every append, so that one removed under it is an error and not a crash.
class FakeJournalStore::FakeWriter : public JournalStore::Writer {
  public:
    FakeWriter(FakeJournalStore& store, std::string name) : store_(store), name_(std::move(name)) {}

    // The append is counted before the failure check, so refused ones count too: with
    // failAppendsFrom at 3, the first two succeed and every later one fails while the setting
    // stands. A failed append changes neither the bytes, the clock nor the log.
    uint32_t Append(std::string_view bytes) override {
        ++store_.appends_;
        if (store_.failAppendsFrom != 0 && store_.appends_ >= store_.failAppendsFrom)
            return store_.appendError;
        const auto journal = store_.journals_.find(name_);
        if (journal == store_.journals_.end())
            return kErrorFileNotFound;
        journal->second.content.append(bytes);
        journal->second.written = ++store_.clock_;
        if (store_.log_)
            store_.log_->push_back("journal:" + std::string(bytes));
        return 0;
    }

  private:
    FakeJournalStore& store_;
    std::string name_;
};

class FakeJournalStore::FakeReader : public JournalStore::Reader {
  public:
    FakeReader(FakeJournalStore& store, std::string name, uint64_t size)
        : store_(store), name_(std::move(name)), size_(size) {}

    uint64_t Size() const override { return size_; }

    // The limit is the journal's length now, not the size taken at opening, so bytes appended
    // since can be read. An offset at or past the end gives 0 bytes and no error.
    uint32_t Read(uint64_t offset, char* buffer, size_t size, size_t* read) override {
        // Records the size asked for, before any clipping, so a caller's largest buffer shows even
        // when the journal is short.
        store_.largestRead_ = std::max(store_.largestRead_, size);
        *read = 0;
        const auto found = store_.journals_.find(name_);
        if (found == store_.journals_.end())
            return kErrorFileNotFound;
        const Journal& journal = found->second;
        const uint64_t total = journal.generatedSize + journal.content.size();
        const uint64_t end = std::min<uint64_t>(offset + size, total);
        // At most two passes, one for each part. With 100 generated bytes and 20 of content, 50
        // bytes from offset 90 end at 120: the generator gives 10, then content gives 20, and
        // *read becomes 30.
        for (uint64_t at = offset; at < end;) {
            if (at < journal.generatedSize) {
                const uint64_t n = std::min(end, journal.generatedSize) - at;
                journal.generator(at, buffer + (at - offset), static_cast<size_t>(n));
                at += n;
            } else {
                const uint64_t n = end - at;
                memcpy(buffer + (at - offset), journal.content.data() + (at - journal.generatedSize),
                       static_cast<size_t>(n));
                at += n;
            }
        }
        *read = end > offset ? static_cast<size_t>(end - offset) : 0;
        return 0;
    }

  private:
    FakeJournalStore& store_;
    std::string name_;
    uint64_t size_;
};

std::unique_ptr<JournalStore::Writer> FakeJournalStore::Create(std::string* name, uint32_t* error) {
    if (refuseCreate != 0) {
        *error = refuseCreate;
        return nullptr;
    }
    ++creates_;
    // After every name there is, the ones a test put there included.
    const std::string newest = Newest();
    // "j0007" gives 8 and so "j0008"; an empty store, or a newest name of another shape, starts at
    // 1.
    size_t number = newest.size() == 5 && newest[0] == 'j' ? std::stoul(newest.substr(1)) + 1 : 1;
    char text[8];
    snprintf(text, sizeof text, "j%04zu", number);
    *name = text;
    journals_[*name] = Journal{};
    journals_[*name].written = ++clock_;
    return std::make_unique<FakeWriter>(*this, *name);
}

std::vector<std::string> FakeJournalStore::List() {
    std::vector<std::string> names;
    for (const auto& journal : journals_)
        names.push_back(journal.first);
    // The map runs in ascending order of name, so reversing it puts the newest name first.
    std::reverse(names.begin(), names.end());
    return names;
}

std::vector<std::string> FakeJournalStore::ListByLastWrite() {
    std::vector<std::string> names = List();
    std::stable_sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
        return journals_.at(a).written > journals_.at(b).written;
    });
    return names;
}

std::unique_ptr<JournalStore::Reader> FakeJournalStore::Open(const std::string& name, uint32_t* error) {
    const auto journal = journals_.find(name);
    // A missing journal is reported as not found even when its name is also in `busy`.
    if (journal == journals_.end() || busy.count(name)) {
        *error = journal == journals_.end() ? kErrorFileNotFound : kErrorSharingViolation;
        return nullptr;
    }
    return std::make_unique<FakeReader>(*this, name, journal->second.generatedSize + journal->second.content.size());
}

// Keeps the first `length` bytes and puts `tail` after them. With 100 generated bytes and 20 of
// content, a length of 60 leaves 60 generated bytes and no content, while 110 leaves all 100 and
// 10 of content.
uint32_t FakeJournalStore::ReplaceTail(const std::string& name, uint64_t length, std::string_view tail) {
    const auto found = journals_.find(name);
    if (found == journals_.end())
        return kErrorFileNotFound;
    if (busy.count(name))
        return kErrorSharingViolation;
    Journal& journal = found->second;
    if (length <= journal.generatedSize) {
        journal.generatedSize = length;
        journal.content.clear();
    } else {
        journal.content.resize(static_cast<size_t>(length - journal.generatedSize));
    }
    journal.content.append(tail);
    journal.written = ++clock_;
    return 0;
}

// Only a journal really erased is recorded; a busy one stays, and a missing one leaves no trace.
void FakeJournalStore::Remove(const std::string& name) {
    if (busy.count(name))
        return;
    if (journals_.erase(name) != 0)
        removed_.push_back(name);
}

void FakeJournalStore::Put(const std::string& name, std::string content) {
    journals_[name] = Journal{std::move(content), 0, nullptr, ++clock_};
}

void FakeJournalStore::PutGenerated(const std::string& name, uint64_t size, Generator generator) {
    journals_[name] = Journal{std::string(), size, std::move(generator), ++clock_};
}

// A journal made by PutGenerated throws here even after ReplaceTail has cut its generated part to
// nothing, as it keeps its generator.
const std::string& FakeJournalStore::Content(const std::string& name) const {
    const auto journal = journals_.find(name);
    if (journal == journals_.end() || journal->second.generator)
        throw std::logic_error("no plain journal " + name);
    return journal->second.content;
}

std::string FakeJournalStore::Newest() const {
    return journals_.empty() ? std::string() : journals_.rbegin()->first;
}

}  // namespace tarvik::fakes
