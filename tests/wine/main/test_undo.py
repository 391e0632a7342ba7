"""Undo through the main window under Wine: a Run with every box cleared over a tree of mixed Hidden,
System and Read-only entries, undone by a click on the Undo button; the same with the program closed
and started again in between and one file changed by hand; a Run killed midway, undone after a new
start; and the keyboard's way to the button (Tab, Alt+U), which a letter typed alone into a check box
never takes.

The tree is compared as Linux keeps it: Hidden and System in the xattr user.DOSATTRIB, Read-only as
the write bits. Wine keeps neither Archive nor Read-only on folders, so those are not compared."""

import os
import re
import stat

import tarvik_wine as tw
from main_window import *  # noqa: F401,F403 (the driving helpers and control ids)

UNDO_CAPTION = "&Undo"
STATUS_WIDTH, STATUS_WIDTH_BESIDE_UNDO = 254, 212

# (path below the top folder, "" for the top itself; folder or not; DOS bits; read-only). Parents come
# before what they hold. Folders get no Read-only: Wine keeps none on them.
MIXED_TREE = [
    ("", True, HIDDEN, False),
    ("plain.txt", False, 0, False),
    ("hidden.txt", False, HIDDEN, False),
    ("system.txt", False, SYSTEM, False),
    ("hidden and system.txt", False, HIDDEN | SYSTEM, False),
    ("read-only.txt", False, 0, True),
    ("read-only hidden.txt", False, HIDDEN, True),
    ("Übersicht über Straße.txt", False, SYSTEM, True),
    ("hidden folder", True, HIDDEN, False),
    ("hidden folder/a.txt", False, HIDDEN, False),
    ("hidden folder/b.txt", False, 0, True),
    ("hidden folder/system folder", True, SYSTEM, False),
    ("hidden folder/system folder/c.txt", False, HIDDEN | SYSTEM, True),
    ("hidden folder/system folder/d.txt", False, 0, False),
    ("hidden folder/system folder/both", True, HIDDEN | SYSTEM, False),
    ("hidden folder/system folder/both/e.txt", False, SYSTEM, False),
    ("hidden folder/system folder/both/żółw", True, 0, False),
    ("hidden folder/system folder/both/żółw/f.txt", False, HIDDEN, True),
    ("plain folder", True, 0, False),
    ("plain folder/g.txt", False, HIDDEN, False),
    ("plain folder/empty system folder", True, SYSTEM, False),
]
# Changed by hand between the Run and the undo: the Run took its Hidden, the hand gives it System.
HAND_CHANGED = "hidden.txt"


def make_mixed_tree():
    """Builds MIXED_TREE in a new folder; returns its top folder."""
    return make_tree(os.path.join(tw.work_dir("undo"), "top"), MIXED_TREE)


def tree_state(top):
    """Every entry of the tree, the top included, as Linux keeps it: relative path -> (the whole
    user.DOSATTRIB value, the write bits)."""
    entries = [top] + [os.path.join(folder, name) for folder, folders, files in os.walk(top)
                       for name in folders + files]
    return {os.path.relpath(path, top): (dos_bits(path), stat.S_IMODE(os.lstat(path).st_mode) & 0o222)
            for path in entries}


# What a Run with every box cleared changes: the entries with Hidden or System, and the read-only
# files (Wine keeps Read-only on files alone).
CLEARED_BY_THE_RUN = len([row for row in MIXED_TREE if row[2] or (row[3] and not row[1])])


def run_with_every_box_cleared(top):
    """Clears the eight boxes with the mouse and clicks Run; waits for the end of the Run and checks
    that it took every attribute away."""
    for box in BOXES:
        set_box(box, False)
    click(ID_RUN)
    wait_status(DONE)
    left = {relative: value for relative, value in tree_state(top).items()
            if value[0] & (HIDDEN | SYSTEM) or not value[1]}
    tw.check_equal(left, {}, "entries left with Hidden, System or Read-only after the Run")


def undo_button():
    """The Undo button as the probe sees it: (visible, enabled, text), and the status line's width."""
    button, line = tw.probe_many([["control", MAIN, ID_UNDO], ["control", MAIN, ID_STATUS]])
    left, _, right, _ = rect(line)
    return (button["visible"] == "1", button["enabled"] == "1", button["text"]), right - left


OFFERED = ((True, True, UNDO_CAPTION), STATUS_WIDTH_BESIDE_UNDO)
NOT_OFFERED = ((False, False, UNDO_CAPTION), STATUS_WIDTH)


def check_offered(offered, when):
    tw.check_equal(undo_button(), OFFERED if offered else NOT_OFFERED,
                   "the Undo button (visible, enabled, caption) and the status line's width %s" % when)


def wait_not_offered(when):
    """The button goes once the undo has written its end text; the status line takes its room back."""
    tw.wait_for("the Undo button to go %s" % when, lambda: undo_button() == NOT_OFFERED, observe=undo_button)


def undo_details():
    """The lines of the box that a click on the status line shows after an undo."""
    return failures_box_text(UNDO_DETAILS).split("\n")


def check_details_head(lines, top):
    head = re.fullmatch(r"Undo of the Run of (.+) on (.+):", lines[0])
    assert head, "first line of the undo's details: %r" % lines[0]
    tw.check_equal(head.group(2), tw.wine_path(top), "the path the undo's details name")
    return head.group(1)


def hint_shows_over(control_id, pid):
    """Rests the mouse on a control until the program shows a hint balloon. The balloon's text is
    drawn, not a window text, so the probe cannot read it; that it shows at all means the control has
    a hint (an empty one shows nothing)."""
    left, top, right, bottom = rect(control(control_id))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2)

    def balloons():
        return [value for key, value in tw.probe("list").items() if key.startswith("window.") and
                value.split("|")[1] == str(pid) and value.split("|")[2] == "1" and
                value.split("|")[3] == "TarvikHint"]
    tw.wait_for("a hint over control %d" % control_id, balloons)
    tw.xdo("mousemove", 1015, 760)  # off the window, so the balloon goes


def run_then_undo_by_a_click():
    top = make_mixed_tree()
    before = tree_state(top)
    launch('"%s"' % tw.wine_path(top))
    check_offered(False, "before any Run")
    run_with_every_box_cleared(top)
    check_offered(True, "after the Run")

    click(ID_UNDO)
    wait_status("  Undo: %d put back." % CLEARED_BY_THE_RUN)
    tw.check_equal(tree_state(top), before, "the tree after the undo (user.DOSATTRIB, write bits)")
    wait_not_offered("after the undo")
    lines = undo_details()
    check_details_head(lines, top)
    tw.check_equal(lines[1:], ["%d entries are as before it." % CLEARED_BY_THE_RUN],
                   "the rest of the undo's details")


def undo_after_a_new_start_leaves_a_hand_change():
    top = make_mixed_tree()
    before = tree_state(top)
    program = start(tw.wine_path(top))
    run_with_every_box_cleared(top)
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")

    hand_changed = os.path.join(top, HAND_CHANGED)
    set_dos_bits(hand_changed, SYSTEM)
    program = start()
    check_offered(True, "at a new start after the Run")
    # The hint names the Run's path and time; its text cannot be read from outside (see hint_shows_over).
    hint_shows_over(ID_UNDO, program.pid)

    click(ID_UNDO)
    wait_status("  Undo: %d put back, 1 changed since." % (CLEARED_BY_THE_RUN - 1))
    expected = dict(before)
    expected[HAND_CHANGED] = (SYSTEM, before[HAND_CHANGED][1])
    tw.check_equal(tree_state(top), expected, "the tree after the undo, the hand's change kept")
    wait_not_offered("after the undo")
    lines = undo_details()
    check_details_head(lines, top)
    tw.check_equal(lines[1:], ["%d entries are as before it." % (CLEARED_BY_THE_RUN - 1),
                               "1 entry was changed again since, and keeps that change.",
                               "", tw.wine_path(hand_changed),
                               "Changed since: now System; the command gave it no attributes."],
                   "the rest of the undo's details")

    # Only the last command is undone, and it has been: nothing is offered at the next start either.
    tw.kill_all_programs()
    start()
    check_offered(False, "at a start after the undo")


KILLED_FOLDERS, KILLED_FILES = 10, 300  # a Run over them takes several seconds under Wine


def a_killed_run_is_undone_after_a_new_start():
    top = os.path.join(tw.work_dir("killed"), "top")
    for folder in range(KILLED_FOLDERS):
        path = os.path.join(top, "d%02d" % folder)
        os.makedirs(path)
        set_dos_bits(path, HIDDEN)
        write_files([os.path.join(path, "f%03d.txt" % n) for n in range(KILLED_FILES)], HIDDEN)
    before = tree_state(top)
    program = start(tw.wine_path(top))
    for box in BOXES:
        set_box(box, False)
    click(ID_RUN)
    # Well inside the tree: past its first folder (the status line shows each entry as it goes).
    inside = re.compile(re.escape("  %s\\d" % tw.wine_path(top)) + r"(\d\d)\\")

    def past_the_first_folder():
        shown = inside.match(text(ID_STATUS))
        return shown and int(shown.group(1)) >= 1
    tw.wait_for("the Run past the tree's first folder", past_the_first_folder, timeout=60,
                observe=lambda: text(ID_STATUS))
    program.end()
    tw.wait_for("the killed program to end", lambda: not program.running(), timeout=20)
    changed = [relative for relative, value in tree_state(top).items() if value != before[relative]]
    assert 0 < len(changed) < len(before) - 1, \
        "the kill must come midway: %d of %d entries changed" % (len(changed), len(before))

    start()
    check_offered(True, "at a new start after the killed Run")
    click(ID_UNDO)
    tw.probe("wait-text", MAIN, ID_UNDO, "Cancel", 20000)
    end_text = tw.wait_for("the undo's end text", lambda: re.fullmatch(r"  Undo: (\d+) put back\.", text(ID_STATUS)),
                           timeout=120, observe=lambda: text(ID_STATUS))
    # The entry the Run was at when killed has its line but maybe not its change yet: already back.
    put_back = int(end_text.group(1))
    assert len(changed) <= put_back <= len(changed) + 1, \
        "%d put back for %d entries the killed Run changed" % (put_back, len(changed))
    tw.check_equal(tree_state(top), before, "the tree after the undo")
    wait_not_offered("after the undo")
    lines = undo_details()
    check_details_head(lines, top)
    # Each line is written whole before its change: the killed Run's journal ends in a whole line,
    # read to its end (it "ends early" only where the kill came within a line's write).
    assert not any("damaged" in line or "could not be read" in line for line in lines), \
        "the details of the undo of the killed Run: %r" % lines


def keys_reach_the_undo_button_and_alt_u_undoes():
    top = os.path.join(tw.work_dir("undo-keys"), "top")
    os.mkdir(top)
    forbidden = [os.path.join(top, "star*.txt"), os.path.join(top, "what?.txt")]
    hidden = os.path.join(top, "hidden.txt")
    write_files(forbidden, SYSTEM)
    write_files([hidden], HIDDEN)
    launch('"%s"' % tw.wine_path(top))
    # The design's boxes take Hidden from files; the forbidden names fail, so the status line has
    # details and is a tab stop.
    tw.xdo("key", "alt+r")
    wait_status(TWO_NOT_CHANGED)
    tw.check_equal(dos_bits(hidden), 0, "Hidden of the file after the Run")
    check_offered(True, "after the Run")
    tab_through([ID_FOLDER] + BOXES + [ID_STATUS, ID_UNDO, ID_FOLDER])
    tw.xdo("key", "shift+Tab")
    tw.wait_focus(MAIN, ID_UNDO, after="Shift+Tab from the path field")

    tw.xdo("key", "alt+u")
    wait_status("  Undo: 1 put back.")
    tw.check_equal(dos_bits(hidden), HIDDEN, "Hidden of the file after the undo")
    wait_not_offered("after the undo")
    # The button hid under the focus: the focus goes to the path field. The undo's details make the
    # status line a tab stop, now the last one.
    tw.wait_focus(MAIN, ID_FOLDER, after="the focused Undo button went")
    tab_through([ID_FOLDER] + BOXES + [ID_STATUS, ID_FOLDER])


def a_letter_alone_in_a_box_does_not_undo():
    top = launch_with_undo_offered()
    tw.check_equal(dos_bits(top) & HIDDEN, 0, "Hidden of the folder after the Run")
    boxes = [control(i)["check"] for i in BOXES]
    tw.xdo("key", "Tab")
    tw.wait_focus(MAIN, BOXES[0], after="Tab")
    # A stray letter: r would run (a letter alone reaches the buttons), u must not undo.
    tw.xdo("key", "u")
    tw.settle(MAIN)
    tw.check_equal(dos_bits(top) & HIDDEN, 0, "Hidden of the folder after u typed into a box")
    tw.check_equal(text(ID_STATUS), DONE, "the status line after u typed into a box")
    check_offered(True, "after u typed into a box")
    tw.check_equal([control(i)["check"] for i in BOXES], boxes, "the boxes after u typed into one")
    tw.xdo("key", "alt+u")
    wait_status("  Undo: 1 put back.")
    tw.check_equal(dos_bits(top) & HIDDEN, HIDDEN, "Hidden of the folder after Alt+U")


tw.run_cases(
    a_letter_alone_in_a_box_does_not_undo,
    run_then_undo_by_a_click,
    undo_after_a_new_start_leaves_a_hand_change,
    a_killed_run_is_undone_after_a_new_start,
    keys_reach_the_undo_button_and_alt_u_undoes,
)
