"""Starting Windows programs from Linux (``wine64 PROGRAM ARGS``), for the probe itself, a program
whose path is too long for Wine's CreateProcess and the benchmark, and the one judge of a start that
Wine never made, which alone decides to start a program once more (and counts it)."""

import os
import subprocess
import time

from . import retries
from .environment import env, output_dir, programs_dir, wine_environment
from .errors import WineTestError

_started = []


class Program:
    """A Windows program started with ``run()``. Its output goes to files, not pipes: Wine's helper
    processes can inherit a pipe and keep it open long after the program ended."""

    def __init__(self, args, out_dir):
        self.args = args
        self._out_dir = out_dir
        self._stdout = open(os.path.join(out_dir, "stdout"), "wb")
        self._stderr = open(os.path.join(out_dir, "stderr"), "wb")
        self.process = subprocess.Popen(
            [env()["wine"]] + list(args), env=wine_environment(), stdin=subprocess.DEVNULL,
            stdout=self._stdout, stderr=self._stderr)
        self.returncode = None

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        self.returncode = self.process.poll()
        return self.returncode is None

    def wait(self, timeout=30.0):
        """Waits for the program to end and returns its exit code; fails after ``timeout`` seconds."""
        try:
            self.returncode = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("%s still running after %.1f s" % (os.path.basename(self.args[0]), timeout))
        self._close_files()
        return self.returncode

    def kill(self):
        """Ends the program at once (no-op when it already ended)."""
        if self.process.poll() is None:
            self.process.kill()
        self.returncode = self.process.wait(10)
        self._close_files()

    def output(self):
        """Everything the program wrote to its standard output, as text."""
        return self._read("stdout")

    def errors(self):
        return self._read("stderr")

    def _read(self, name):
        with open(os.path.join(self._out_dir, name), "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def _close_files(self):
        for f in (self._stdout, self._stderr):
            if not f.closed:
                f.close()


def run(exe, *args):
    """Starts a Windows program (Linux path of the exe, or a program of the prefix such as "reg")
    with Wine's own argument handling; returns a Program. Ended by kill_started()."""
    started = Program([exe] + [str(a) for a in args], output_dir())
    _started.append(started)
    return started


def kill_started():
    """Ends and reaps every program run() started; returns the problems, as texts."""
    errors = []
    for started in _started:
        try:
            started.kill()
        except Exception as e:  # keep reaping the others
            errors.append("%s: %s" % (started.args[0], e))
    del _started[:]
    return errors


# What Wine's launcher prints when it could not start a program at all. It writes to the standard
# error or, when its own lookup of the program fell through to start.exe, to the standard output
# ("Application could not be started, or no application associated with the specified file." and
# "ShellExecuteEx failed: Internal error.").
_NOT_STARTED = "could not be started"
# STATUS_DLL_INIT_FAILED, the whole exit code the probe reads: the new process ended while its DLLs were
# loaded, before the program's first instruction (seen with msiexec).
_DLL_INIT_FAILED = 0xC0000142


def never_started(code, output, prints_on_every_exit):
    """Whether a run that ended with ``code`` and wrote ``output`` (its standard output and error)
    shows that Wine never started the program: the launcher said so, or, for a program that writes
    something on every way out of its own (``prints_on_every_exit``), it ended with exit code 1 and
    not a word. Wine's loader now and then
    ends a start so (about 1 in 200 starts on a loaded machine, within 10 ms), before any program code
    runs; or it ended with STATUS_DLL_INIT_FAILED, which ends a start before the program's code too."""
    if code == 0:
        return False
    if code == _DLL_INIT_FAILED or _NOT_STARTED in output:
        return True
    return prints_on_every_exit and code == 1 and not output.strip()


def prints_on_every_exit(exe):
    """Our helper programs write a line on every way out."""
    return os.path.dirname(os.path.abspath(exe)) == os.path.abspath(programs_dir())


def once_more_if_unstarted(run_once, unstarted, name):
    """Runs ``run_once()`` and returns its result. When ``unstarted(result)`` is a reason (a text)
    or true, Wine never started the program: that is counted as a retry, and it runs once more. A
    program that ran is never run twice. Every start the harness makes goes through here."""
    result = run_once()
    reason = unstarted(result)
    if not reason:
        return result
    retries.count_retry("start of %s" % name, reason if isinstance(reason, str) else "Wine did not start it")
    time.sleep(0.5)
    return run_once()


def parse_lines(text):
    """Reads the key=value lines of our helper programs into a list of (key, value) pairs."""
    pairs = []
    for line in text.split("\n"):
        if not line:
            continue
        key, sep, value = line.partition("=")
        if not sep:
            raise WineTestError("unexpected output line: %r" % line)
        pairs.append((key, unescape(value)))
    return pairs


def unescape(value):
    if "\\" not in value:
        return value
    out = []
    i = 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            out.append({"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}.get(value[i + 1], value[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def escape(word):
    return (str(word).replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t"))


def command_line(exe, *args):
    """A Windows command line that hands ``args`` to a program unchanged (the C runtime's rules)."""
    def quoted(word):
        word = str(word)
        if word and not any(c in word for c in ' \t\n\v"'):
            return word
        out = '"'
        backslashes = 0
        for c in word:
            if c == "\\":
                backslashes += 1
                continue
            if c == '"':
                out += "\\" * (2 * backslashes + 1) + '"'
            else:
                out += "\\" * backslashes + c
            backslashes = 0
        return out + "\\" * (2 * backslashes) + '"'
    return " ".join(quoted(w) for w in [exe] + list(args))
