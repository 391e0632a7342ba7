"""The virtual display: real input through xdotool, screenshots, and the waits that make typed keys
land: the window ready (asked of the probe) plus the X input focus, and a settle wait before a
screenshot in place of a fixed sleep."""

import os
import subprocess
import time

from . import retries
from .environment import env
from .errors import WineTestError
from .probe import probe
from .waiting import wait_for


def xdo(*args, timeout=20.0):
    """Runs xdotool on our display and returns its standard output (stripped)."""
    environment = dict(os.environ, DISPLAY=env()["display"])
    done = subprocess.run(["xdotool"] + [str(a) for a in args], env=environment, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=timeout)
    if done.returncode != 0:
        raise AssertionError("xdotool %s failed (%d): %s"
                             % (" ".join(str(a) for a in args), done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout.decode("utf-8", errors="replace").strip()


def x_focus():
    """The X window that holds the input focus, or None while it is PointerRoot or None."""
    try:
        return xdo("getwindowfocus")
    except AssertionError:
        return None


def _wine_window(x_window):
    """Whether an X window belongs to a Wine process (Wine gives its windows _NET_WM_PID)."""
    try:
        pid = int(xdo("getwindowpid", x_window))
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            command = f.read().lower()
    except (AssertionError, ValueError, OSError):
        return False
    return b".exe" in command


def keys_reach(window):
    """Whether typed keys reach ``window`` (the probe's values of a top-level window). xdotool types
    into whatever holds the X input focus. Wine hands every key that reaches any of its X windows to
    the focus of its own foreground window, so the window must be Wine's foreground one and the X
    input focus on one of Wine's windows: its own, which Wine gives it a moment after it became the
    foreground one, or still another of Wine's. While the focus sits on the root window (PointerRoot
    or None, before Wine has given it to anyone) typed keys are lost."""
    if window["foreground"] != "1":
        return False
    focus = x_focus()
    return focus is not None and (focus == window["x11_window"] or _wine_window(focus))


# How long Wine may take to give a new foreground window the X input focus.
X_FOCUS_GRACE = 5.0


# How long a shown, enabled window may take to become the foreground one before the harness looks
# whether Wine left no foreground window at all.
ACTIVATION_GRACE = 5.0


def _left_without_foreground(caption):
    """The window's probe values when it is shown and enabled but Wine has no foreground window (none,
    or the desktop), its thread no active window, and the X input focus is on no window of Wine's: a
    state only a window manager, or the user's click, would end. Else None."""
    window = probe("window", caption, check=False)
    if not window["ok"] or window["visible"] != "1" or window["enabled"] != "1" or window["foreground"] == "1":
        return None
    if window["foreground_hwnd"] not in ("0x0", window["desktop_hwnd"]) or window["active_hwnd"] != "0x0":
        return None
    focus = x_focus()
    return window if focus is None or not _wine_window(focus) else None


def wait_ready(caption, control_id=0, timeout=40.0):
    """The one readiness wait: the probe waits until the window is visible, enabled, the foreground
    window and its focus is on ``control_id`` (0: anywhere); then, within what is left of the same
    time, the X input focus must be where typed keys reach it (see keys_reach). Returns the window's
    probe values."""
    deadline = time.monotonic() + timeout
    window = probe("ready", caption, control_id, int(min(timeout, ACTIVATION_GRACE) * 1000), check=False)
    left = not window["ok"] and timeout > ACTIVATION_GRACE and _left_without_foreground(caption)
    if left:
        # Wine 8 without a window manager now and then ends a modal window with its owner active (the
        # browse dialog's SHBrowseForFolder returns with the main window in the foreground) and a
        # moment later has no foreground window, the X focus on the root window: its X11 driver gives
        # the foreground to the desktop on a FocusOut while the X focus is on no window of its own.
        # Nothing activates a window again but a window manager (WM_TAKE_FOCUS) or a click; the
        # harness then does as a window manager would, and counts it.
        retries.count_retry("activation of %r" % caption,
                            "Wine left no foreground window (%s) and the X focus on X window %s; activated it"
                            % (left["foreground_hwnd"], x_focus()))
        probe("activate", caption)
    if not window["ok"]:
        window = probe("ready", caption, control_id, int(max(deadline - time.monotonic(), 1.0) * 1000), check=False)
    if not window["ok"]:
        raise AssertionError("timed out after %.1f s waiting for %r ready for typing: %s"
                             % (timeout, caption, window.get("error")))
    what = "the X input focus on a window of Wine's (%r is X window %s)" % (caption, window["x11_window"])
    try:
        wait_for(what, lambda: keys_reach(window), min(X_FOCUS_GRACE, max(deadline - time.monotonic(), 1.0)))
    except AssertionError:
        # Wine now and then leaves the X input focus where a closed window left it (on the root
        # window) although it made another window its foreground one; without a window manager
        # nobody else moves it. The harness then does as a window manager would, and counts it.
        retries.count_retry("X input focus for %r" % caption,
                            "Wine left it on X window %s; given to X window %s" % (x_focus(), window["x11_window"]))
        xdo("windowfocus", window["x11_window"])
        wait_for(what, lambda: keys_reach(window), max(deadline - time.monotonic(), 1.0), observe=x_focus)
    return window


def wait_keyboard(caption, timeout=10.0):
    """Waits until the window with ``caption`` holds the keyboard; returns its probe values."""
    return wait_ready(caption, 0, timeout)


def wait_focus(caption, control_id, timeout=10.0, after=None):
    """Waits until the focus of the window's thread is on ``control_id``; ``after`` says what moved it
    there (a typed Tab, say), for the message should it not come."""
    def focus():
        return probe("focus", caption)["focus_id"]
    wait_for("the focus of %r on control %s%s" % (caption, control_id, " after %s" % after if after else ""),
             lambda: focus() == str(control_id), timeout, observe=focus)


def screenshot(path, region=None):
    """Saves the virtual screen (or ``region``, (left, top, right, bottom)) as an RGB PNG at ``path``."""
    crop = []
    if region:
        left, top, right, bottom = region
        crop = ["-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage"]
    done = subprocess.run(["import", "-display", env()["display"], "-window", "root"] + crop + ["PNG24:" + path],
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    if done.returncode != 0 or not os.path.exists(path):
        raise WineTestError("screenshot failed: %s" % done.stderr.decode(errors="replace"))
    return path


def _screen_bytes(region):
    left, top, right, bottom = region
    done = subprocess.run(["import", "-display", env()["display"], "-window", "root", "-crop",
                           "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", "-depth", "8", "RGB:-"],
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    if done.returncode != 0:
        raise WineTestError("screen grab failed: %s" % done.stderr.decode(errors="replace"))
    return done.stdout


def settle(caption, region=None, timeout=10.0):
    """The one settle wait, in place of a fixed sleep before a screenshot or after a key: the window's
    thread has handled everything sent to it before (the probe's round trips through its queue), and,
    with ``region``, two grabs of that part of the screen in a row agree."""
    probe("settle", caption, int(timeout * 1000))
    if region is None:
        return
    previous = [_screen_bytes(region)]

    def agrees():
        current = _screen_bytes(region)
        same = current == previous[0]
        previous[0] = current
        return same
    wait_for("the screen under %r to settle" % caption, agrees, timeout, interval=0.05)


_images = {}


def pixel(png, x, y):
    """The (r, g, b) colour of one pixel of an image file (read whole through ImageMagick, once)."""
    stamp = os.stat(png).st_mtime_ns
    cached = _images.get(png)
    if not cached or cached[0] != stamp:
        size = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, timeout=30)
        raw = subprocess.run(["convert", png, "-depth", "8", "RGB:-"], capture_output=True, timeout=30)
        if size.returncode != 0 or raw.returncode != 0:
            raise WineTestError("cannot read %s: %s" % (png, (size.stderr + raw.stderr).decode(errors="replace")))
        width, height = (int(v) for v in size.stdout.split())
        cached = (stamp, width, height, raw.stdout)
        _images[png] = cached
    _, width, height, data = cached
    if not (0 <= x < width and 0 <= y < height):
        raise AssertionError("pixel (%d, %d) lies outside the %dx%d image %s" % (x, y, width, height, png))
    offset = (y * width + x) * 3
    return tuple(data[offset:offset + 3])
