#pragma once
// The names by which the system reaches an entry, for telling a link from the entry itself under Wine
// (engine/base/file_system_win.cpp). Wide paths as the system takes them; `handle` is a Windows HANDLE.

#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// The name of what the system opens through `handle`, links resolved; nothing when it cannot say.
// `buffer` is kept by the caller, so that a walk does not allocate it for every entry.
std::optional<std::wstring> ReachedName(void* handle, std::vector<unsigned char>& buffer);

// The long name of the entry `full` names (its last component), which differs from the one given where
// that is an 8.3 short name ("LONG~5R1.TXT"); nothing when the system cannot say. The entry's own name
// as its folder lists it: a link's is the link's, never its target's.
std::optional<std::wstring> LongName(const std::wstring& full);

// The same path as the system compares them: case left aside, ordinal otherwise.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace tarvik
