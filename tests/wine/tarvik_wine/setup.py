"""Making and ending the Wine environment a CTest run shares: a fresh prefix with Wine's bitmap
fonts and a stand-in for "Microsoft Sans Serif", a persistent wineserver and an Xvfb display of its
own."""

import json
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time

from . import programs, retries
from .environment import STATE_FILE_NAME, remove_tree, wine_environment, wine_loader, wineserver, write_state
from .errors import WineTestError
from .ids import SOURCE_ROOT
from .waiting import wait_for

SCREEN = "1024x768x24"
# The first display number tried; lower ones are left to real X servers and developers' own Xvfb.
FIRST_DISPLAY = 90
LAST_DISPLAY = 599
WINE_FONTS = "/usr/share/wine/fonts"
# Above 96 DPI the windows' font is "Microsoft Sans Serif", which Wine lacks: its font mapper would
# fall back to DejaVu Sans, far wider. Carlito (fonts-crosextra-carlito) stands in: of the free faces
# measured, its widths come closest to "MS Sans Serif" scaled (equal on average over the windows'
# captions; an Arial-metric face such as Liberation Sans is 7 % wider), and it is in none of Wine's
# lists of fallback faces, so the faces Wine lacks at 96 DPI (Times New Roman, Verdana) keep falling
# back as before. Wine then answers GetTextFace with the face asked for.
FONT_REPLACEMENTS_KEY = r"HKCU\Software\Wine\Fonts\Replacements"
# The windows in Chinese and Japanese ask for "SimSun" and "MS UI Gothic", which Wine lacks too:
# WenQuanYi Micro Hei (fonts-wqy-microhei, 1.6 MB, the smallest Debian CJK face with both Simplified
# Chinese and kana) stands in for both.
FONT_REPLACEMENTS = {
    "Microsoft Sans Serif": "Carlito",
    "SimSun": "WenQuanYi Micro Hei",
    "MS UI Gothic": "WenQuanYi Micro Hei",
}
# Where Wine finds the stand-ins (through fontconfig), and the package that brings them.
STAND_IN_FILES = {
    "Carlito": ("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", "fonts-crosextra-carlito"),
    "WenQuanYi Micro Hei": ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"),
}


def log(message):
    print("[wine-env] %s" % message, flush=True)


def _display_taken(number):
    return os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number)


def _process_is(pid, *words):
    """True when ``pid`` runs and its command line contains every word (guards against a reused pid)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            command = f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return False
    return all(w in command for w in words)


def _start_xvfb(env_dir):
    with open(os.path.join(env_dir, "xvfb.log"), "wb") as xvfb_log:
        for number in range(FIRST_DISPLAY, LAST_DISPLAY + 1):
            if _display_taken(number):
                continue
            xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                    stdin=subprocess.DEVNULL, stdout=xvfb_log, stderr=xvfb_log, start_new_session=True)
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


def _run_quiet(command, environment, log_path, timeout):
    """Runs a command with its output in a log file (never a pipe a Wine helper could keep open)."""
    with open(log_path, "ab") as out:
        done = subprocess.run(command, env=environment, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                              timeout=timeout)
    return done.returncode


def _run_quiet_printing(command, environment, log_path, timeout):
    """_run_quiet for our probe, which writes a line on every way out: one that Wine never started runs
    once more (see programs.never_started), counted."""
    def run_once():
        before = os.path.getsize(log_path) if os.path.exists(log_path) else 0
        code = _run_quiet(command, environment, log_path, timeout)
        with open(log_path, "rb") as out:
            out.seek(before)
            return code, out.read().decode("utf-8", errors="replace")

    def unstarted(ran):
        return "exit code %d, output %r" % ran if programs.never_started(*ran, True) else None

    code, _ = programs.once_more_if_unstarted(run_once, unstarted, os.path.basename(command[1]))
    return code


def setup(env_dir, probe_exe=None):
    """Makes the environment in ``env_dir`` and writes its state there; ``probe_exe`` (the x86_64
    probe) sets Wine's X11 driver up and pays for the prefix's first window call."""
    started = time.monotonic()
    env_dir = os.path.abspath(env_dir)
    state_path = os.path.join(env_dir, STATE_FILE_NAME)
    if os.path.exists(state_path):
        log("ending the environment a previous run left behind")
        cleanup(env_dir)
    remove_tree(env_dir)
    os.makedirs(env_dir)
    state = {
        "env_dir": env_dir,
        "prefix": os.path.join(env_dir, "prefix"),
        "wine": wine_loader(),
        "wineserver": wineserver(),
        "display": None,
        "xvfb_pid": None,
    }
    # Written first, so that cleanup finds whatever gets started even if setup fails halfway.
    write_state(state_path, state)
    os.makedirs(state["prefix"])
    log_path = os.path.join(env_dir, "setup.log")
    log("wine loader %s" % state["wine"])

    # Before the prefix is made, so that making it also builds the font cache, which the first
    # window would otherwise wait for.
    install_wine_fonts(state["prefix"])
    # Looked for now, as the fonts are: a missing stand-in fails here rather than after wineboot.
    replacements = font_replacement_commands()

    # The display comes first: the desktop process that wineboot starts keeps the display it was
    # given, and without one every later window fails to be made ("no driver could be loaded").
    number, pid = _start_xvfb(env_dir)
    state["display"] = ":%d" % number
    state["xvfb_pid"] = pid
    write_state(state_path, state)

    quiet = wine_environment(state)
    code = _run_quiet([state["wineserver"], "-p"], quiet, log_path, 30)
    if code != 0:
        raise WineTestError("wineserver -p failed (%d), see %s" % (code, log_path))
    code = _run_quiet([state["wine"], "wineboot", "-i"], quiet, log_path, 240)
    if code != 0:
        raise WineTestError("wineboot -i failed (%d), see %s" % (code, log_path))
    if not os.path.isdir(os.path.join(state["prefix"], "drive_c", "Program Files (x86)")):
        raise WineTestError("%s did not make a 64-bit prefix" % state["wine"])
    log("prefix ready in %.1f s" % (time.monotonic() - started))

    probe_exe = (probe_exe or os.environ.get("TARVIK_WINE_PROBE") or
                 os.path.join(os.environ.get("TARVIK_WINE_PROGRAMS", ""), "probe.exe"))
    if not os.path.isfile(probe_exe):
        raise WineTestError("no probe at %s: build the x86_64 configuration first" % probe_exe)
    # Without a window manager, Wine waits for one on every managed window it closes. The font
    # replacements come before the list, the prefix's first window call, which starts the desktop
    # process and loads the fonts (several seconds), paid here so that the first test's timings stay
    # honest.
    code = _run_quiet_printing([state["wine"], probe_exe, "reg-set", r"HKCU\Software\Wine\X11 Driver", "Managed",
                                "REG_SZ", "N", "--and", *replacements, "--and", "list"],
                               quiet, log_path, 120)
    if code != 0:
        raise WineTestError("the probe could not set the X11 driver and the fonts up in the new prefix (%d), see %s"
                            % (code, log_path))
    log("Xvfb %s (pid %d); environment ready in %.1f s" % (state["display"], pid, time.monotonic() - started))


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


def font_replacement_commands():
    """The probe's command line (its words) that makes Wine's font mapper answer the faces of
    FONT_REPLACEMENTS with their stand-ins. A registry write: the prefix must be booted."""
    words = []
    for face, stand_in in FONT_REPLACEMENTS.items():
        path, package = STAND_IN_FILES[stand_in]
        if not os.path.isfile(path):
            raise WineTestError("%s is missing: install %s (scripts/setup does)" % (path, package))
        words += (["--and"] if words else []) + ["reg-set", FONT_REPLACEMENTS_KEY, face, "REG_SZ", stand_in]
    return words


def replace_missing_fonts(prefix):
    """Sets FONT_REPLACEMENTS in the booted prefix ``prefix``, through the x86_64 build's probe (for
    scripts/run, whose prefix is not the tests' environment)."""
    built = os.path.join(SOURCE_ROOT, "build", "win64", "testbin", "probe.exe")
    for path in (os.environ.get("TARVIK_WINE_PROBE"), built):
        if path and os.path.isfile(path):
            probe_exe = path
            break
    else:
        raise WineTestError("no probe in build/win64/testbin: build the x86_64 configuration first")
    state = {"prefix": os.path.abspath(prefix), "wine": wine_loader(), "display": os.environ.get("DISPLAY")}
    # Output into a file: a wineserver this start may launch would hold a pipe open.
    with tempfile.TemporaryFile() as output:
        code = subprocess.run([state["wine"], probe_exe, *font_replacement_commands()], env=wine_environment(state),
                              stdin=subprocess.DEVNULL, stdout=output, stderr=output, timeout=120).returncode
        output.seek(0)
        if code != 0:
            raise WineTestError("the probe could not set the font replacements (%d): %s"
                                % (code, output.read().decode(errors="replace").strip()))


def cleanup(env_dir, check_retries=False):
    """Ends the environment's wineserver (and with it every Wine process of the prefix) and its Xvfb.
    With ``check_retries`` it also prints the run's retries and fails when they exceed the budget."""
    env_dir = os.path.abspath(env_dir)
    state_path = os.path.join(env_dir, STATE_FILE_NAME)
    problems = []
    if os.path.exists(state_path):
        with open(state_path, encoding="utf-8") as f:
            state = json.load(f)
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
        log("Wine environment ended")
    else:
        log("nothing to clean up in %s" % env_dir)
    if check_retries:
        for line in retries.summary_lines(env_dir):
            log(line)
        if retries.over_budget(env_dir):
            problems.append("more Wine retries than the budget of %d: Wine failed too often in this run"
                            % retries.RETRY_BUDGET)
    if problems:
        raise WineTestError("; ".join(problems))
