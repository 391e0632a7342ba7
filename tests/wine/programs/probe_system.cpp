// The probe's commands on files and on the machine: a file's attributes and the physical memory.

#include "probe.h"

namespace tarvik_probe {

// The path is added first, so a failed result still names the file. Read-only (0x1) plus archive
// (0x20) is reported as 0x21.
bool CmdAttr(const Args& args, Result& result) {
    result.Add("path", args[0]);
    const DWORD attributes = GetFileAttributesA(args[0].c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return result.Fail(ErrorText("GetFileAttributesA"));
    result.Add("attr", Hex(attributes));
    return true;
}

// Base 16 accepts an optional 0x, so a value reported by CmdAttr can be passed back unchanged. It
// replaces the whole attribute set; bits left out are cleared where the call can change them.
bool CmdSetAttr(const Args& args, Result& result) {
    long long value = 0;
    if (!ParseNumber(args[1], 16, &value))
        return result.Fail("not a hexadecimal value: " + args[1]);
    result.Add("path", args[0]);
    if (!SetFileAttributesA(args[0].c_str(), static_cast<DWORD>(value)))
        return result.Fail(ErrorText("SetFileAttributesA"));
    return true;
}

bool CmdShortName(const Args& args, Result& result) {
    result.Add("path", args[0]);
    // Without a buffer the call returns the size needed, terminator included, or 0 on failure.
    const DWORD size = GetShortPathNameA(args[0].c_str(), nullptr, 0);
    std::string shortPath(size, '\0');
    // On success the length excludes the terminator, so it is below `size`: 4 against 5 for a
    // four-character path.
    const DWORD length = size ? GetShortPathNameA(args[0].c_str(), shortPath.data(), size) : 0;
    if (length == 0 || length >= size)
        return result.Fail(ErrorText("GetShortPathNameA"));
    shortPath.resize(length);
    result.Add("short", shortPath);
    return true;
}

bool CmdMemory(const Args&, Result& result) {
    MEMORYSTATUSEX status = {};
    // The call fails unless the structure's size is set first.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return result.Fail(ErrorText("GlobalMemoryStatusEx"));
    result.Add("total_phys", std::to_string(status.ullTotalPhys));
    result.Add("avail_phys", std::to_string(status.ullAvailPhys));
    return true;
}

}  // namespace tarvik_probe
