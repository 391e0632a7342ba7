#pragma once
// The full path of this program's own file, whole: the wide call into a buffer that grows to the
// longest path the system allows. The ANSI call's 261 bytes cut a long path, or a short one of letters
// that take several UTF-8 bytes.

#include <string>

namespace tarvik {

// The full path of the file `module` (an HMODULE) was loaded from; null is the program itself. Empty when
// the system gives no path, or only a cut one.
std::wstring ModulePath(void* module);
// ModulePath of the program itself.
std::wstring ProgramPath();
// The same in our code page; empty also when it cannot hold the path exactly.
std::string ProgramPathAnsi();

}  // namespace tarvik
