"""Runs our Windows programs under Wine on a virtual display, for the Wine tests.

One Wine environment serves a whole CTest run: the fixture test ``wine_env_setup`` runs
``tarvik_wine.py setup ENV_DIR`` (fresh prefix, persistent wineserver, Xvfb) and writes the state
to ENV_DIR/state.json; ``wine_env_cleanup`` runs ``tarvik_wine.py cleanup ENV_DIR``. Each test is a
Python script that imports this module, finds the state through TARVIK_WINE_STATE and the programs
through TARVIK_WIN64_DIR and TARVIK_WINE_PROGRAMS (set by harness.cmake), and ends with
``run_cases(...)``.

Only the standard library is used.
"""

import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

STATE_FILE_NAME = "state.json"
SCREEN = "1024x768x24"
# The first display number tried; lower ones are left to real X servers and developers' own Xvfb.
FIRST_DISPLAY = 90
LAST_DISPLAY = 599


class WineTestError(Exception):
    """Something in the harness itself went wrong (not a failed expectation)."""


# ---- waiting --------------------------------------------------------------------------------------

def wait_for(what, test, timeout=10.0, interval=0.05):
    """Polls ``test()`` until it returns a true value and returns that value.

    Fails with an AssertionError naming ``what`` when ``timeout`` seconds pass first; the test is
    always tried at least once, and once more after the deadline.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() >= deadline:
            value = test()
            if value:
                return value
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def holds_keyboard(window):
    """Whether typed keys reach ``window`` (the probe's values of a top-level window). xdotool types
    into whatever holds the X input focus, and Wine gives it to a window's own X window a moment
    after the window has become the foreground one; until then the focus can still sit on the root
    window, and keys typed there are lost. While the focus is PointerRoot or None, xdotool fails to
    name a focus window at all: that too is not holding it."""
    if window["foreground"] != "1":
        return False
    try:
        return xdo("getwindowfocus") == window["x11_window"]
    except AssertionError:
        return False


def wait_keyboard(caption, timeout=10.0):
    """Waits until the window with ``caption`` holds the keyboard (see holds_keyboard); returns its
    probe values."""
    def held():
        window = probe("window", caption, 10000)
        return window if holds_keyboard(window) else None
    return wait_for("%r to hold the keyboard" % caption, held, timeout)


# ---- finding the tools ----------------------------------------------------------------------------

def _wine_loader():
    """The 64-bit Wine loader.

    Debian's ``wine`` wrapper picks wine32 whenever it is installed, and some machines cannot run
    32-bit code, so the 64-bit loader is named directly when it can be found; it hands a 32-bit
    program on to the 32-bit loader beside it where wine32 is installed.
    """
    for candidate in (shutil.which("wine64"), "/usr/lib/wine/wine64", "/usr/lib64/wine/wine64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    found = shutil.which("wine")
    if not found:
        raise WineTestError("Wine is not installed (no wine64 and no wine on PATH)")
    return found


def _wineserver():
    for candidate in (shutil.which("wineserver"), "/usr/lib/wine/wineserver64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise WineTestError("wineserver is not installed")


# ---- the shared environment -----------------------------------------------------------------------

_state = None


def env():
    """The state of this run's Wine environment: prefix, display, xvfb_pid, env_dir, wine, wineserver."""
    global _state
    if _state is None:
        path = os.environ.get("TARVIK_WINE_STATE")
        if not path:
            raise WineTestError("TARVIK_WINE_STATE is not set: run the test through CTest (harness.cmake)")
        if not os.path.exists(path):
            raise WineTestError("no Wine environment at %s: the wine_env_setup test did not run or failed" % path)
        with open(path, encoding="utf-8") as f:
            _state = json.load(f)
    return _state


def wine_environment(state=None, display=True):
    """The process environment for running Windows programs in the prefix."""
    state = state or env()
    result = dict(os.environ)
    result["WINEPREFIX"] = state["prefix"]
    result["WINEDEBUG"] = "-all"
    result["WINELOADER"] = state["wine"]
    # No Mono or Gecko installer dialogs, ever.
    result["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    result["WINEARCH"] = "win64"
    if display and state.get("display"):
        result["DISPLAY"] = state["display"]
    else:
        result.pop("DISPLAY", None)
    return result


def win64_dir():
    path = os.environ.get("TARVIK_WIN64_DIR")
    if not path:
        raise WineTestError("TARVIK_WIN64_DIR is not set")
    return path


def programs_dir():
    path = os.environ.get("TARVIK_WINE_PROGRAMS") or os.path.join(win64_dir(), "testbin")
    return path


def program(name):
    """Full Linux path of one of our Windows programs: the main program or a test helper."""
    for folder in (programs_dir(), win64_dir()):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            return path
    raise WineTestError("%s not found in %s or %s: build the x86_64 configuration there first"
                        % (name, programs_dir(), win64_dir()))


def main_program():
    return program("TarvikAttributes.exe")


def wine_path(linux_path):
    """The Windows path under which Wine shows a Linux path (drive Z: is the Linux root)."""
    absolute = os.path.abspath(linux_path)
    return "Z:" + absolute.replace("/", "\\")


def work_dir(prefix="case"):
    """A new empty folder for one test's files, inside the environment folder."""
    base = os.path.join(env()["env_dir"], "work")
    os.makedirs(base, exist_ok=True)
    return tempfile.mkdtemp(prefix=prefix + "-", dir=base)


def remove_tree(path):
    """Deletes a test's folder even where the test took the write bits away."""
    def make_writable(function, failed_path, _info):
        try:
            parent = os.path.dirname(failed_path)
            os.chmod(parent, 0o755)
            if os.path.isdir(failed_path) and not os.path.islink(failed_path):
                os.chmod(failed_path, 0o755)
            function(failed_path)
        except OSError:
            pass  # what is left is inside the environment folder, which setup deletes next time

    if os.path.lexists(path):
        shutil.rmtree(path, onerror=make_writable)


# ---- running Windows programs ---------------------------------------------------------------------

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
        return self.process.poll() is None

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
    """Starts a Windows program (Linux path of the exe) with arguments; returns a Program."""
    out_dir = tempfile.mkdtemp(prefix="out-", dir=_output_base())
    started = Program([exe] + [str(a) for a in args], out_dir)
    _started.append(started)
    return started


# What Wine's launcher prints when it could not start a program at all. On a busy machine it now and
# then says so for reg.exe or our probe, which start fine a moment later. It writes to the standard
# error or, when its own lookup of the program fell through to start.exe, to the standard output
# ("Application could not be started, or no application associated with the specified file." and
# "ShellExecuteEx failed: Internal error.").
_NOT_STARTED = "could not be started"


def never_started(code, output, errors, prints_on_every_exit):
    """Whether a run that ended with ``code`` shows that Wine never started the program: the launcher
    said so, or, for a program that writes something on every way out of its own
    (``prints_on_every_exit``), it ended with exit code 1 and not a word. Wine's loader now and then
    ends a start so (about 1 in 200 starts on a loaded machine, within 10 ms), before any program code
    runs."""
    if code == 0:
        return False
    if _NOT_STARTED in output or _NOT_STARTED in errors:
        return True
    return prints_on_every_exit and code == 1 and not output and not errors.strip()


def _prints_on_every_exit(exe):
    """Our helper programs write a line on every way out, and so does Wine's reg.exe ("reg: ..." on
    success and on every error)."""
    return exe == "reg" or os.path.dirname(os.path.abspath(exe)) == os.path.abspath(programs_dir())


def once_more_if_unstarted(run_once, unstarted, name):
    """Runs ``run_once()`` and returns its result. When ``unstarted(result)`` shows that Wine never
    started the program (see never_started), says so in the test's output and runs it once more;
    a program that ran is never run twice."""
    result = run_once()
    if not unstarted(result):
        return result
    print("(Wine did not start %s; starting it once more)" % name, flush=True)
    time.sleep(0.5)
    return run_once()


def run_to_end(exe, *args, timeout=60.0):
    """Runs a Windows program to its end; returns (exit code, standard output). A program that Wine
    could not start is started once more."""
    def run_once():
        started = run(exe, *args)
        try:
            code = started.wait(timeout)
        finally:
            started.kill()
        return code, started.output(), started.errors()

    name = " ".join([os.path.basename(exe)] + [str(a) for a in args])
    code, output, _ = once_more_if_unstarted(
        run_once, lambda ran: never_started(*ran, _prints_on_every_exit(exe)), name)
    return code, output


def launch_line(line, wait=False, timeout=60.0):
    """Starts a program with exactly the command line ``line`` (every quote and blank as given) through
    our launcher, launch.exe; returns its values: "pid", and with ``wait`` "exit", the program's whole
    exit code as the system keeps it, which Wine cuts to 8 bits on its way to Linux. Judged by what the
    launcher printed, not by its own exit code."""
    path = os.path.join(work_dir("line"), "line.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(line)
    words = ["--wait"] if wait else []
    _, output = run_to_end(program("launch.exe"), *words, wine_path(path), timeout=timeout)
    values = dict(parse_lines(output))
    if values.get("ok") != "1" or (wait and "exit" not in values):
        raise AssertionError("launch of %s failed: %s" % (line, output))
    return values


def _output_base():
    base = os.path.join(env()["env_dir"], "output")
    os.makedirs(base, exist_ok=True)
    return base


def parse_lines(text):
    """Reads the key=value lines of our helper programs into a list of (key, value) pairs."""
    pairs = []
    for line in text.split("\n"):
        if not line:
            continue
        key, sep, value = line.partition("=")
        if not sep:
            raise WineTestError("unexpected output line: %r" % line)
        pairs.append((key, _unescape(value)))
    return pairs


def _unescape(value):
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


# ---- the probe ------------------------------------------------------------------------------------

class ProbeError(AssertionError):
    pass


def probe_many(commands, check=True):
    """Runs several probe commands in one start of the probe (each a list of words); returns one
    dict per command. With ``check`` a command that failed raises ProbeError."""
    words = []
    for command in commands:
        if words:
            words.append("--and")
        words.extend(str(w) for w in command)
    code, output = run_to_end(program("probe.exe"), *words)
    if code == 2:
        raise WineTestError("probe refused the command line %r" % (words,))
    results = []
    for key, value in parse_lines(output):
        if key == "command":
            results.append({"command": value})
        elif not results:
            raise WineTestError("probe output does not start with a command: %r" % output)
        else:
            results[-1][key] = value
    for result in results:
        result["ok"] = result.get("ok") == "1"
    if len(results) != len(commands):
        raise WineTestError("probe answered %d of %d commands (exit code %d): %r"
                            % (len(results), len(commands), code, output))
    if check:
        for command, result in zip(commands, results):
            if not result["ok"]:
                raise ProbeError("probe %s: %s" % (" ".join(str(w) for w in command), result.get("error")))
    return results


def probe(*args, check=True):
    """Runs one probe command (see probe.cpp for the commands) and returns its values as a dict:
    "ok" is a bool, everything else the text the probe printed."""
    return probe_many([list(args)], check=check)[0]


def file_attributes(*windows_paths):
    """GetFileAttributesA of each path, through the probe: a dict path -> int, None where it failed."""
    if not windows_paths:
        return {}
    results = probe_many([["attr", p] for p in windows_paths], check=False)
    return {p: (int(r["attr"], 16) if r["ok"] else None) for p, r in zip(windows_paths, results)}


def total_physical_memory():
    return int(probe("memory")["total_phys"])


def kill_all_programs():
    """Ends every Windows program still running in the prefix (the Wine system processes and the
    server stay), then reaps the ones this module started."""
    errors = []
    try:
        probe("kill-all")
    except (AssertionError, WineTestError) as e:
        errors.append(str(e))
    for started in _started:
        try:
            started.kill()
        except Exception as e:  # keep reaping the others
            errors.append("%s: %s" % (started.args[0], e))
    del _started[:]
    if errors:
        raise WineTestError("could not end every program: " + "; ".join(errors))


# ---- the display ----------------------------------------------------------------------------------

def xdo(*args, timeout=20.0):
    """Runs xdotool on our display and returns its standard output (stripped)."""
    environment = dict(os.environ, DISPLAY=env()["display"])
    done = subprocess.run(["xdotool"] + [str(a) for a in args], env=environment, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=timeout)
    if done.returncode != 0:
        raise AssertionError("xdotool %s failed (%d): %s"
                             % (" ".join(str(a) for a in args), done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout.decode("utf-8", errors="replace").strip()


def screenshot(path):
    """Saves the whole virtual screen as an 8-bit RGB PNG at ``path``."""
    done = subprocess.run(["import", "-display", env()["display"], "-window", "root", "PNG24:" + path],
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    if done.returncode != 0 or not os.path.exists(path):
        raise WineTestError("screenshot failed: %s" % done.stderr.decode(errors="replace"))
    return path


_png_cache = {}


def pixel(png, x, y):
    """The (r, g, b) colour of one pixel of a PNG file (8-bit RGB or RGBA, not interlaced)."""
    width, height, rows, channels = _decode_png(png)
    if not (0 <= x < width and 0 <= y < height):
        raise AssertionError("pixel (%d, %d) lies outside the %dx%d image %s" % (x, y, width, height, png))
    offset = x * channels
    row = rows[y]
    return tuple(row[offset:offset + 3])


def _decode_png(path):
    stamp = os.stat(path).st_mtime_ns
    cached = _png_cache.get(path)
    if cached and cached[0] == stamp:
        return cached[1]
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise WineTestError("%s is not a PNG file" % path)
    pos = 8
    header = None
    compressed = []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise WineTestError("%s: only 8-bit RGB/RGBA, non-interlaced PNG is read (depth %d, colour type %d)"
                            % (path, depth, colour))
    raw = zlib.decompress(b"".join(compressed))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        previous = line
    decoded = (width, height, rows, channels)
    _png_cache[path] = (stamp, decoded)
    return decoded


# ---- the registry ---------------------------------------------------------------------------------

def _reg(*args):
    code, output = run_to_end("reg", *args)
    return code, output


def reg_query(key, name=None):
    """The values of a registry key as a dict name -> (type, data); with ``name``, just that value's
    (type, data). None when the key (or the value) does not exist. The unnamed value is "(Default)"
    in the dict; ``name`` "" asks for it alone."""
    if name == "":
        args = ["query", key, "/ve"]
        name = "(Default)"
    else:
        args = ["query", key] + (["/v", name] if name is not None else [])
    code, output = _reg(*args)
    if code != 0:
        return None
    values = {}
    for line in output.replace("\r", "").split("\n"):
        if not line.startswith("    "):
            continue
        parts = line[4:].split("    ", 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
    if name is not None:
        return values.get(name)
    return values


def reg_add(key, name=None, data=None, kind="REG_SZ"):
    """Creates the key and, with ``name``, sets that value (``name`` "" is the unnamed value)."""
    args = ["add", key]
    if name is not None:
        args += ["/ve"] if name == "" else ["/v", name]
        args += ["/t", kind]
        if data is not None:
            args += ["/d", str(data)]
    args.append("/f")
    code, output = _reg(*args)
    if code != 0:
        raise WineTestError("reg add %s failed (%d): %s" % (key, code, output))


def reg_delete(key, name=None):
    """Deletes a value, or the whole key when ``name`` is None. A missing key is not an error."""
    args = ["delete", key] + (["/v", name] if name is not None else []) + ["/f"]
    code, output = _reg(*args)
    if code != 0 and "Unable to find" not in output:
        raise WineTestError("reg delete %s failed (%d): %s" % (key, code, output))


# ---- the test runner ------------------------------------------------------------------------------

# The exit code of a test that did not run; harness.cmake gives it to CTest as SKIP_RETURN_CODE.
SKIPPED = 77


def why_32bit_cannot_run():
    """None where Wine can run 32-bit programs, else the reason in one line.

    Asked of the machine, not of a 32-bit program: under wine64 alone such a program does nothing
    and still exits 0, so only the kernel (scripts/runs-32bit) and the 32-bit Wine loader beside the
    64-bit one can tell. Where both are there, the tests run, and a 32-bit program that does not
    work fails them."""
    check = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts", "runs-32bit")
    if not os.access(check, os.X_OK):
        raise WineTestError("%s is missing" % check)
    done = subprocess.run([check], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if done.returncode != 0:
        return done.stdout.decode(errors="replace").strip() or "this machine cannot run 32-bit code"
    loader = os.path.join(os.path.dirname(os.path.realpath(_wine_loader())), "wine")
    if not os.access(loader, os.X_OK):
        return "wine32 is not installed (no 32-bit Wine loader at %s); scripts/setup installs it" % loader
    return None


def check_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %r\n  observed %r" % (what, expected, actual))


def case(name, function, *args):
    """A case for run_cases made from a shared function and one row of a table of cases."""
    def run_row():
        function(*args)
    run_row.__name__ = name
    return run_row


def run_cases(*cases):
    """Runs each case (a plain function) in turn, printing its name and outcome, ending every
    Windows program after each one whatever happened. Exits with 0 when all passed, else 1; a run
    against the 32-bit build where 32-bit programs cannot run exits with SKIPPED instead."""
    reason = why_32bit_cannot_run() if os.environ.get("TARVIK_WINE_BITS") == "32" else None
    if reason:
        print("SKIPPED (32-bit build): %s" % reason, flush=True)
        sys.exit(SKIPPED)
    if os.environ.get("TARVIK_WIN64_DIR"):
        print("programs of %s" % win64_dir(), flush=True)
    failed = []
    for case in cases:
        name = case.__name__
        print("[ RUN      ] %s" % name, flush=True)
        started = time.monotonic()
        try:
            case()
            outcome = None
        except AssertionError as e:
            outcome = "failed: %s" % e
        except WineTestError as e:
            outcome = "could not run: %s" % e
        except Exception:
            outcome = "error:\n%s" % traceback.format_exc()
        try:
            kill_all_programs()
        except Exception as e:
            outcome = outcome or "cleanup failed: %s" % e
        seconds = time.monotonic() - started
        if outcome is None:
            print("[       OK ] %s (%.1f s)" % (name, seconds), flush=True)
        else:
            print("[  FAILED  ] %s (%.1f s) %s" % (name, seconds, outcome), flush=True)
            failed.append(name)
    print("%d of %d cases passed" % (len(cases) - len(failed), len(cases)), flush=True)
    sys.exit(1 if failed else 0)


# ---- setup and cleanup of the environment ---------------------------------------------------------

def _log(message):
    print("[wine-env] %s" % message, flush=True)


def _display_taken(number):
    return (os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number))


def _process_is(pid, *words):
    """True when ``pid`` runs and its command line contains every word (guards against a reused pid)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            command = f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return False
    return all(w in command for w in words)


def _start_xvfb(env_dir):
    log = open(os.path.join(env_dir, "xvfb.log"), "wb")
    try:
        for number in range(FIRST_DISPLAY, LAST_DISPLAY + 1):
            if _display_taken(number):
                continue
            xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                    stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
            socket = "/tmp/.X11-unix/X%d" % number
            try:
                wait_for("Xvfb :%d" % number, lambda: os.path.exists(socket) or xvfb.poll() is not None, 10)
            except AssertionError:
                xvfb.kill()
                xvfb.wait()
                raise
            if xvfb.poll() is None:
                return number, xvfb.pid
            # Another server took the number between our check and its start: try the next one.
        raise WineTestError("no free display number between %d and %d" % (FIRST_DISPLAY, LAST_DISPLAY))
    finally:
        log.close()


def _run_quiet(command, environment, log_path, timeout):
    """Runs a command with its output in a log file (never a pipe a Wine helper could keep open)."""
    with open(log_path, "ab") as log:
        done = subprocess.run(command, env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                              timeout=timeout)
    return done.returncode


def _run_quiet_printing(command, environment, log_path, timeout):
    """_run_quiet for a program that writes a line on every way out (reg.exe, our probe): one that
    Wine never started runs once more (see never_started)."""
    def run_once():
        before = os.path.getsize(log_path) if os.path.exists(log_path) else 0
        code = _run_quiet(command, environment, log_path, timeout)
        with open(log_path, "rb") as log:
            log.seek(before)
            return code, log.read().decode("utf-8", errors="replace")

    code, _ = once_more_if_unstarted(run_once, lambda ran: never_started(*ran, "", True),
                                     os.path.basename(command[1]))
    return code


def setup(env_dir):
    started = time.monotonic()
    env_dir = os.path.abspath(env_dir)
    state_path = os.path.join(env_dir, STATE_FILE_NAME)
    if os.path.exists(state_path):
        _log("ending the environment a previous run left behind")
        cleanup(env_dir)
    remove_tree(env_dir)
    os.makedirs(env_dir)
    state = {
        "env_dir": env_dir,
        "prefix": os.path.join(env_dir, "prefix"),
        "wine": _wine_loader(),
        "wineserver": _wineserver(),
        "display": None,
        "xvfb_pid": None,
    }
    # Written first, so that cleanup finds whatever gets started even if setup fails halfway.
    _write_state(state_path, state)
    os.makedirs(state["prefix"])
    log_path = os.path.join(env_dir, "setup.log")
    _log("wine loader %s" % state["wine"])

    # Before the prefix is made, so that making it also builds the font cache, which the first
    # window would otherwise wait for.
    install_wine_fonts(state["prefix"])

    # The display comes first: the desktop process that wineboot starts keeps the display it was
    # given, and without one every later window fails to be made ("no driver could be loaded").
    number, pid = _start_xvfb(env_dir)
    state["display"] = ":%d" % number
    state["xvfb_pid"] = pid
    _write_state(state_path, state)

    quiet = wine_environment(state)
    code = _run_quiet([state["wineserver"], "-p"], quiet, log_path, 30)
    if code != 0:
        raise WineTestError("wineserver -p failed (%d), see %s" % (code, log_path))
    code = _run_quiet([state["wine"], "wineboot", "-i"], quiet, log_path, 240)
    if code != 0:
        raise WineTestError("wineboot -i failed (%d), see %s" % (code, log_path))
    if not os.path.isdir(os.path.join(state["prefix"], "drive_c", "Program Files (x86)")):
        raise WineTestError("%s did not make a 64-bit prefix" % state["wine"])
    booted = time.monotonic()
    _log("prefix ready in %.1f s" % (booted - started))


    # Without a window manager, Wine waits for one on every managed window it closes.
    code = _run_quiet_printing([state["wine"], "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                                "/t", "REG_SZ", "/d", "N", "/f"], quiet, log_path, 60)
    if code != 0:
        raise WineTestError("could not set X11 Driver Managed=N (%d), see %s" % (code, log_path))

    # The first window call of a prefix starts the desktop process and loads the fonts (several
    # seconds); paying for it here keeps the first test's timings honest.
    warm_up = os.path.join(os.environ.get("TARVIK_WINE_PROGRAMS", ""), "probe.exe")
    if os.path.isfile(warm_up):
        code = _run_quiet_printing([state["wine"], warm_up, "list"], wine_environment(state), log_path, 120)
        if code != 0:
            raise WineTestError("the probe does not run in the new prefix (%d), see %s" % (code, log_path))
    _log("Xvfb %s (pid %d); environment ready in %.1f s" % (state["display"], pid, time.monotonic() - started))


WINE_FONTS = "/usr/share/wine/fonts"


def _wine_skips(ttf_path):
    """True for the bitmap-only TrueType fonts that Wine ships and skips when it finds them
    ("Skipping Wine bitmap-only TrueType font"): those carry a bitmap scaling table (EBSC)."""
    with open(ttf_path, "rb") as f:
        header = f.read(12)
        if len(header) < 12:
            return True
        count = struct.unpack(">H", header[4:6])[0]
        records = f.read(16 * count)
    return any(records[16 * n:16 * n + 4] == b"EBSC" for n in range(len(records) // 16))


def install_wine_fonts(prefix):
    """Puts the fonts of fonts-wine that Wine uses into the prefix's Fonts folder; returns their names.

    Wine's font list sends "MS Sans Serif" to C:\\windows\\Fonts\\sserife.fon and its kin, which
    wineboot leaves out, and Wine does not look for Marlett in its own folder: without these copies
    both fall back to DejaVu Sans and captions are cut off. The bitmap-only .ttf files (among them
    ms_sans_serif.ttf) stay behind, as Wine would skip them."""
    names = sorted(os.listdir(WINE_FONTS)) if os.path.isdir(WINE_FONTS) else []
    if "sserife.fon" not in names or "marlett.ttf" not in names:
        raise WineTestError("Wine's fonts are missing from %s: install fonts-wine (scripts/setup does)" % WINE_FONTS)
    wanted = [n for n in names if n.endswith(".fon") or
              (n.endswith(".ttf") and not _wine_skips(os.path.join(WINE_FONTS, n)))]
    fonts_dir = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts_dir, exist_ok=True)
    for name in wanted:
        # With their times kept, a copy made again leaves Wine's font cache of the prefix valid.
        shutil.copy2(os.path.join(WINE_FONTS, name), fonts_dir)
    return wanted


def _write_state(path, state):
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(state, f, indent=2)
    os.replace(temporary, path)


def cleanup(env_dir):
    env_dir = os.path.abspath(env_dir)
    state_path = os.path.join(env_dir, STATE_FILE_NAME)
    if not os.path.exists(state_path):
        _log("nothing to clean up in %s" % env_dir)
        return
    with open(state_path, encoding="utf-8") as f:
        state = json.load(f)
    problems = []
    if os.path.isdir(state["prefix"]):
        code = _run_quiet([state["wineserver"], "-k"], wine_environment(state, display=False),
                          os.path.join(env_dir, "cleanup.log"), 60)
        # -k answers 1 when no server was running: nothing left to end then.
        if code not in (0, 1):
            problems.append("wineserver -k answered %d" % code)
    pid = state.get("xvfb_pid")
    if pid and _process_is(pid, "Xvfb", state["display"]):
        os.kill(pid, signal.SIGTERM)
        try:
            wait_for("Xvfb to end", lambda: not _process_is(pid, "Xvfb"), 10)
        except AssertionError:
            os.kill(pid, signal.SIGKILL)
    os.remove(state_path)
    if problems:
        raise WineTestError("; ".join(problems))
    _log("Wine environment ended")


def _main(argv):
    if argv[1:] == ["32bit-summary"]:
        # For scripts/test, ahead of the CTest run: CTest lists skipped tests but not why they were skipped.
        reason = why_32bit_cannot_run()
        print("32-bit program tests (wine_*_win32): %s" % ("run" if reason is None else "skipped: " + reason))
        return 0
    verbs = {"setup": setup, "cleanup": cleanup, "fonts": install_wine_fonts}
    if len(argv) != 3 or argv[1] not in verbs:
        print("usage: tarvik_wine.py setup|cleanup ENV_DIR, tarvik_wine.py fonts WINEPREFIX, or "
              "tarvik_wine.py 32bit-summary", file=sys.stderr)
        return 2
    try:
        verbs[argv[1]](argv[2])
    except (WineTestError, AssertionError, OSError, subprocess.SubprocessError) as e:
        print("[wine-env] FAILED: %s" % e, file=sys.stderr, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(_main(sys.argv))
