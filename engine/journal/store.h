#pragma once
// Where the undo journals live: one per command, named so that the names sort by the time they were
// made. The store moves bytes only; what they say is format.h's business. Everything streams,
// so that no journal, however long, is ever held whole. The Win32 store is store_win.cpp; the
// tests use an in-memory one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class JournalStore {
  public:
    // A journal being written. Destroying it ends the journal cleanly.
    class Writer {
      public:
        virtual ~Writer() = default;
        // Adds `bytes` at the end; once it returns they stay in the journal even if the program is
        // ended right after (not across a power loss). Returns 0 or the system's error code.
        virtual uint32_t Append(std::string_view bytes) = 0;
    };

    class Reader {
      public:
        virtual ~Reader() = default;
        virtual uint64_t Size() const = 0;
        // Up to `size` bytes from `offset` into `buffer`, `*read` of them (fewer only at the end).
        // Returns 0 or the system's error code.
        virtual uint32_t Read(uint64_t offset, char* buffer, size_t size, size_t* read) = 0;
    };

    virtual ~JournalStore() = default;

    // A new, empty journal whose name sorts after every other; null and `*error` when it cannot be made.
    virtual std::unique_ptr<Writer> Create(std::string* name, uint32_t* error) = 0;
    // The journals' names, newest first.
    virtual std::vector<std::string> List() = 0;
    // The journals' names, the one written last first (of two written at once, the newer): a
    // command's journal is written last at its end.
    virtual std::vector<std::string> ListByLastWrite() = 0;
    // Null and `*error` when it cannot be opened, e.g. because another program is writing it.
    virtual std::unique_ptr<Reader> Open(const std::string& name, uint32_t* error) = 0;
    // Keeps the first `length` bytes of the journal and appends `tail` to them: how an undo marks its
    // journal undone right after the part it could read. Returns 0 or the system's error code.
    virtual uint32_t ReplaceTail(const std::string& name, uint64_t length, std::string_view tail) = 0;
    // Nothing happens to a journal that is in use.
    virtual void Remove(const std::string& name) = 0;
    // The local time as people read it, "2024-05-01 14:03:59".
    virtual std::string LocalTime() = 0;
};

}  // namespace tarvik
