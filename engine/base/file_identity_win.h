#pragma once
// What names an open entry on its volume: the file's index and the volume's serial, asked separately,
// because the serial costs far more (under Wine a call to the mount manager) and is the same for every
// entry of a folder. `handle` is a Windows HANDLE; nothing where the system cannot say.

#include <cstdint>
#include <optional>

namespace tarvik {

// NTFS's file reference number; under Wine the inode.
std::optional<uint64_t> FileIndexOf(void* handle);
std::optional<uint32_t> VolumeSerialOf(void* handle);

}  // namespace tarvik
