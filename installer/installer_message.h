#pragma once

// Reporting from our custom actions through the installer session, so that a message reaches the user's
// dialog in an installation with a user interface and the log (msiexec /l*v) in a silent one.
// Wide strings throughout: these actions run inside msiexec, whose ANSI code page is the system's and not the
// UTF-8 one our program's manifest sets, so a path outside that code page only survives as UTF-16.

#include <windows.h>
// After windows.h, which they need.
#include <msi.h>

#include <string>

namespace tarvik_setup {

// Writes one line to the installation log.
void LogLine(MSIHANDLE install, const std::wstring& text);

// Shows an error (an error box with OK, or a log entry when the installation is silent).
void ReportError(MSIHANDLE install, const std::wstring& text);

// A property of the session; empty when it is not set or cannot be read.
std::wstring Property(MSIHANDLE install, const wchar_t* name);

}  // namespace tarvik_setup
