#pragma once

// Runs one PowerShell script from a custom action and reads what it printed. The script is constant and goes
// in as -EncodedCommand; the values it needs (paths) go in as environment variables of its process, so that no
// path is ever quoted into a command line or a script.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvik_setup {

struct PowerShellResult {
    bool started = false;
    DWORD startError = 0;  // when it did not start
    bool timedOut = false;
    DWORD exitCode = 0;
    std::wstring output;  // stdout and stderr, as UTF-8 decoded
    std::wstring program;
};

// Windows PowerShell of the system (the 64-bit one also from a 32-bit custom action), run with `script`
// and the environment of this process plus `variables`; ended after `timeoutMs`.
PowerShellResult RunPowerShell(const std::wstring& script,
                               const std::vector<std::pair<std::wstring, std::wstring>>& variables,
                               DWORD timeoutMs);

// The first line of `output` that starts with `marker`, without the marker; empty when there is none.
std::wstring LineAfter(const std::wstring& output, const std::wstring& marker);

}  // namespace tarvik_setup
