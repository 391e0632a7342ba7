#pragma once
// The file system through the wide Win32 calls (FindFirstFileW, FindNextFileW, FindClose,
// GetFileAttributesW, SetFileAttributesW), so that paths of any length the system allows are used
// whole; our UTF-8 texts are converted at this edge (wide_text_win.h).

#include <string>

#include "engine/file_system.h"

namespace tarvik {

class Win32FileSystem : public FileSystem {
  public:
    std::unique_ptr<Listing> FindFirst(const std::string& pattern, uint32_t mask, FoundEntry* first) override;
    // Under Wine, an entry found to be a link although the system does not say so (see
    // file_system_win.cpp) is answered with the reparse bit added.
    std::optional<uint32_t> ReadAttributes(const std::string& path) override;
    uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) override;

  private:
    bool LeadsElsewhere(const std::string& path);

    // The last folder whose name LeadsElsewhere looked up: a walk asks for one folder's entries in a
    // row.
    std::wstring lastFolder_;
    std::wstring lastFolderName_;
};

}  // namespace tarvik
