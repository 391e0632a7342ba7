#pragma once
// The undo journals as files in the user's local application data,
// %LOCALAPPDATA%\Tarvik\TarvikAttributes\Undo, through the wide calls.
//
// A journal is written through a view of the file mapped into memory: a line copied into a shared view
// is in the system's file cache at once and stays there should the program be ended, at the cost of a
// memory copy rather than a system call per line. The file grows in steps of a window that moves
// along; a clean end cuts it to what was written.

#include <string>

#include "engine/journal_store.h"

namespace tarvik {

class Win32JournalStore : public JournalStore {
  public:
    std::unique_ptr<Writer> Create(std::string* name, uint32_t* error) override;
    std::vector<std::string> List() override;
    std::unique_ptr<Reader> Open(const std::string& name, uint32_t* error) override;
    uint32_t ReplaceTail(const std::string& name, uint64_t length, std::string_view tail) override;
    void Remove(const std::string& name) override;
    std::string LocalTime() override;

    // The folder, made first when `create` (for a new journal) and not yet made; empty when it cannot
    // be had (`*error` then says why). A folder not made is listed as empty and opens nothing.
    std::string Folder(bool create, uint32_t* error);

  private:
    std::string appData_;  // %LOCALAPPDATA%, asked once
    bool created_ = false;
};

}  // namespace tarvik
