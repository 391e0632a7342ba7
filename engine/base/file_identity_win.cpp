#include "engine/base/file_identity_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

namespace tarvik {

std::optional<uint64_t> FileIndexOf(void* handle) {
    // FileInternalInformation asks the file alone: under Wine one fstat, where GetFileInformationByHandle
    // and FileIdInfo ask the mount manager for the volume as well (about 0.3 ms an entry, scripts/bench).
    IO_STATUS_BLOCK io = {};
    FILE_INTERNAL_INFORMATION info = {};
    if (NtQueryInformationFile(handle, &io, &info, sizeof(info), FileInternalInformation) < 0)
        return std::nullopt;
    return static_cast<uint64_t>(info.IndexNumber.QuadPart);
}

std::optional<uint32_t> VolumeSerialOf(void* handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return info.dwVolumeSerialNumber;
}

}  // namespace tarvik
