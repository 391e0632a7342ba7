"""Times TarvikAttributes under Wine against the least a tool must do and against Wine's attrib.exe.

Run through scripts/bench, which builds what is missing and passes the folders on:

    bench.py WIN64_DIR WIN32_DIR YARDSTICK_DIR

WIN64_DIR holds TarvikAttributes.exe and testbin/probe.exe (x86_64), WIN32_DIR the shipped 32-bit
TarvikAttributes.exe (only its stripped size is measured), YARDSTICK_DIR least_tool.exe and
minimal_window.exe. BENCH_RUNS (default 3) sets how often each timing is taken, BENCH_ENTRIES (default
20000) the size of the tree. Everything happens in one Wine prefix on one Xvfb display, made for this
run in a temporary folder and removed afterwards.

Only the standard library is used.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "wine"))
import tarvik_wine as tw  # noqa: E402

MAIN = "TarvikAttributes"
MINIMAL = "Tarvik minimal window"
ID_RUN, ID_FOLDER, ID_STATUS = 103, 112, 140
DONE = "  Attributes operation is done."
HIDDEN = 0x2
ATTRIB = r"C:\windows\system32\attrib.exe"
# How often the probe reads the status line while it waits (its kPollIntervalMs), and how often this
# script asks the X server whether a window is mapped.
PROBE_POLL_MS = 20
VISIBLE_POLL_S = 0.005
# No single timed step may take longer than this; a hung one is ended and the benchmark fails.
STEP_LIMIT_S = 900


class BenchError(Exception):
    pass


def log(message):
    print("[bench] %s" % message, flush=True)


# ---- the tree -------------------------------------------------------------------------------------

def make_tree(top, entries):
    """About a tenth folders in three levels below `top`, the rest files spread over all folders.
    Returns (folders, files), `top` not counted."""
    folder_count = max(3, entries // 10)
    level1 = max(1, round(folder_count ** (1 / 3)))
    level2 = level1 * level1
    level3 = folder_count - level1 - level2
    os.mkdir(top)
    folders = []
    for a in range(level1):
        folders.append(os.path.join(top, "d%02d" % a))
    for b in range(level2):
        folders.append(os.path.join(folders[b % level1], "e%03d" % b))
    for c in range(level3):
        folders.append(os.path.join(folders[level1 + c % level2], "g%04d" % c))
    for folder in folders:
        os.mkdir(folder)
    places = [top] + folders
    files = []
    for i in range(entries - len(folders)):
        path = os.path.join(places[i % len(places)], "f%05d.txt" % i)
        with open(path, "wb") as f:
            f.write(b"x")
        files.append(path)
    return folders, files


def restore(folders, files):
    """Makes every file Hidden again and every folder plain, so each timed run does the same work."""
    for path in files:
        os.setxattr(path, "user.DOSATTRIB", b"0x2")
    for path in folders:
        try:
            os.removexattr(path, "user.DOSATTRIB")
        except OSError:
            pass  # a folder without the attribute is what we want


def hidden_left(files):
    count = 0
    for path in files:
        try:
            if int(os.getxattr(path, "user.DOSATTRIB").decode().strip("\0"), 16) & HIDDEN:
                count += 1
        except OSError:
            pass  # no attribute: not hidden
    return count


def check_all_changed(files, what):
    left = hidden_left(files)
    if left:
        raise BenchError("%s left %d of %d files hidden: the run did not do the whole work" % (what, left, len(files)))


# ---- processes ------------------------------------------------------------------------------------

def wait_exact(started, what):
    """Waits for a started program without polling (Popen.wait with a timeout sleeps in steps of up
    to 50 ms); a watchdog ends it after STEP_LIMIT_S."""
    watchdog = threading.Timer(STEP_LIMIT_S, started.process.kill)
    watchdog.start()
    try:
        code = started.process.wait()
    finally:
        watchdog.cancel()
    finished = time.monotonic()
    started.wait(10)
    if code < 0:
        raise BenchError("%s was ended after %d s" % (what, STEP_LIMIT_S))
    return code, finished


def timed_process(what, exe, *args):
    """Runs a Windows program to its end: (seconds from start to exit, exit code, output)."""
    begun = time.monotonic()
    started = tw.run(exe, *args)
    code, finished = wait_exact(started, what)
    return finished - begun, code, started.output()


def vm_hwm_kib(pid):
    """The peak resident set of a Linux process (VmHWM): under Wine, the Windows program's process."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise BenchError("no VmHWM for pid %d" % pid)


def windows_process_pid(started, exe_name):
    """Wine runs the Windows program in the process that `wine` started (it becomes the preloader)."""
    with open("/proc/%d/cmdline" % started.pid, "rb") as f:
        command = f.read().decode(errors="replace")
    if exe_name.lower() not in command.lower():
        raise BenchError("pid %d does not run %s: %r" % (started.pid, exe_name, command))
    return started.pid


def x_visible(caption):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % caption],
                          env=dict(os.environ, DISPLAY=tw.env()["display"]), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=20)
    return done.returncode == 0 and done.stdout.strip() != b""


def start_until_visible(exe, caption, *args):
    """Starts a window program and waits until the X server shows its window mapped.
    Returns (seconds from start, Program)."""
    begun = time.monotonic()
    started = tw.run(exe, *args)
    deadline = begun + 60
    while not x_visible(caption):
        if not started.running():
            raise BenchError("%s ended before showing a window" % os.path.basename(exe))
        if time.monotonic() > deadline:
            raise BenchError("%s showed no window within 60 s" % os.path.basename(exe))
        time.sleep(VISIBLE_POLL_S)
    return time.monotonic() - begun, started


# ---- the three timings ----------------------------------------------------------------------------

def time_program_run(top, folders, files):
    """Starts TarvikAttributes on the tree, clicks Run and waits for the completion text.
    Returns (seconds, peak resident KiB after the run)."""
    restore(folders, files)
    started = tw.run(tw.main_program(), tw.wine_path(top))
    field = tw.probe("control", MAIN, ID_FOLDER, 20000)
    if field["text"] != tw.wine_path(top):
        raise BenchError("the path field reads %r" % field["text"])
    status = tw.probe("control", MAIN, ID_STATUS)
    if status["text"] == DONE:
        raise BenchError("the status line reads the completion text before Run")
    left, top_y, right, bottom = [int(v) for v in tw.probe("control", MAIN, ID_RUN)["rect"].split(",")]
    # The waiting probe starts before the click, so its own start-up is not timed.
    waiter = tw.run(tw.program("probe.exe"), "wait-text", MAIN, ID_STATUS, DONE, STEP_LIMIT_S * 1000)
    time.sleep(1.0)
    clicked = time.monotonic()
    tw.xdo("mousemove", (left + right) // 2, (top_y + bottom) // 2, "click", "1")
    code, finished = wait_exact(waiter, "the probe waiting for the completion text")
    if code != 0:
        raise BenchError("the status line did not read the completion text: %s" % waiter.output())
    peak = vm_hwm_kib(windows_process_pid(started, "TarvikAttributes.exe"))
    tw.kill_all_programs()
    check_all_changed(files, "TarvikAttributes' Run")
    return finished - clicked, peak


def time_least_tool(exe, top, folders, files):
    restore(folders, files)
    seconds, code, output = timed_process("least_tool", exe, tw.wine_path(top))
    values = dict(tw.parse_lines(output))
    expected = str(len(folders) + len(files) + 1)
    if code != 0 or values.get("entries") != expected or values.get("failed") != "0":
        raise BenchError("least_tool answered %d: %r (expected %s entries, none failed)" % (code, output, expected))
    check_all_changed(files, "least_tool")
    return seconds


def time_attrib(top, folders, files):
    restore(folders, files)
    seconds, code, output = timed_process("attrib.exe", ATTRIB, "-h", "/S", "/D", tw.wine_path(top) + "\\*")
    if code != 0:
        raise BenchError("attrib.exe answered %d: %r" % (code, output))
    check_all_changed(files, "attrib.exe")
    return seconds


def time_engine_alone(exe, top, folders, files):
    """The program's own engine without a window (the test helper engine_runner), to split the
    program's time into the engine's and the window's."""
    restore(folders, files)
    seconds, code, output = timed_process("engine_runner", exe, tw.wine_path(top), "00001000", "0")
    if code != 0:
        raise BenchError("engine_runner answered %d" % code)
    check_all_changed(files, "engine_runner")
    return seconds


def time_start_up(exe, caption, *args):
    """Seconds from process start to the mapped window, and the peak resident KiB then."""
    seconds, started = start_until_visible(exe, caption, *args)
    time.sleep(0.5)  # let the first paint finish before the memory is read
    peak = vm_hwm_kib(windows_process_pid(started, os.path.basename(exe)))
    tw.kill_all_programs()
    return seconds, peak


# ---- the report -----------------------------------------------------------------------------------

def stripped_size(win32_exe, scratch):
    stripped = os.path.join(scratch, "TarvikAttributes-stripped.exe")
    subprocess.run(["i686-w64-mingw32-strip", "-o", stripped, win32_exe], check=True)
    return os.path.getsize(win32_exe), os.path.getsize(stripped)


def seconds_text(values):
    return " ".join("%.2f" % v for v in values)


def median(values):
    return statistics.median(values)


def report(entries, runs, timings, start_up, memory, sizes):
    program, least, attrib, engine = (timings[k] for k in ("program", "least", "attrib", "engine"))
    line = "-" * 96
    print()
    print(line)
    folders, files = entries
    print("TarvikAttributes under Wine: a tree of %d entries (%d folders, %d hidden files) below the top folder; "
          "%d runs each" % (folders + files, folders, files, runs))
    print(line)
    print("%-58s %9s   %s" % ("timing", "median", "each run (s)"))
    rows = [
        ("(1) TarvikAttributes Run: click to completion text", program),
        ("(2) least_tool (list + SetFileAttributesA), whole process", least),
        ("(3) attrib.exe -h /S /D, whole process", attrib),
    ]
    if engine:
        rows.append(("    the program's engine without a window (engine_runner)", engine))
    for name, values in rows:
        print("%-58s %8.2fs   %s" % (name, median(values), seconds_text(values)))
    ratio12 = median(program) / median(least)
    ratio13 = median(program) / median(attrib)
    print("%-58s %9.2f   %s" % ("ratio (1)/(2)", ratio12, "target at most 2.0: " + ("met" if ratio12 <= 2.0 else "NOT met")))
    print("%-58s %9.2f" % ("ratio (1)/(3)", ratio13))
    if engine:
        print("%-58s %8.2fs" % ("    time of (1) outside the engine (window, status line)", median(program) - median(engine)))
    print(line)
    print("%-58s %9s   %s" % ("start-up: process start to mapped window", "median", "each run (s)"))
    for name, values in start_up:
        print("%-58s %8.3fs   %s" % (name, median(values), " ".join("%.3f" % v for v in values)))
    print(line)
    print("%-58s %9s" % ("peak resident memory of the process (VmHWM)", "MiB"))
    for name, kib in memory:
        print("%-58s %9.1f" % (name, kib / 1024))
    print(line)
    built, stripped = sizes
    print("%-58s %9d bytes (%.1f KiB; %d before stripping)" % ("32-bit TarvikAttributes.exe, stripped", stripped,
                                                                  stripped / 1024, built))
    print(line)
    print("Timing (1) starts just before xdotool clicks Run and ends when a probe that polls the status line every "
          "%d ms\n(WM_GETTEXT) exits having read the completion text; nothing is subtracted. (2) and (3) run from "
          "process start\nto exit, Wine's process start-up included. Start-up is polled with xdotool every %.0f ms "
          "plus its run time." % (PROBE_POLL_MS, VISIBLE_POLL_S * 1000))


def main(argv):
    if len(argv) != 4:
        print("usage: bench.py WIN64_DIR WIN32_DIR YARDSTICK_DIR", file=sys.stderr)
        return 2
    win64, win32, yardsticks = (os.path.abspath(a) for a in argv[1:])
    runs = int(os.environ.get("BENCH_RUNS", "3"))
    entries = int(os.environ.get("BENCH_ENTRIES", "20000"))
    least_exe = os.path.join(yardsticks, "least_tool.exe")
    minimal_exe = os.path.join(yardsticks, "minimal_window.exe")
    win32_exe = os.path.join(win32, "TarvikAttributes.exe")
    for path in (least_exe, minimal_exe, win32_exe, os.path.join(win64, "TarvikAttributes.exe"),
                 os.path.join(win64, "testbin", "probe.exe")):
        if not os.path.isfile(path):
            print("bench: %s is missing" % path, file=sys.stderr)
            return 1

    os.environ["TARVIK_WIN64_DIR"] = win64
    os.environ["TARVIK_WINE_PROGRAMS"] = os.path.join(win64, "testbin")
    scratch = tempfile.mkdtemp(prefix="tarvik-bench-")
    env_dir = os.path.join(scratch, "wine")
    os.environ["TARVIK_WINE_STATE"] = os.path.join(env_dir, tw.STATE_FILE_NAME)
    try:
        log("setting up a Wine prefix and Xvfb in %s" % env_dir)
        tw.setup(env_dir)
        top = os.path.join(scratch, "tree")
        log("making a tree of %d entries in %s" % (entries, top))
        folders, files = make_tree(top, entries)
        engine_exe = os.path.join(win64, "testbin", "engine_runner.exe")
        timings = {"program": [], "least": [], "attrib": [], "engine": []}
        # The rounds interleave the programs, so a slow phase of the machine hits all of them alike.
        for round_number in range(1, runs + 1):
            seconds, program_peak = time_program_run(top, folders, files)
            timings["program"].append(seconds)
            timings["least"].append(time_least_tool(least_exe, top, folders, files))
            timings["attrib"].append(time_attrib(top, folders, files))
            if os.path.isfile(engine_exe):
                timings["engine"].append(time_engine_alone(engine_exe, top, folders, files))
            log("round %d of %d: %s" % (round_number, runs, ", ".join(
                "%s %.2f s" % (k, v[-1]) for k, v in timings.items() if v)))

        main_start, minimal_start = [], []
        main_peak = minimal_peak = 0
        for _ in range(runs):
            seconds, main_peak = time_start_up(tw.main_program(), MAIN)
            main_start.append(seconds)
            seconds, minimal_peak = time_start_up(minimal_exe, MINIMAL, MINIMAL)
            minimal_start.append(seconds)
        report((len(folders), len(files)), runs, timings,
               [("TarvikAttributes.exe", main_start), ("minimal_window.exe", minimal_start)],
               [("TarvikAttributes.exe, idle after start-up", main_peak),
                ("TarvikAttributes.exe, after a Run over the tree", program_peak),
                ("minimal_window.exe, idle after start-up", minimal_peak)],
               stripped_size(win32_exe, scratch))
        return 0
    except (BenchError, AssertionError, tw.WineTestError, OSError, subprocess.SubprocessError) as e:
        print("bench: FAILED: %s" % e, file=sys.stderr, flush=True)
        return 1
    finally:
        try:
            if os.path.exists(os.environ["TARVIK_WINE_STATE"]):
                tw.kill_all_programs()
        except Exception as e:  # the environment is ended below all the same
            print("bench: %s" % e, file=sys.stderr)
        tw.cleanup(env_dir)
        tw.remove_tree(scratch)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
