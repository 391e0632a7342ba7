#pragma once
// The class id of our Explorer command. The sparse package declares this class for the menu's verb,
// and its build reads the text form below; the GUID is the same id for the code.

#include <windows.h>

#define TARVIK_EXPLORER_COMMAND_CLSID_TEXT "{86F53EAF-F1D0-4410-8012-DF9D2D34BE71}"

namespace tarvik {

constexpr GUID kExplorerCommandClsid = {0x86F53EAF, 0xF1D0, 0x4410, {0x80, 0x12, 0xDF, 0x9D, 0x2D, 0x34, 0xBE, 0x71}};

}  // namespace tarvik
