#pragma once
// The path a command is given, made whole once before the walk and the journal: every entry's path is
// built from it, so each names the entry the system reaches, whatever separators and steps were typed.

#include <optional>
#include <string>

#include "engine/base/file_system.h"

namespace tarvik {

// `typed` as the system resolves it (FileSystem::FullPath: from the current folder, "/" as "\", "."
// and ".." parts and repeated separators gone; a "\\" share and a "\\?\" prefix kept). A trailing
// separator stays a trailing "\" (the folder's inside), and a last part holding a wildcard is kept as
// typed behind its folder made whole. Nothing when the system cannot say (LastError then tells why).
std::optional<std::string> WholePath(FileSystem& fileSystem, const std::string& typed);

// `typed` ends in a separator ("\", or "/" but in a "\\?\" path): it names a folder's inside.
bool NamesInside(const std::string& typed);

// The whole path of a `typed` that does not name an inside ends in "\" all the same: its last part
// was one the system drops whole (blanks, full stops, a ".." up to a drive's root), so it names no
// entry. Walking that folder's inside instead would change what nobody asked for.
bool NamesNoEntry(const std::string& typed, const std::string& whole);

// The start of a whole path that names its volume: "C:\", "\\server\share\", "\\?\C:\",
// "\\?\UNC\server\share\", "\\?\Volume{...}\". Below it, only a reparse point (a mount point,
// which a command does not enter) leads to another volume. The whole path where it has no such start.
std::string VolumeRoot(const std::string& whole);

}  // namespace tarvik
