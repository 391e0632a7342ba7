#pragma once
// Our IExplorerCommand: the verb "TarvikAttributes" that Windows 11 shows on its first menu for
// folders, drives and a folder's background, and that starts the program on each folder chosen.

#include <windows.h>

namespace tarvik {

// Makes a new command and hands out its interface `interfaceId` (IUnknown or IExplorerCommand).
HRESULT MakeExplorerCommand(REFIID interfaceId, void** object);

}  // namespace tarvik
