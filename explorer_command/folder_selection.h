#pragma once
// Which items the command takes: one to kMostFolders folders of the file system, as the classic
// command on folders and drives. Everything else hides it.

#include <windows.h>

#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvik {

// Above this many items Explorer also leaves out a classic command (it would start one program each).
constexpr DWORD kMostFolders = 15;

// The path of every item, in the array's order, when each is a folder of the file system (a drive's
// root included); for a null or empty array, the folder `site` shows (shown_folder.h), if any.
// Nothing for more than kMostFolders items, a file, a folder kept in a file (a zip: SFGAO_STREAM), an
// item without a file-system path (Control Panel, a library), or no item and no folder shown. May
// throw std::bad_alloc.
std::optional<std::vector<std::wstring>> SelectedFolders(IShellItemArray* items, IUnknown* site);

}  // namespace tarvik
