"""Times TarvikAttributes under Wine against the least a tool must do and against Wine's attrib.exe.

Run through scripts/bench, which builds what is missing and passes the folders on:

    bench.py WIN64_DIR WIN32_DIR YARDSTICK_DIR

WIN64_DIR holds TarvikAttributes.exe and testbin/probe.exe (x86_64; testbin/engine_runner.exe adds a row
that splits Run into the engine's time and the window's), WIN32_DIR the shipped 32-bit
TarvikAttributes.exe (only its size is measured, and whether it is stripped), YARDSTICK_DIR least_tool.exe and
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
import x_display  # noqa: E402

MAIN = "TarvikAttributes"
MINIMAL = "Tarvik minimal window"
# A window kept open for the whole benchmark: without one, Wine ends its desktop process after a while
# and the next window program pays seconds for starting it again.
HOLDER = "Tarvik benchmark holder"
ID_RUN, ID_FOLDER, ID_STATUS = 103, 112, 140
DONE = "  Attributes operation is done."
HIDDEN = 0x2
ATTRIB = r"C:\windows\system32\attrib.exe"
# How often the probe reads the status line while it waits (its kPollIntervalMs), and how long this
# script sleeps between two looks at the X server for a mapped window.
PROBE_POLL_MS = 20
VISIBLE_POLL_S = 0.002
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


def end_program(started, caption):
    """Ends one program through its window, leaving the others (the holder) running."""
    tw.probe("kill", caption, 5000)
    started.kill()


def start_until_visible(display, exe, caption, *args):
    """Starts a window program and waits until the X server has its window mapped.
    Returns (seconds from start, Program)."""
    begun = time.monotonic()
    started = tw.run(exe, *args)
    deadline = begun + 60
    while not display.mapped_window(caption):
        if not started.running():
            raise BenchError("%s ended (exit code %s) before showing a window: %s"
                             % (os.path.basename(exe), started.process.returncode, started.errors().strip()))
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
    field = tw.probe("control", MAIN, ID_FOLDER, 60000)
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
    end_program(started, MAIN)
    check_all_changed(files, "TarvikAttributes' Run")
    return finished - clicked, peak


def time_least_tool(exe, top, folders, files):
    restore(folders, files)
    seconds, code, output = timed_process("least_tool", exe, tw.wine_path(top))
    values = dict(tw.parse_lines(output.replace("\r", "")))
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


def start_holder(display, exe):
    """Starts the window that keeps Wine's desktop process alive. Right after the prefix is set up
    the desktop process that setup's last program started may be on its way out, and a window
    created then fails with error 1400: a failed start is tried again a little later."""
    attempts = 5
    for attempt in range(1, attempts + 1):
        try:
            seconds, _ = start_until_visible(display, exe, HOLDER, HOLDER)
            log("the first window of the prefix took %.1f s (attempt %d)" % (seconds, attempt))
            return
        except BenchError as e:
            if attempt == attempts:
                raise
            log("%s; trying again" % e)
            time.sleep(2)


def time_start_up(display, exe, caption, *args):
    """Seconds from process start to the mapped window, and the peak resident KiB then."""
    seconds, started = start_until_visible(display, exe, caption, *args)
    time.sleep(0.5)  # let the first paint finish before the memory is read
    peak = vm_hwm_kib(windows_process_pid(started, os.path.basename(exe)))
    end_program(started, caption)
    return seconds, peak


# ---- the report -----------------------------------------------------------------------------------

def exe_size(win32_exe):
    """The shipped exe's size as built, and whether it still carries symbols or debug sections."""
    listing = subprocess.run(["i686-w64-mingw32-objdump", "-h", win32_exe], check=True, capture_output=True,
                             text=True).stdout
    symbols = subprocess.run(["i686-w64-mingw32-nm", win32_exe], capture_output=True, text=True).stdout.strip()
    return os.path.getsize(win32_exe), ".debug_" in listing or bool(symbols)


def seconds_text(values, digits=2):
    return " ".join("%.*f" % (digits, v) for v in values)


def median(values):
    return statistics.median(values)


NAME = "%-60s"


def paired_ratios(numerators, denominators):
    """Each round's ratio of two timings taken next to each other, so a slow phase of the machine,
    which slows both alike, cancels out."""
    return [n / d for n, d in zip(numerators, denominators)]


def verdict(value, limit):
    return "target at most %.2f: %s" % (limit, "met" if value <= limit else "NOT met")


# Targets: a Run costs at most this much more than the least work, and no more than attrib.exe; a start
# and an idle window cost at most this much more than the least window.
RUN_VS_LEAST = 1.5
RUN_VS_ATTRIB = 1.0
START_VS_MINIMAL = 1.2
IDLE_MEMORY_VS_MINIMAL = 1.1
SIZE_LIMIT = 330 * 1024  # with the texts of all ten languages


def report(entries, runs, timings, start_up, memory, exe):
    folders, files = entries
    total = folders + files + 1
    program, least, attrib, engine = (timings[k] for k in ("program", "least", "attrib", "engine"))
    line = "-" * 100
    print()
    print(line)
    print("TarvikAttributes under Wine: a tree of %d entries below the top folder (%d folders, %d hidden files); "
          "%d paired round%s on %d cores, load average %.1f at the end" % (folders + files, folders, files, runs,
                                                                       "" if runs == 1 else "s", os.cpu_count() or 0,
                                                                       os.getloadavg()[0]))
    print(line)
    print((NAME + " %9s %10s   %s") % ("timing", "median", "per entry", "each round (s)"))
    rows = [
        ("(1) TarvikAttributes Run: click to completion text", program),
        ("(2) least_tool (list + SetFileAttributesA), whole process", least),
        ("(3) attrib.exe -h /S /D, whole process", attrib),
    ]
    if engine:
        rows.append(("    the program's engine without a window (engine_runner)", engine))
    for name, values in rows:
        print((NAME + " %8.2fs %8.3fms   %s") % (name, median(values), median(values) * 1000 / total,
                                                 seconds_text(values)))
    for name, others, limit in (("ratio (1)/(2), median of the rounds' ratios", least, RUN_VS_LEAST),
                                ("ratio (1)/(3), median of the rounds' ratios", attrib, RUN_VS_ATTRIB)):
        ratios = paired_ratios(program, others)
        print((NAME + " %9.2f   %s   (%s)") % (name, median(ratios), verdict(median(ratios), limit),
                                              seconds_text(ratios)))
    if engine:
        shares = [p - e for p, e in zip(program, engine)]
        print((NAME + " %8.2fs %8.3fms")
              % ("    (1) less the engine: the window's share", median(shares), median(shares) * 1000 / total))
    print(line)
    (main_name, main_start), (minimal_name, minimal_start) = start_up
    print((NAME + " %9s   %s") % ("start-up: process start to mapped window", "median", "each round (s)"))
    for name, values in start_up:
        print((NAME + " %8.3fs   %s") % (name, median(values), seconds_text(values, 3)))
    ratios = paired_ratios(main_start, minimal_start)
    print((NAME + " %9.2f   %s   (%s)") % ("ratio %s / %s" % (main_name, minimal_name), median(ratios),
                                          verdict(median(ratios), START_VS_MINIMAL), seconds_text(ratios)))
    print(line)
    print((NAME + " %9s") % ("peak resident memory (VmHWM, Wine's own share included)", "MiB"))
    for name, kib in memory:
        print((NAME + " %9.1f") % (name, kib / 1024))
    idle, minimal = memory[0][1], memory[2][1]
    print((NAME + " %9.2f   %s") % ("ratio idle TarvikAttributes.exe / minimal_window.exe", idle / minimal,
                                    verdict(idle / minimal, IDLE_MEMORY_VS_MINIMAL)))
    print(line)
    size, carries_symbols = exe
    print((NAME + " %9d bytes (%.1f KiB), %s; %s")
          % ("32-bit TarvikAttributes.exe as built", size, size / 1024,
             "NOT stripped" if carries_symbols else "stripped",
             "at most %d KiB: %s" % (SIZE_LIMIT // 1024, "met" if size <= SIZE_LIMIT else "NOT met")))
    print(line)
    print("(1) runs from just before xdotool clicks Run until a probe that reads the status line (WM_GETTEXT) every "
          "%d ms\nhas read the completion text and exited; nothing is subtracted. (2) and (3) run from process start "
          "to exit,\nWine's process start-up included. Start-up runs from process start until the X server has the "
          "window mapped,\nlooked at every %.0f ms plus the 1-3 ms a look takes. Each round times every program "
          "once, one after\nthe other; ratios are taken within a round and their median reported, so load that "
          "slows all alike cancels out.\nA window's calls wait on the wineserver and the X server, and suffer "
          "more from a crowded machine than\nfile calls do: compare ratios measured at a low load average." % (PROBE_POLL_MS, VISIBLE_POLL_S * 1000))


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
        display = x_display.Display(tw.env()["display"])
        start_holder(display, minimal_exe)
        top = os.path.join(scratch, "tree")
        log("making a tree of %d entries in %s" % (entries, top))
        folders, files = make_tree(top, entries)
        engine_exe = os.path.join(win64, "testbin", "engine_runner.exe")
        timings = {"program": [], "least": [], "attrib": [], "engine": []}
        # The rounds interleave the programs, so a slow phase of the machine hits all of them alike.
        run_peaks = []
        for round_number in range(1, runs + 1):
            seconds, peak = time_program_run(top, folders, files)
            timings["program"].append(seconds)
            run_peaks.append(peak)
            timings["least"].append(time_least_tool(least_exe, top, folders, files))
            timings["attrib"].append(time_attrib(top, folders, files))
            if os.path.isfile(engine_exe):
                timings["engine"].append(time_engine_alone(engine_exe, top, folders, files))
            log("round %d of %d: %s" % (round_number, runs, ", ".join(
                "%s %.2f s" % (k, v[-1]) for k, v in timings.items() if v)))

        main_start, minimal_start, main_peaks, minimal_peaks = [], [], [], []
        for _ in range(runs):
            seconds, peak = time_start_up(display, tw.main_program(), MAIN)
            main_start.append(seconds)
            main_peaks.append(peak)
            seconds, peak = time_start_up(display, minimal_exe, MINIMAL, MINIMAL)
            minimal_start.append(seconds)
            minimal_peaks.append(peak)
        report((len(folders), len(files)), runs, timings,
               [("TarvikAttributes.exe", main_start), ("minimal_window.exe", minimal_start)],
               [("TarvikAttributes.exe, idle after start-up", median(main_peaks)),
                ("TarvikAttributes.exe, after a Run over the tree", median(run_peaks)),
                ("minimal_window.exe, idle after start-up", median(minimal_peaks))],
               exe_size(win32_exe))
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
