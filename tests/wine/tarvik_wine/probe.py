"""The probe: one resident ``probe.exe --serve`` per test file, which reads windows, controls, files,
the registry and processes the way UI automation would and answers each command with framed
key=value lines. Every observation is a round trip on its pipes, not a new Wine process.

A command is one line of TAB-separated, escaped words; its answer is ``command=NAME``, ``ok=1`` or
``ok=0`` with ``error=TEXT``, then its values, then the frame's end ``end=``."""

import atexit
import os
import select
import subprocess
import time

from . import programs, retries
from .environment import env, output_dir, probe_program, wine_environment, wine_path
from .errors import WineTestError
from .waiting import wait_for

# Commands whose last word is a wait in milliseconds: the answer may take that long.
_WAITING = {"window", "gone", "foreground", "control", "wait-text", "wait-text-not", "ready", "settle",
            "wait-exit", "kill", "dpi-changed"}
# What any answer may take beyond the command's own wait (Wine's calls wait on the wineserver and X).
_ANSWER_MARGIN = 30.0
_START_TIMEOUT = 120.0
_FRAME_END = b"end=\n"


class ProbeError(AssertionError):
    pass


class _Server:
    def __init__(self):
        self.process = None
        self._buffer = b""
        self._errors_path = None

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def start(self):
        """Starts the probe and waits for its ``ready`` frame. A probe that Wine never started (it
        ends, or says nothing, before that frame) is started once more, counted as a retry."""
        def run_once():
            self._errors_path = os.path.join(output_dir(), "probe-stderr")
            with open(self._errors_path, "wb") as errors:
                self.process = subprocess.Popen(
                    [env()["wine"], probe_program(), "--serve"], env=wine_environment(), stdin=subprocess.PIPE,
                    stdout=subprocess.PIPE, stderr=errors, bufsize=0)
            self._buffer = b""
            try:
                frame = self._read_frame(_START_TIMEOUT)
            except WineTestError as e:
                self.stop()
                return str(e)
            if dict(frame).get("ready") != "1":
                self.stop()
                return "the probe answered %r instead of ready" % (frame,)
            return None

        failure = programs.once_more_if_unstarted(run_once, lambda failed: failed, "probe.exe --serve")
        if failure:
            raise WineTestError("the probe did not start: %s" % failure)

    def stop(self):
        if self.process is None:
            return
        process, self.process = self.process, None
        try:
            if process.poll() is None:
                try:
                    process.stdin.write(b"quit\n")
                    process.stdin.flush()
                except OSError:
                    pass
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(10)
        finally:
            for stream in (process.stdin, process.stdout):
                try:
                    stream.close()
                except OSError:
                    pass

    def ask(self, commands, timeout):
        """Sends the commands (lists of words) at once and returns their frames, in order."""
        if not self.alive():
            self.start()
        text = "".join("\t".join(programs.escape(w) for w in command) + "\n" for command in commands)
        try:
            self.process.stdin.write(text.encode("utf-8"))
            self.process.stdin.flush()
        except OSError as e:
            self._died("could not send %r: %s" % (commands, e))
        deadline = time.monotonic() + timeout
        return [self._read_frame(max(0.0, deadline - time.monotonic()), commands) for _ in commands]

    def _read_frame(self, timeout, commands=None):
        deadline = time.monotonic() + timeout
        while True:
            # The frame ends with a line of its own, the first one included.
            end = (b"\n" + self._buffer).find(b"\n" + _FRAME_END)
            if end >= 0:
                frame, self._buffer = self._buffer[:end], self._buffer[end + len(_FRAME_END):]
                return programs.parse_lines(frame.decode("utf-8", errors="replace"))
            left = deadline - time.monotonic()
            if left <= 0:
                self._died("no answer within %.0f s to %r (so far: %r)" % (timeout, commands, self._buffer[-300:]))
            ready, _, _ = select.select([self.process.stdout], [], [], min(left, 1.0))
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 65536)
                if not chunk:
                    self._died("the probe ended (exit code %s) while answering %r"
                               % (self.process.poll(), commands))
                self._buffer += chunk

    def _died(self, what):
        errors = ""
        if self._errors_path and os.path.exists(self._errors_path):
            with open(self._errors_path, "rb") as f:
                errors = f.read()[-500:].decode(errors="replace").strip()
        self.stop()
        raise WineTestError("probe: %s%s" % (what, "; its errors: %s" % errors if errors else ""))


_server = _Server()
atexit.register(_server.stop)


def stop_probe():
    """Ends this test's probe (run_cases does at the end; the next command starts a new one)."""
    _server.stop()


def _answer_time(commands):
    seconds = _ANSWER_MARGIN
    for command in commands:
        last = str(command[-1]) if len(command) > 1 else ""
        if command[0] in _WAITING and last.isdigit():
            seconds += int(last) / 1000.0
    return seconds


# SendMessageTimeout's ERROR_TIMEOUT: the window's thread took no message for the probe's 5 s.
_NO_ANSWER = "error 1460"
_STALL_WAIT_MS = 60000


def _once_more_where_unanswered(commands, frames, asked):
    """Makes once more, counted as a retry, each control read that the program's window left unanswered
    for 5 s, after the window answers again. Seen once in a full run: an idle program's thread held
    for some 10 s (Wine returns the read only when the thread runs again). A program that hangs still
    fails: the window does not answer within a minute, or the probe's answer is overdue."""
    stalled = [i for i, (command, frame) in enumerate(zip(commands, frames))
               if command[0] == "control" and dict(frame).get("ok") != "1" and
               dict(frame).get("error", "").endswith(_NO_ANSWER)]
    if not stalled:
        return frames
    caption = commands[stalled[0]][1]
    settle = ["settle", caption, str(_STALL_WAIT_MS)]
    if dict(_server.ask([settle], _answer_time([settle]))[0]).get("ok") != "1":
        return frames
    retries.count_retry("reading the controls of %r" % caption,
                        "its window did not answer within 5 s (%s); it answered again %.1f s after the read"
                        % (_NO_ANSWER, time.monotonic() - asked))
    again = [commands[i] for i in stalled]
    frames = list(frames)
    for i, frame in zip(stalled, _server.ask(again, _answer_time(again))):
        frames[i] = frame
    return frames


def probe_many(commands, check=True):
    """Runs several probe commands (each a list of words) in one round trip; returns one dict per
    command, "ok" a bool and every other value the text the probe printed. With ``check`` a command
    that failed raises ProbeError."""
    commands = [[str(w) for w in command] for command in commands]
    asked = time.monotonic()
    frames = _server.ask(commands, _answer_time(commands))
    frames = _once_more_where_unanswered(commands, frames, asked)
    results = []
    for command, frame in zip(commands, frames):
        result = dict(frame)
        result["ok"] = result.get("ok") == "1"
        if result.get("command") != command[0]:
            raise WineTestError("probe answered %r to %r" % (frame, command))
        if check and not result["ok"]:
            # A wait that ran out names the last value the probe saw.
            seen = {k: v for k, v in result.items() if k not in ("ok", "command", "error")}
            raise ProbeError("probe %s: %s%s" % (" ".join(command), result.get("error"),
                                                 "; last seen: %r" % seen if seen else ""))
        results.append(result)
    return results


def probe(*args, check=True):
    """Runs one probe command and returns its values as a dict: "ok" is a bool, everything else the
    text the probe printed."""
    return probe_many([list(args)], check=check)[0]


def file_attributes(*windows_paths):
    """GetFileAttributesA of each path, through the probe: a dict path -> int, None where it failed."""
    if not windows_paths:
        return {}
    results = probe_many([["attr", p] for p in windows_paths], check=False)
    return {p: (int(r["attr"], 16) if r["ok"] else None) for p, r in zip(windows_paths, results)}


def total_physical_memory():
    return int(probe("memory")["total_phys"])


# Programs of the Windows folder that the tests start themselves: kill-all ends these too, whatever
# their folder (an msiexec left waiting would hold Windows Installer's lock for every later case).
SYSTEM_PROGRAMS_STARTED_BY_TESTS = ("msiexec.exe", "start.exe", "uninstaller.exe", "taskkill.exe", "attrib.exe")


def kill_all_programs():
    """Ends every Windows program a test started in the prefix (the Wine system processes, the server
    and the probe stay), then reaps the ones started from here."""
    errors = []
    try:
        probe("kill-all", *SYSTEM_PROGRAMS_STARTED_BY_TESTS)
    except (AssertionError, WineTestError) as e:
        errors.append(str(e))
    errors += programs.kill_started()
    if errors:
        raise WineTestError("could not end every program: " + "; ".join(errors))


class Started:
    """A program the probe started (CreateProcess inside the prefix)."""

    def __init__(self, pid, line):
        self.pid = pid
        self.line = line
        self.returncode = None

    def running(self):
        result = probe("wait-exit", self.pid, 0, check=False)
        if result["ok"]:
            self.returncode = int(result["exit"])
        return not result["ok"]

    def wait(self, timeout=30.0):
        """Waits for the program to end and returns its whole exit code; fails after ``timeout`` s,
        then ending it and everything it started, so that nothing waits behind it."""
        result = probe("wait-exit", self.pid, int(timeout * 1000), check=False)
        if not result["ok"]:
            self.end()
            raise AssertionError("%s still running after %.1f s (ended it): %s"
                                 % (self.line, timeout, result.get("error")))
        self.returncode = int(result["exit"])
        return self.returncode

    def end(self):
        probe("end-tree", self.pid, check=False)


# Wine's CreateProcess takes no program path this long; its loader, started from Linux, does.
_LONGEST_PATH_FOR_CREATE_PROCESS = 259


def start_program(exe, *args, until_running=None):
    """Starts the Windows program at the Linux path ``exe`` with ``args``, each handed to it unchanged,
    as start_line does. A program whose Windows path is too long for Wine's CreateProcess is started
    by Wine's loader from Linux instead (programs.run), watched the same way."""
    if len(wine_path(exe)) <= _LONGEST_PATH_FOR_CREATE_PROCESS:
        return start_line(programs.command_line(wine_path(exe), *args), until_running=until_running)
    return _start_watched(lambda: programs.run(exe, *args), os.path.basename(exe), until_running)


# What Wine's CreateProcess now and then answers for a program it could start a moment later: the
# child's loader failed before the program's first instruction.
_REFUSED_START = "CreateProcessW failed, error 1359"


def _create_process(cwd, line, output=None):
    """The probe's start of ``line``: the new process's id, or None where Wine refused the start with
    ERROR_INTERNAL_ERROR, a start it never made (any other failure raises ProbeError)."""
    words = ["start", cwd, line] + ([output] if output else [])
    result = probe(*words, check=False)
    if result["ok"]:
        return result["pid"]
    if _REFUSED_START in (result.get("error") or ""):
        return None
    raise ProbeError("probe %s: %s" % (" ".join(words), result.get("error")))


def start_line(line, cwd="", until_running=None):
    """Starts a program with exactly the command line ``line`` (every quote and blank as given) inside
    the prefix; returns a Started. ``until_running`` (what, shown) waits until shown() is true while
    the program runs: a program that ends with exit code 1 before that, which our programs never do
    on their own, is one that Wine never started, and is started once more (counted); so is one whose
    start Wine refused with ERROR_INTERNAL_ERROR."""
    def start_once():
        pid = _create_process(cwd, line)
        return Started(pid, line) if pid is not None else None
    return _start_watched(start_once, line, until_running)


def _start_watched(start_once, name, until_running):
    class EndedEarly(Exception):
        pass

    def run_once():
        started = start_once()
        if started is None:
            return None, _REFUSED_START
        if until_running is None:
            return started, None
        what, shown = until_running

        def shown_while_running():
            found = shown()
            if not found and not started.running():
                raise EndedEarly()
            return found
        try:
            wait_for(what, shown_while_running, timeout=40)
            return started, None
        except EndedEarly:
            return started, started.returncode

    def unstarted(ran):
        started, code = ran
        if started is None:
            return code
        return "it ended with exit code 1 before it showed anything" if code == 1 else None

    started, code = programs.once_more_if_unstarted(run_once, unstarted, name)
    if started is None:
        raise WineTestError("Wine refused to start %s twice: %s" % (name, code))
    if code is not None:
        raise AssertionError("%s ended with exit code %d before %s" % (name, code, until_running[0]))
    return started


def run_to_end(exe, *args, timeout=60.0):
    """Runs a Windows program (the Linux path of one of ours, or the name of one of the prefix's, such
    as "uninstaller") to its end, started by the probe like every other; returns (exit code, what it
    wrote to its standard output and error). One that Wine never started runs once more (counted)."""
    line = programs.command_line(wine_path(exe) if os.path.isabs(exe) else exe, *args)
    output = os.path.join(output_dir(), "output")

    def run_once():
        pid = _create_process("", line, wine_path(output))
        if pid is None:
            return None, _REFUSED_START
        code = Started(pid, line).wait(timeout)
        with open(output, "rb") as f:
            return code, f.read().decode("utf-8", errors="replace")

    def unstarted(ran):
        code, text = ran
        if code is None:
            return text
        if programs.never_started(code, text, programs.prints_on_every_exit(exe)):
            return "exit code %d, output %r" % (code, text.strip()[:200])
        return None

    code, text = programs.once_more_if_unstarted(run_once, unstarted, line)
    if code is None:
        raise WineTestError("Wine refused to start %s twice: %s" % (line, text))
    return code, text
