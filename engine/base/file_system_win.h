#pragma once
// The file system through the wide Win32 calls (FindFirstFileW, FindNextFileW, FindClose,
// GetFileAttributesW, SetFileAttributesW), so that paths of any length the system allows are used
// whole; our UTF-8 texts are converted at this edge (winapi/wide_text.h).

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/file_system.h"

namespace tarvik {

class Win32FileSystem : public FileSystem {
  public:
    Win32FileSystem() = default;
    ~Win32FileSystem() override;
    Win32FileSystem(const Win32FileSystem&) = delete;
    Win32FileSystem& operator=(const Win32FileSystem&) = delete;

    void BeginCommand() override;
    std::unique_ptr<Listing> FindFirst(const std::string& pattern, uint32_t mask, FoundEntry* first) override;
    // Under Wine, an entry found to be a link although the system does not say so (see
    // file_system_win.cpp) is answered with the reparse bit added.
    std::optional<uint32_t> ReadAttributes(const std::string& path) override;
    uint32_t LastError() const override { return lastError_; }
    uint32_t SetAttributes(const std::string& path, uint32_t value, std::optional<uint32_t> current) override;
    std::optional<std::string> FullPath(const std::string& path) override;
    // Under Wine only, where ReadAttributes opens the entry anyway.
    std::optional<EntryIdentity> IdentityOfLastRead(const std::string& path) override;
    std::optional<EntryIdentity> Identity(const std::string& path) override;
    // A reparse point's kind from its listing, where the system reports one (Windows; not Wine).
    std::optional<bool> IsLinkNow(const std::string& path) override;
    // Under Wine fewer than four: neither Archive nor Read-only on folders, nor Archive on files.
    uint32_t KeptAttributes(bool directory) const override;
    std::string ErrorMessage(uint32_t error) override;

  private:
    std::optional<uint32_t> ReadAttributesHeld(const std::string& path,
                                               const std::wstring& widePath,
                                               const std::wstring& systemPath);
    bool LeadsElsewhere(const std::wstring& full, size_t folderLength, void* handle);
    void ReleaseHeld();
    std::unordered_map<std::wstring, std::wstring>::iterator RememberFolder(const std::wstring& folder,
                                                                            const std::wstring& name);

    // The entry that ReadAttributes opened under Wine, kept for the SetAttributes that follows.
    void* held_ = nullptr;
    std::string heldPath_;
    std::vector<unsigned char> nameBuffer_;

    // The resolved names of folders met so far, by full path (with the closing backslash): a walk
    // lists a folder right after reading it and comes back to its parent afterwards, and neither then
    // costs an open. lastReached_ is the name LeadsElsewhere last found to be the expected one.
    std::unordered_map<std::wstring, std::wstring> folderNames_;
    std::wstring lastReached_;
    // Enough for the folders a walk comes back to; a tree with more is looked up again now and then.
    static constexpr size_t kMostFolders = 1024;
    // The volume's serial by volume root (whole_path.h), for the identities of the entries a command
    // changes: a command reaches a few roots at most.
    std::unordered_map<std::string, uint32_t> volumeSerials_;

    uint32_t lastError_ = 0;  // of the last FindFirst or ReadAttributes that failed
};

}  // namespace tarvik
