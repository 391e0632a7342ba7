#pragma once
// Starting TarvikAttributes.exe from the DLL's own folder on one folder, as the classic command's
// `"<exe>" "%1"` does.

#include <windows.h>

#include <string>

namespace tarvik {

// The program's file name: the package installs the DLL beside it.
constexpr wchar_t kProgramFileName[] = L"TarvikAttributes.exe";

// The folder `module` was loaded from, with its final "\", whole at any length: GetModuleFileNameW
// into a buffer that grows. Empty when the system gives no path, or only a cut one.
std::wstring ModuleFolder(HMODULE module);

// `"<program>" "<folder>"`. The program reads its argument 1 by its own rules: a quote opens and
// closes a run and a backslash is an ordinary character, so `"C:\"` hands it C:\ whole (where
// CommandLineToArgvW would read C:"). No path of the file system holds a quote.
std::wstring ProgramCommandLine(const std::wstring& program, const std::wstring& folder);

// Starts `program` on `folder` (CreateProcessW, wide throughout) and lets go of the new process.
// Its working folder is the program's own: a running process's working folder cannot be renamed or
// deleted, which should not befall the folder the user picked.
HRESULT StartProgram(const std::wstring& program, const std::wstring& folder);

}  // namespace tarvik
