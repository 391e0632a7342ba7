#pragma once
// A modal message box centred on the screen rather than on its owner.

#include <windows.h>

#include <string>

namespace tarvik {

int CenteredMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

}  // namespace tarvik
