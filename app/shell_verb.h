#pragma once
// The Explorer context-menu entry for folders and drives, written at every start so that a moved
// program registers its new place.

#include <string>

#include "app/registry.h"

namespace tarvik {

// The command Explorer runs: the program in quotes, then the chosen folder or drive in quotes as
// argument 1.
std::string ShellVerbCommand(const std::string& exePath);

// Writes the four keys under the classes root in order. The first failed write throws RegistryError
// "Failed to set data for ''" at once; what was written before it stays. An empty `exePath` (the
// system could not give the program's whole path) writes nothing.
void RegisterShellVerbs(Registry& registry, const std::string& exePath);

}  // namespace tarvik
