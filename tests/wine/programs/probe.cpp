// probe: reads other programs' windows, files and registry the way UI automation would, and starts and
// ends programs, for the Wine tests.
//
//   probe COMMAND [ARGUMENT]... [--and COMMAND [ARGUMENT]...]...
//   probe --serve
//
// CAPTION is the exact caption of a top-level window, ID a control id (decimal or 0x hex), WAIT an
// optional wait in milliseconds (default 0: look once), KEY a registry key starting with HKCU\, HKLM\,
// HKCR\ or HKU\ (or the long root names), NAME a value's name ("" for the default value), PID a
// process id.
//   window CAPTION [WAIT]                 rect, client size, state, focused control of its thread, Wine's X window
//   gone CAPTION [WAIT]                   succeeds once no top-level window has the caption
//   foreground CAPTION [WAIT]             succeeds once the window is the foreground window
//   control CAPTION ID [WAIT]             a control of the window: text, check state, rect, state
//   focus CAPTION                         the focused control of the window's thread
//   wait-text CAPTION ID TEXT [WAIT]      until the control's text equals TEXT
//   wait-text-not CAPTION ID TEXT [WAIT]  until the control's text differs from TEXT
//   list                                  every top-level window
//   settle CAPTION [MS]                   two WM_NULL round trips to the window (timeout MS, default 5000)
//   ready CAPTION ID [WAIT]               until the window is visible, enabled, the foreground window and
//                                         its thread's focus is on control ID (0: anywhere); then as window
//   activate CAPTION                      makes the window the foreground window, as a window manager
//                                         would (SetForegroundWindow); then as window
//   kill CAPTION [WAIT]                   ends the process that owns the window
//   dpi-changed CAPTION DPI LEFT TOP RIGHT BOTTOM [MS]
//                                         sends WM_DPICHANGED, as a move to a monitor of DPI would, with
//                                         the suggested window rectangle in screen pixels (the RECT is
//                                         put into the window's process); answers the result (timeout
//                                         MS, default 5000)
//   attr PATH                             GetFileAttributesA, in hex
//   set-attr PATH HEX                     SetFileAttributesA
//   short-name PATH                       GetShortPathNameA: the path with its 8.3 names
//   memory                                physical memory in bytes
//   reg-query KEY [NAME]                  a value's type and data, or every value and direct subkey, in
//                                         the 64-bit view, the data as reg.exe's query prints it but read
//                                         through the wide calls, so any letter arrives whole (reg.exe
//                                         prints "?" for what its console code page lacks)
//   reg-set KEY NAME TYPE DATA            creates the key and sets the value (REG_SZ, REG_EXPAND_SZ,
//                                         REG_DWORD, REG_QWORD, REG_BINARY, REG_MULTI_SZ, REG_NONE)
//   reg-create KEY                        creates the key
//   reg-delete KEY [NAME]                 deletes the value, or the key with all below it
//   start DIR LINE [OUTPUT]               CreateProcessW with exactly the command line LINE in DIR ("":
//                                         the probe's), standard input on NUL, output and errors into
//                                         the file OUTPUT (else NUL)
//   shell-open VERB PATH                  ShellExecuteExW, as Explorer runs a menu command
//   wait-exit PID MS                      the whole exit code of a process, once it ended
//   end-tree PID                          ends the process and every process it started, children first
//   kill-all [IMAGE]...                   ends every process whose image lies outside the Windows folder
//                                         or whose image file is named (msiexec.exe...)
//
// Each command prints "command=NAME", "ok=1" or "ok=0" plus "error=TEXT", then its values, one
// key=value per line (see line_output.h). Exit code 0 when every command succeeded, 1 when one
// failed, 2 when the command line is wrong (then nothing runs).
//
// With --serve the probe stays, so that a test starts one Wine process rather than one per look. It
// prints "ready=1" and "end=", then reads one command a line from its standard input: the command and
// its arguments separated by tabs, each escaped as the values are. For each it prints what the
// command line would, then "end=". An unknown command or a wrong number of arguments answers
// "ok=0" and an error. "quit", or the end of the input, ends the probe with exit code 0.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "line_output.h"
#include "probe.h"

namespace {

using tarvik_probe::Args;
using tarvik_probe::Result;

constexpr size_t kAnyNumber = SIZE_MAX;

struct Command {
    const char* name;
    size_t minArgs;
    size_t maxArgs;
    bool (*run)(const Args&, Result&);
};

// clang-format off
const Command kCommands[] = {
    {"window", 1, 2, tarvik_probe::CmdWindow},
    {"gone", 1, 2, tarvik_probe::CmdGone},
    {"foreground", 1, 2, tarvik_probe::CmdForeground},
    {"control", 2, 3, tarvik_probe::CmdControl},
    {"focus", 1, 1, tarvik_probe::CmdFocus},
    {"wait-text", 3, 4, tarvik_probe::CmdWaitText},
    {"wait-text-not", 3, 4, tarvik_probe::CmdWaitTextNot},
    {"list", 0, 0, tarvik_probe::CmdList},
    {"settle", 1, 2, tarvik_probe::CmdSettle},
    {"ready", 2, 3, tarvik_probe::CmdReady},
    {"activate", 1, 1, tarvik_probe::CmdActivate},
    {"kill", 1, 2, tarvik_probe::CmdKill},
    {"dpi-changed", 6, 7, tarvik_probe::CmdDpiChanged},
    {"attr", 1, 1, tarvik_probe::CmdAttr},
    {"set-attr", 2, 2, tarvik_probe::CmdSetAttr},
    {"short-name", 1, 1, tarvik_probe::CmdShortName},
    {"memory", 0, 0, tarvik_probe::CmdMemory},
    {"reg-query", 1, 2, tarvik_probe::CmdRegQuery},
    {"reg-set", 4, 4, tarvik_probe::CmdRegSet},
    {"reg-create", 1, 1, tarvik_probe::CmdRegCreate},
    {"reg-delete", 1, 2, tarvik_probe::CmdRegDelete},
    {"start", 2, 3, tarvik_probe::CmdStart},
    {"shell-open", 2, 2, tarvik_probe::CmdShellOpen},
    {"wait-exit", 2, 2, tarvik_probe::CmdWaitExit},
    {"end-tree", 1, 1, tarvik_probe::CmdEndTree},
    {"kill-all", 0, kAnyNumber, tarvik_probe::CmdKillAll},
};
// clang-format on

const Command* FindCommand(const std::string& name) {
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

std::string ArityText(const Command& command) {
    std::string text = std::string("'") + command.name + "' takes ";
    if (command.maxArgs == kAnyNumber)
        return text + "at least " + std::to_string(command.minArgs) + " arguments";
    if (command.minArgs == command.maxArgs)
        return text + std::to_string(command.minArgs) + (command.minArgs == 1 ? " argument" : " arguments");
    return text + std::to_string(command.minArgs) + " to " + std::to_string(command.maxArgs) + " arguments";
}

std::string ResultText(const std::string& name, const Result& result) {
    using tarvik_test::LineText;
    std::string text = LineText("command", name) + LineText("ok", tarvik_probe::Flag(result.ok));
    if (!result.ok)
        text += LineText("error", result.error);
    for (const auto& value : result.values)
        text += LineText(value.first, value.second);
    return text;
}

int RunCommandLine(const Args& words) {
    std::vector<std::pair<const Command*, Args>> plan;
    size_t i = 0;
    while (i < words.size()) {
        const Command* command = FindCommand(words[i]);
        if (command == nullptr) {
            fprintf(stderr, "probe: unknown command '%s'\n", words[i].c_str());
            return 2;
        }
        Args args;
        for (++i; i < words.size() && words[i] != "--and"; ++i)
            args.push_back(words[i]);
        if (args.size() < command->minArgs || args.size() > command->maxArgs) {
            fprintf(stderr, "probe: %s\n", ArityText(*command).c_str());
            return 2;
        }
        plan.emplace_back(command, args);
        if (i < words.size())
            ++i;  // the "--and"
    }
    if (plan.empty()) {
        fprintf(stderr, "usage: probe COMMAND [ARGUMENT]... [--and COMMAND [ARGUMENT]...]... | probe --serve\n");
        return 2;
    }

    bool allOk = true;
    for (const auto& step : plan) {
        Result result;
        step.first->run(step.second, result);
        tarvik_test::WriteStdout(ResultText(step.first->name, result));
        allOk = allOk && result.ok;
    }
    return allOk ? 0 : 1;
}

// Runs one line of the serving mode and answers it with one frame; false after "quit".
bool ServeLine(const std::string& line) {
    Args words;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        words.push_back(tarvik_test::UnescapeValue(line.substr(start, tab - start)));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    const std::string name = words.front();
    const Args args(words.begin() + 1, words.end());
    Result result;
    const bool quit = name == "quit";
    const Command* command = FindCommand(name);
    if (quit) {
        if (!args.empty())
            result.Fail("'quit' takes no arguments");
    } else if (command == nullptr) {
        result.Fail("unknown command");
    } else if (args.size() < command->minArgs || args.size() > command->maxArgs) {
        result.Fail(ArityText(*command));
    } else {
        command->run(args, result);
    }
    // One write a frame: the pipe gets it whole and at once.
    tarvik_test::WriteStdout(ResultText(name, result) + tarvik_test::LineText("end", ""));
    return !(quit && result.ok);
}

int Serve() {
    // Children must not inherit the pipes to the test; `start` hands its children NUL instead.
    for (const DWORD kind : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(kind);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
    }
    tarvik_test::WriteStdout(tarvik_test::LineText("ready", "1") + tarvik_test::LineText("end", ""));

    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    std::string chunk(1 << 16, '\0');  // ReadFile wants a buffer of a given size
    bool open = input != nullptr && input != INVALID_HANDLE_VALUE;
    for (;;) {
        size_t newline = pending.find('\n');
        while (newline == std::string::npos && open) {
            DWORD got = 0;
            if (!ReadFile(input, &chunk[0], static_cast<DWORD>(chunk.size()), &got, nullptr) || got == 0) {
                open = false;  // the end of the input, or a broken pipe: the test is gone
                break;
            }
            pending.append(chunk.data(), got);
            newline = pending.find('\n', pending.size() - got);
        }
        if (newline == std::string::npos && pending.empty())
            return 0;
        std::string line = pending.substr(0, newline);  // the whole rest when the input ended without "\n"
        pending.erase(0, newline == std::string::npos ? std::string::npos : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!ServeLine(line))
            return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--serve")
        return Serve();
    return RunCommandLine(Args(argv + 1, argv + argc));
}
