#pragma once
// The file system through the ANSI Win32 calls (FindFirstFileA, FindNextFileA, FindClose,
// GetFileAttributesA, SetFileAttributesA). Our manifest makes UTF-8 the ANSI code page, so every
// name reaches these calls whole.

#include "engine/file_system.h"

namespace tarvik {

class Win32FileSystem : public FileSystem {
  public:
    std::unique_ptr<Listing> FindFirst(const std::string& pattern, uint32_t mask, FoundEntry* first) override;
    std::optional<uint32_t> ReadAttributes(const std::string& path) override;
    uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) override;
};

// True when the ANSI calls can take `path`: shorter than MAX_PATH in UTF-16 units. Longer paths
// are refused before any call, so nothing is ever cut into a different path.
bool FitsAnsiPathLimit(const std::string& path);

}  // namespace tarvik
