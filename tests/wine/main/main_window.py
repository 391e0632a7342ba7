"""Driving the main window of TarvikAttributes under Wine: starting it, reading its controls through
the probe, and clicking and typing with real input (xdotool)."""

import os
import stat

import tarvik_wine as tw

MAIN = "TarvikAttributes"
WIDTH, HEIGHT = 254, 252

ID_CLOSE, ID_ABOUT, ID_RUN, ID_RUN2, ID_JUST = 101, 102, 103, 104, 105
ID_FOLDER, ID_BROWSE = 112, 113
ID_ARCHIVE_D, ID_READ_ONLY_D, ID_HIDDEN_D, ID_SYSTEM_D = 130, 131, 132, 133
ID_ARCHIVE_F, ID_READ_ONLY_F, ID_HIDDEN_F, ID_SYSTEM_F = 134, 135, 136, 137
BOXES = [ID_ARCHIVE_D, ID_READ_ONLY_D, ID_HIDDEN_D, ID_SYSTEM_D,
         ID_ARCHIVE_F, ID_READ_ONLY_F, ID_HIDDEN_F, ID_SYSTEM_F]
ID_STATUS = 140
DONE = "  Attributes operation is done."
NOT_CHANGED = "Entries not changed"  # the caption of the box a click on the status line shows
ID_MESSAGE_TEXT = 0xFFFF  # the text of a message box

HIDDEN, SYSTEM = 0x2, 0x4


def launch(arguments=None):
    """Starts the program with exactly the command line '"<exe>" <arguments>' and waits for its
    window; returns the window's probe values."""
    line = '"%s"' % tw.wine_path(tw.main_program())
    if arguments is not None:
        line += " " + arguments
    tw.launch_line(line)
    return wait_ready()


def start(*arguments):
    """Starts the program through Wine's own argument handling; returns the Program."""
    return start_exe(tw.main_program(), *arguments)


class EndedBeforeItsWindow(Exception):
    pass


MAIN_READY = "the main window in the foreground with the focus in the path field"


def start_exe(exe, *arguments, until=None):
    """Starts the program ``exe`` (the build's or a copy) and waits until it is ready; returns the
    Program. ``until`` is (what, shown): shown() returns something true once the program shows what
    the caller waits for (an error box before the main window); by default the main window, ready
    for typing. The program never ends with exit code 1 on its own, so one that ends so, silently,
    before it showed anything, or with Wine's launcher's word that it could not start it, is Wine
    failing to start it (see tw.never_started): it is started once more. Any other early end fails,
    with its exit code and what it wrote."""
    what, shown = until or (MAIN_READY, lambda: _main_ready(tw.probe("window", MAIN, 1000, check=False)))

    def run_once():
        program = tw.run(exe, *arguments)

        def shown_while_running():
            found = shown()
            if not found and not program.running():
                raise EndedBeforeItsWindow()
            return found
        try:
            tw.wait_for(what, shown_while_running, timeout=40)
            return program, None
        except EndedBeforeItsWindow:
            return program, program.process.returncode

    def unstarted(ran):
        program, code = ran
        return code is not None and tw.never_started(code, program.output(), program.errors(), True)

    program, code = tw.once_more_if_unstarted(run_once, unstarted, os.path.basename(exe))
    if code is not None:
        raise AssertionError("%s ended with exit code %d before its window appeared: %r"
                             % (os.path.basename(exe), code, program.errors().strip()))
    return program


def _main_ready(window):
    """The main window's probe values ``window`` when it is visible, has the focus in the path field
    and holds the keyboard (tw.holds_keyboard), else None. The focus alone is not enough: it is the
    window's own thread's, and is there before the window is the foreground one, let alone holds the
    X input focus."""
    if not window["ok"]:
        return None
    shown = (window["visible"], window["focus_id"]) == ("1", str(ID_FOLDER))
    return window if shown and tw.holds_keyboard(window) else None


def wait_ready():
    """Waits until the main window is ready for typing (see _main_ready); returns its probe values."""
    return tw.wait_for(MAIN_READY, lambda: _main_ready(tw.probe("window", MAIN, 30000)), timeout=40)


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
    tw.xdo("key", "ctrl+a", "BackSpace")
    if path:
        tw.xdo("type", "--delay", "2", path)
    tw.wait_for("the typed path", lambda: text(ID_FOLDER) == path)


def set_box(control_id, checked):
    if (control(control_id)["check"] == "1") != checked:
        click(control_id)
        tw.wait_for("box %d to change" % control_id, lambda: (control(control_id)["check"] == "1") == checked)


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
