"""Where things are: this run's Wine environment (prefix, display, loader), the programs under test,
and the folders a test may write in."""

import atexit
import json
import os
import shutil
import subprocess
import tempfile

from .errors import WineTestError

STATE_FILE_NAME = "state.json"


def wine_loader():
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


def wineserver():
    for candidate in (shutil.which("wineserver"), "/usr/lib/wine/wineserver64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise WineTestError("wineserver is not installed")


RUNS_32BIT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, os.pardir, "scripts",
                          "runs-32bit")


def why_32bit_cannot_run():
    """None where Wine can run 32-bit programs, else the reason in one line.

    Asked of the machine, not of a 32-bit program: under wine64 alone such a program does nothing
    and still exits 0, so only the kernel (scripts/runs-32bit, which also honours TARVIK_NO_32BIT=1)
    and the 32-bit Wine loader beside the 64-bit one can tell."""
    if not os.access(RUNS_32BIT, os.X_OK):
        raise WineTestError("%s is missing" % RUNS_32BIT)
    done = subprocess.run([RUNS_32BIT], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if done.returncode != 0:
        return done.stdout.decode(errors="replace").strip() or "this machine cannot run 32-bit code"
    loader = os.path.join(os.path.dirname(os.path.realpath(wine_loader())), "wine")
    if not os.access(loader, os.X_OK):
        return "wine32 is not installed (no 32-bit Wine loader at %s); scripts/setup installs it" % loader
    return None



_state = None


def env():
    """The state of this run's Wine environment: prefix, display, xvfb_pid, env_dir, wine, wineserver."""
    global _state
    path = os.environ.get("TARVIK_WINE_STATE")
    if _state is None or _state.get("_path") != path:
        if not path:
            raise WineTestError("TARVIK_WINE_STATE is not set: run the test through CTest (harness.cmake)")
        if not os.path.exists(path):
            raise WineTestError("no Wine environment at %s: the wine_env_setup test did not run or failed" % path)
        with open(path, encoding="utf-8") as f:
            _state = json.load(f)
        _state["_path"] = path
    return _state


def use_own_environment(name):
    """Points this process at a Wine environment of its own, `name` beside the shared one, for a test that
    judges "nothing left" against a profile no other test has touched. Returns its folder, for setup()."""
    shared_state = os.environ.get("TARVIK_WINE_STATE")
    if not shared_state:
        raise WineTestError("TARVIK_WINE_STATE is not set: run the test through CTest")
    env_dir = os.path.join(os.path.dirname(shared_state), name)
    os.environ["TARVIK_WINE_STATE"] = os.path.join(env_dir, STATE_FILE_NAME)
    return env_dir


def write_state(path, state):
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump({k: v for k, v in state.items() if not k.startswith("_")}, f, indent=2)
    os.replace(temporary, path)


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


_why_not_32bit = []


def _cached_why_32bit_cannot_run():
    if not _why_not_32bit:
        _why_not_32bit.append(why_32bit_cannot_run())
    return _why_not_32bit[0]


def choose_build():
    """For a test registered to run once (TARVIK_WINE_BITS=auto): the shipped 32-bit build where this
    machine runs 32-bit code, else the x86_64 one built from the same sources. Sets TARVIK_WIN64_DIR,
    TARVIK_WINE_PROGRAMS and TARVIK_WINE_BITS accordingly; returns the bits chosen."""
    if os.environ.get("TARVIK_WINE_BITS") != "auto":
        return os.environ.get("TARVIK_WINE_BITS")
    bits = "64" if _cached_why_32bit_cannot_run() else "32"
    chosen = os.environ["TARVIK_WINE_BUILD_" + bits]
    os.environ.update(TARVIK_WINE_BITS=bits, TARVIK_WIN64_DIR=chosen,
                      TARVIK_WINE_PROGRAMS=os.path.join(chosen, "testbin"))
    return bits


def build_dir():
    """The Windows build whose programs this test runs (build/win32 or build/win64)."""
    choose_build()
    path = os.environ.get("TARVIK_WIN64_DIR")
    if not path:
        raise WineTestError("TARVIK_WIN64_DIR is not set")
    return path


def programs_dir():
    choose_build()
    return os.environ.get("TARVIK_WINE_PROGRAMS") or os.path.join(build_dir(), "testbin")


def program(name):
    """Full Linux path of one of our Windows programs: the main program or a test helper."""
    for folder in (programs_dir(), build_dir()):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            return path
    raise WineTestError("%s not found in %s or %s: build that configuration there first"
                        % (name, programs_dir(), build_dir()))


def main_program():
    return program("TarvikAttributes.exe")


def probe_program():
    """The probe is always the x86_64 one: it reads the windows of 32-bit programs as well, and it
    runs on every machine."""
    path = os.environ.get("TARVIK_WINE_PROBE") or os.path.join(programs_dir(), "probe.exe")
    if not os.path.isfile(path):
        raise WineTestError("%s not found: build the x86_64 configuration first" % path)
    return path


def wine_path(linux_path):
    """The Windows path under which Wine shows a Linux path (drive Z: is the Linux root)."""
    absolute = os.path.abspath(linux_path)
    return "Z:" + absolute.replace("/", "\\")


def work_dir(prefix="case"):
    """A new empty folder for one test's files, inside the environment folder."""
    base = os.path.join(env()["env_dir"], "work")
    os.makedirs(base, exist_ok=True)
    return tempfile.mkdtemp(prefix=prefix + "-", dir=base)


def typing_dir(prefix="typed"):
    """A new empty folder for files whose path a test types into a window: under /tmp, not in the environment
    folder, whose path holds the build's and so may hold letters beyond ASCII: such a letter typed by xdotool
    reaches Wine 8 on Xvfb (no input method) as nothing or as U+FFFD, in any program. Removed when the test
    ends."""
    folder = tempfile.mkdtemp(prefix="tarvik-%s-" % prefix, dir="/tmp")
    atexit.register(remove_tree, folder)
    return folder


def output_dir():
    base = os.path.join(env()["env_dir"], "output")
    os.makedirs(base, exist_ok=True)
    return tempfile.mkdtemp(prefix="out-", dir=base)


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
