"""Driving the main window of TarvikAttributes under Wine: starting it, reading its controls through
the probe, and clicking and typing with real input (xdotool)."""

import os
import stat

import tarvik_wine as tw

MAIN = "TarvikAttributes"
WIDTH, HEIGHT = 254, 252

_IDS = tw.main_window_ids()
ID_CLOSE, ID_ABOUT, ID_RUN, ID_RUN2, ID_JUST = (_IDS[n] for n in (
    "kIdBtnClose", "kIdBtnAbout", "kIdBtnRun", "kIdBtnRun2", "kIdBtnJust"))
ID_FOLDER, ID_BROWSE = _IDS["kIdEdFolder"], _IDS["kIdBtnBrowseFolder"]
ID_ARCHIVE_D, ID_READ_ONLY_D, ID_HIDDEN_D, ID_SYSTEM_D = (_IDS[n] for n in (
    "kIdFaArchiveD", "kIdFaReadOnlyD", "kIdFaHiddenD", "kIdFaSysFileD"))
ID_ARCHIVE_F, ID_READ_ONLY_F, ID_HIDDEN_F, ID_SYSTEM_F = (_IDS[n] for n in (
    "kIdFaArchiveF", "kIdFaReadOnlyF", "kIdFaHiddenF", "kIdFaSysFileF"))
BOXES = [ID_ARCHIVE_D, ID_READ_ONLY_D, ID_HIDDEN_D, ID_SYSTEM_D,
         ID_ARCHIVE_F, ID_READ_ONLY_F, ID_HIDDEN_F, ID_SYSTEM_F]
ID_STATUS, ID_UNDO = _IDS["kIdStatusBar1"], _IDS["kIdBtnUndo"]
DONE = "  Attributes operation is done."
# The captions of the box a click on the status line shows: after a command, after an undo.
NOT_CHANGED = "Entries not changed"
UNDO_DETAILS = "Undo"
ID_MESSAGE_TEXT = 0xFFFF  # the text of a message box

HIDDEN, SYSTEM = 0x2, 0x4


def launch_with_undo_offered(run_key="alt+r", done=DONE):
    """Starts the program on a new hidden folder and runs Alt+R (``run_key``), which takes its Hidden
    away: the Undo button shows, and the status line makes room for it. Returns the folder.
    ``done``: the end text, in the language the program speaks."""
    top = os.path.join(tw.work_dir("offered"), "top")
    os.mkdir(top)
    set_dos_bits(top, HIDDEN)
    launch('"%s"' % tw.wine_path(top))
    tw.xdo("key", run_key)
    wait_status(done)
    tw.check_equal(control(ID_UNDO)["visible"], "1", "the Undo button after a Run that changed something")
    return top


MAIN_SETTINGS = r"HKCU\Software\Tarvik\TarvikAttributes\Main"
BST_INDETERMINATE = "2"


def launch_with_a_box_as_it_is(launcher, box_value="faHiddenD_AsItIs", box=None):
    """Starts the program through ``launcher`` with one box stored "as it is", so that every look at
    the window includes that state; the stored value goes again once the program has read it."""
    tw.reg_add(MAIN_SETTINGS, box_value, "True")
    try:
        result = launcher()
    finally:
        tw.reg_delete(MAIN_SETTINGS, box_value)
    tw.check_equal(control(box or ID_HIDDEN_D)["check"], BST_INDETERMINATE, "the box stored as it is")
    return result


def launch(arguments=None):
    """Starts the program with exactly the command line '"<exe>" <arguments>' and waits until it is
    ready for typing; returns the window's probe values."""
    line = '"%s"' % tw.wine_path(tw.main_program())
    if arguments is not None:
        line += " " + arguments
    tw.start_line(line, until_running=(MAIN_SHOWN, _main_shown))
    return wait_ready()


def start(*arguments):
    """Starts the program with ``arguments``, each handed to it unchanged; returns the tw.Started."""
    return start_exe(tw.main_program(), *arguments)


MAIN_SHOWN = "the main window to appear"


def start_exe(exe, *arguments, until=None):
    """Starts the program ``exe`` (the build's or a copy) with ``arguments`` and waits until it is
    ready; returns the tw.Started. ``until`` is (what, shown): shown() returns something true once
    the program shows what the caller waits for (an error box before the main window); by default
    the main window, ready for typing. A start Wine never made is made once more (tw.start_line)."""
    started = tw.start_program(exe, *arguments, until_running=until or (MAIN_SHOWN, _main_shown))
    if until is None:
        wait_ready()
    return started


def _main_shown():
    """Whether the main window is up (one look, no wait); wait_ready then waits for it to take keys."""
    window = tw.probe("window", MAIN, check=False)
    return window["ok"] and window["visible"] == "1"


def wait_ready():
    """The main window visible, enabled, in the foreground with the focus in the path field and its X
    window holding the keyboard; returns its probe values."""
    return tw.wait_ready(MAIN, ID_FOLDER)


def control(control_id):
    return tw.probe("control", MAIN, control_id)


def text(control_id):
    return control(control_id)["text"]


def rect(values):
    return [int(v) for v in values["rect"].split(",")]


def window_rect():
    return rect(tw.probe("window", MAIN))


def click(control_id):
    left, top, right, bottom = rect(control(control_id))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")


def click_at(x, y):
    tw.xdo("mousemove", x, y, "click", "1")


def set_path(path):
    """Replaces the path field's text by typing, as a user would."""
    click(ID_FOLDER)
    tw.wait_keyboard(MAIN)
    # The whole line selected from its end: the edit control takes no Ctrl+A.
    tw.xdo("key", "End", "shift+Home", "BackSpace")
    if not path.isascii():
        raise tw.WineTestError("cannot type %r: xdotool's letters beyond ASCII reach Wine as nothing or U+FFFD"
                               " (make the tree in tw.typing_dir)" % path)
    if path:
        tw.xdo("type", "--delay", "2", path)
    tw.wait_for("the typed path %r" % path, lambda: text(ID_FOLDER) == path, observe=lambda: text(ID_FOLDER))


def set_box(control_id, checked):
    if (control(control_id)["check"] == "1") != checked:
        click(control_id)
        tw.wait_for("box %d to change" % control_id, lambda: (control(control_id)["check"] == "1") == checked,
                    observe=lambda: control(control_id)["check"])


def wait_status(expected, timeout=60):
    tw.probe("wait-text", MAIN, ID_STATUS, expected, int(timeout * 1000))


def dos_bits(path):
    try:
        return int(os.getxattr(path, "user.DOSATTRIB").decode().strip("\0"), 16)
    except OSError:
        return 0


def set_dos_bits(path, bits):
    os.setxattr(path, "user.DOSATTRIB", b"0x%x" % bits)


def read_only(path):
    return not os.stat(path).st_mode & stat.S_IWUSR


def make_tree(top, rows):
    """Builds ``rows`` below the folder ``top``: (path below it, "" for the top itself; folder or not;
    DOS bits; read-only), parents before what they hold. Returns ``top``."""
    for relative, folder, bits, read_only_entry in rows:
        path = os.path.join(top, relative)
        if folder:
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "w") as f:
                f.write("x")
        if bits:
            set_dos_bits(path, bits)
        if read_only_entry:
            os.chmod(path, 0o444)
    return top


def make_flat_tree(count, bits=HIDDEN):
    """A folder with `count` files carrying `bits` (Hidden by default); returns the folder."""
    top = os.path.join(tw.work_dir("tree"), "many")
    os.mkdir(top)
    for i in range(count):
        path = os.path.join(top, "f%05d.txt" % i)
        with open(path, "w") as f:
            f.write("x")
        set_dos_bits(path, bits)
    return top


def still_with(top, bits):
    return sum(1 for name in os.listdir(top) if dos_bits(os.path.join(top, name)) & bits)


def write_files(paths, bits):
    for path in paths:
        with open(path, "w") as f:
            f.write("x")
        set_dos_bits(path, bits)


TWO_NOT_CHANGED = "  Done: 2 entries were not changed."


def read_and_close_not_changed_box(caption=NOT_CHANGED):
    """Waits for the box of the status line's details, reads its text and closes it with Return."""
    tw.wait_keyboard(caption)
    shown = tw.probe("control", caption, ID_MESSAGE_TEXT)["text"]
    tw.xdo("key", "Return")
    tw.probe("gone", caption, 10000)
    return shown


def failures_box_text(caption=NOT_CHANGED):
    """Clicks the status line and reads the box it shows; closes the box."""
    click(ID_STATUS)
    return read_and_close_not_changed_box(caption)


WS_TABSTOP = 0x10000


def tab_through(order):
    """From the focus on order[0], Tab reaches each next control of `order` in turn."""
    tw.wait_focus(MAIN, order[0], after="the start")
    for step, expected in enumerate(order[1:], 1):
        tw.xdo("key", "Tab")
        tw.wait_focus(MAIN, expected, after="Tab %d" % step)


def status_line_is_a_tab_stop():
    return (int(control(ID_STATUS)["style"], 16) & WS_TABSTOP) != 0
