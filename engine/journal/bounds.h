#pragma once
// What an undo may touch: only the folders and entries its command started from, and what lies below
// them. A journal is a file anybody with the user's rights can write, and its lines carry only checks
// against damage; so a line naming any other path is never applied, however sound it is.

#include <string>
#include <vector>

#include "engine/journal/format.h"

namespace tarvik {

// Whether `path` is `root` or lies below it: it names the root exactly, or goes on from it after a
// "\" (a root ending in "\" is a folder whose entries alone count). A rest with a "/" or a "." or
// ".." component could lead out again and never counts. Compared exactly: an entry's journaled path
// begins with its command's root as the same call made both.
bool WithinRoot(const std::string& path, const std::string& root);
bool WithinRoots(const std::string& path, const std::vector<std::string>& roots);

// The root of a journal of the first format, which has no "from" lines: the path its command was
// given, or the folder a wildcard in it lists; nothing when that path was relative, since the folder
// it was relative to is not known.
std::vector<std::string> PathsAsTypedRoots(JournalCommand command, const std::string& typed);

}  // namespace tarvik
