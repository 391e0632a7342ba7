#pragma once
// The folder shown in the window a menu belongs to, asked of the command's site: Windows 11 may hand
// a folder's background menu a null or empty item array, and the folder is then the one its view
// shows (the site's IFolderView, SID_SFolderView).

#include <windows.h>

#include <shobjidl.h>

namespace tarvik {

// The shown folder as a shell item the caller releases; null when there is no site or it shows none.
IShellItem* ShownFolder(IUnknown* site);

}  // namespace tarvik
