#pragma once
// An in-memory journal store. Journals are strings, or made on demand by a generator so that a test
// of a very long journal need not hold it. Every Append can be logged into the window's event log,
// to order it against the file system's changes, and the store can be made to fail.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/journal/store.h"

namespace tarvik::fakes {

class FakeJournalStore : public JournalStore {
  public:
    // Fills `size` bytes from `offset` of a generated journal.
    using Generator = std::function<void(uint64_t offset, char* buffer, size_t size)>;

    std::unique_ptr<Writer> Create(std::string* name, uint32_t* error) override;
    std::vector<std::string> List() override;
    // By the store's own clock, which ticks at every write of any journal.
    std::vector<std::string> ListByLastWrite() override;
    std::unique_ptr<Reader> Open(const std::string& name, uint32_t* error) override;
    uint32_t ReplaceTail(const std::string& name, uint64_t length, std::string_view tail) override;
    void Remove(const std::string& name) override;
    std::string LocalTime() override { return time; }

    // Adds or replaces a journal, written now. Names sort as the store's own: "j0001", "j0002"...
    void Put(const std::string& name, std::string content);
    void PutGenerated(const std::string& name, uint64_t size, Generator generator);
    bool Has(const std::string& name) const { return journals_.count(name) != 0; }
    // The bytes of a journal that is not generated.
    const std::string& Content(const std::string& name) const;
    // The newest journal's name; empty when there is none.
    std::string Newest() const;

    // Appends are logged as "journal:<bytes>".
    void AttachLog(std::vector<std::string>* log) { log_ = log; }
    // Create fails with this error when not 0.
    uint32_t refuseCreate = 0;
    // The appends from the `failAppendsFrom`-th on (counting every journal's, from 1) fail with
    // `appendError`; 0: none fails.
    size_t failAppendsFrom = 0;
    uint32_t appendError = 112;  // ERROR_DISK_FULL
    // Opening these fails as a journal another program writes: a sharing violation.
    std::set<std::string> busy;
    // What LocalTime answers.
    std::string time = "2024-05-01 14:03:59";

    size_t Creates() const { return creates_; }
    size_t LargestRead() const { return largestRead_; }
    std::vector<std::string> Removed() const { return removed_; }

  private:
    struct Journal {
        std::string content;  // after the generated part, if any
        uint64_t generatedSize = 0;
        Generator generator;
        uint64_t written = 0;  // the store's clock at its last write
    };
    class FakeWriter;
    class FakeReader;

    std::map<std::string, Journal> journals_;
    std::vector<std::string>* log_ = nullptr;
    uint64_t clock_ = 0;
    size_t creates_ = 0;
    size_t appends_ = 0;
    size_t largestRead_ = 0;
    std::vector<std::string> removed_;
};

}  // namespace tarvik::fakes
