#pragma once
// The undo journals as files in the user's local application data,
// %LOCALAPPDATA%\Tarvik\TarvikAttributes\Undo, through the wide calls.
//
// A journal is written a line at a time with WriteFile, each call checked: a line is in the system's
// file cache once its call returns, and stays there should the program be ended. A full disk is an
// error the command stops at, never a fault. A journal folder deleted since it was made is made again.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/journal/store.h"

namespace tarvik {

class Win32JournalStore : public JournalStore {
  public:
    std::unique_ptr<Writer> Create(std::string* name, uint32_t* error) override;
    std::vector<std::string> List() override;
    std::vector<std::string> ListByLastWrite() override;
    std::unique_ptr<Reader> Open(const std::string& name, uint32_t* error) override;
    uint32_t ReplaceTail(const std::string& name, uint64_t length, std::string_view tail) override;
    void Remove(const std::string& name) override;
    std::string LocalTime() override;

    // The folder, made first when `create` (for a new journal) and not yet made; empty when it cannot
    // be had (`*error` then says why). A folder not made is listed as empty and opens nothing.
    std::string Folder(bool create, uint32_t* error);

  private:
    // The journals' names with the times they were last written, in the listing's order.
    std::vector<std::pair<std::string, uint64_t>> ListWithTimes();

    std::string appData_;  // %LOCALAPPDATA%, asked once
    bool created_ = false;
};

}  // namespace tarvik
