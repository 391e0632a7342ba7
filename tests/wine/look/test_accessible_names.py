"""What a screen reader reads of both windows: every visible control's accessible name, asked from
outside the process through oleacc (accessible_names.exe), as a screen reader asks. The picture-only
buttons carry the names of their hints, the About window's cross reads "Close" (not its symbol
letter "r"), the hidden second Run button is not read as a second "Run", and the Undo button, shown
once a Run has changed something, reads "Undo". Each button with a shortcut names it ("Alt+R", "F4"),
and the check boxes, which the program paints itself, read as check buttons, checked or not."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from main_window import (DONE, ID_STATUS, ID_UNDO, MAIN, launch, launch_with_undo_offered,  # noqa: E402
                         make_flat_tree, wait_status)

ABOUT = "About"
ID = {**tw.main_window_ids(), **tw.about_window_ids()}
ID_BTN_ABOUT, ID_BTN_RUN2 = ID["kIdBtnAbout"], ID["kIdBtnRun2"]
STATE_SYSTEM_INVISIBLE = 0x8000
STATE_SYSTEM_CHECKED, STATE_SYSTEM_MIXED = 0x10, 0x20
ROLE_SYSTEM_CHECKBUTTON = 0x2C
BOXES = [ID[n] for n in ("kIdFaArchiveD", "kIdFaReadOnlyD", "kIdFaHiddenD", "kIdFaSysFileD",
                         "kIdFaArchiveF", "kIdFaReadOnlyF", "kIdFaHiddenF", "kIdFaSysFileF")]

# Every control of each window, by id: the name it must be read by. None marks what a screen reader
# passes over: the containers and the rule, which show no text of their own, the logo, and the
# status line, which is empty until a command runs.
MAIN_NAMES = {
    ID["kIdTitlebar"]: "TarvikAttributes",
    ID["kIdBtnClose"]: "Exit",
    ID["kIdBtnAbout"]: "About",
    ID["kIdBtnRun"]: "Run",
    ID["kIdBtnJust"]: "just this one",
    ID["kIdPanel1"]: None,
    ID["kIdLabel1"]: "File or Folder:",
    ID["kIdEdFolder"]: "File or Folder:",  # the path field, named by the label before it
    ID["kIdBtnBrowseFolder"]: "Browse",
    ID["kIdGroupBox1"]: "Directory Attributes",
    ID["kIdGroupBox2"]: "File Attributes",
    ID["kIdFaArchiveD"]: "Archive", ID["kIdFaReadOnlyD"]: "Read-only",
    ID["kIdFaHiddenD"]: "Hidden", ID["kIdFaSysFileD"]: "System",
    ID["kIdFaArchiveF"]: "Archive", ID["kIdFaReadOnlyF"]: "Read-only",
    ID["kIdFaHiddenF"]: "Hidden", ID["kIdFaSysFileF"]: "System",
    ID["kIdStatusBar1"]: None,
}
ABOUT_NAMES = {
    ID["kIdAboutTitlebar"]: "About",
    ID["kIdAboutBtnSysClose"]: "Close",
    ID["kIdAboutImage1"]: None,
    ID["kIdAboutLabel1"]: "Tarvik",
    ID["kIdAboutLabel2"]: "Attributes",
    ID["kIdAboutLabel3"]: "Version 1.9",
    ID["kIdAboutLabel4"]: "",  # the legal line: any text, checked for being there below
    ID["kIdAboutLabel5"]: "",  # the contact line, likewise
    ID["kIdAboutLabel6"]: "Memory available to Windows:",
    ID["kIdAboutLabel7"]: "",  # the memory figure, likewise
    ID["kIdAboutBtnClose"]: "OK",
    ID["kIdAboutPanel2"]: None,
    ID["kIdAboutLabel8"]: "",  # the description, likewise
    ID["kIdAboutPanel1"]: None,
}


read_controls = tw.read_controls


def read_names(caption):
    """(id, state, name) of every control of the window, as oleacc gives them."""
    return [(i, state, name) for i, state, _, _, name in read_controls(caption)]


def shortcuts(caption, ids):
    """The keyboard shortcut each of the controls `ids` names, by id."""
    return {i: shortcut for i, _, _, shortcut, _ in read_controls(caption) if i in ids}


def check_names(caption, controls, expected):
    visible = [(i, name) for i, state, name in controls if not state & STATE_SYSTEM_INVISIBLE]
    listing = "\n".join("  %d %r" % c for c in visible)
    print("%s, visible controls as a screen reader reads them:\n%s" % (caption, listing), flush=True)
    wrong = ["control %d is not shown to screen readers" % i for i in sorted(set(expected) - {i for i, _ in visible})]
    for control_id, name in visible:
        if control_id not in expected:
            wrong.append("control %d, read as %r, is shown to screen readers but not expected" % (control_id, name))
            continue
        want = expected[control_id]
        if want is None:
            continue
        if (want == "" and not name.strip()) or (want != "" and name != want):
            wrong.append("control %d is read as %r, expected %s" % (control_id, name, repr(want) if want else "a text"))
    assert not wrong, "%s:\n  %s" % (caption, "\n  ".join(wrong))


def main_window_controls_have_names():
    launch()
    controls = read_names(MAIN)
    check_names(MAIN, controls, MAIN_NAMES)
    run2 = [state for i, state, _ in controls if i == ID_BTN_RUN2]
    tw.check_equal([bool(s & STATE_SYSTEM_INVISIBLE) for s in run2], [True], "BtnRun2 reported as invisible")
    runs = [name for i, state, name in controls if name == "Run" and not state & STATE_SYSTEM_INVISIBLE]
    tw.check_equal(runs, ["Run"], "visible controls read as \"Run\"")


def undo_button_has_its_name():
    launch_with_undo_offered()
    check_names(MAIN, read_names(MAIN), {**MAIN_NAMES, ID_UNDO: "Undo"})


# What a screen reader names as each button's shortcut in a new window, Run's from its "&R" marker.
SHORTCUTS = {
    ID["kIdBtnRun"]: "Alt+R",
    ID["kIdBtnJust"]: "Alt+J",
    ID["kIdBtnBrowseFolder"]: "F4",
    ID["kIdBtnAbout"]: "F1",
    ID["kIdBtnClose"]: "",
}


def buttons_name_their_shortcuts_and_boxes_read_as_check_buttons():
    launch()
    controls = read_controls(MAIN)
    tw.check_equal({i: s for i, _, _, s, _ in controls if i in SHORTCUTS}, SHORTCUTS, "the buttons' shortcuts")
    # The design's boxes: Archive for files alone is checked.
    boxes = {i: (role, state & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED)) for i, state, role, _, _ in controls
             if i in BOXES}
    expected = {i: (ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED if i == ID["kIdFaArchiveF"] else 0) for i in BOXES}
    tw.check_equal(boxes, expected, "the boxes' role and checked state")
    # A box checked with the keyboard reads as checked from then on.
    tw.xdo("key", "Tab")
    tw.wait_focus(MAIN, BOXES[0], after="Tab")
    tw.xdo("key", "space")
    tw.wait_for("the first box checked", lambda: tw.probe("control", MAIN, BOXES[0])["check"] == "1")
    state = [state for i, state, _, _, _ in read_controls(MAIN) if i == BOXES[0]]
    tw.check_equal([s & STATE_SYSTEM_CHECKED for s in state], [STATE_SYSTEM_CHECKED], "the first box's state")


def undo_names_alt_u_and_run_alt_r_after_a_run():
    launch_with_undo_offered()
    # The Run gave BtnRun its caption "&Run" back, marker and all.
    tw.check_equal(shortcuts(MAIN, (ID_UNDO, ID["kIdBtnRun"])), {ID_UNDO: "Alt+U", ID["kIdBtnRun"]: "Alt+R"},
                   "the shortcuts of Undo and Run after a Run")


ENTRIES = 20


def status_line_announces_each_command_end_once():
    """A screen reader is told to read out the status line once per command end, never for the paths
    a walk shows on it."""
    top = make_flat_tree(ENTRIES)
    launch('"%s"' % tw.wine_path(top))
    output = os.path.join(tw.work_dir("events"), "events.txt")
    # Two events end the helper: the Run's end and the undo's; a third would only come after.
    line = tw.command_line(tw.wine_path(tw.program("live_region_events.exe")), MAIN, ID_STATUS, 2, 60000)
    helper = tw.Started(tw.probe("start", "", line, tw.wine_path(output))["pid"], line)

    def printed(line):
        return lambda: os.path.exists(output) and line in open(output, encoding="utf-8").read()
    tw.wait_for("the event hook set", printed("hooked=1"), 20)
    tw.xdo("key", "alt+r")
    wait_status(DONE)
    # The helper reads the line's text when an event reaches it, a moment later: the undo, which
    # changes the text, starts once the Run's event has been read.
    tw.wait_for("the Run's end announced", printed("event.0="), 20)
    tw.xdo("key", "alt+u")
    wait_status("  Undo: %d put back." % ENTRIES)
    tw.check_equal(helper.wait(20), 0, "the helper's exit code")
    with open(output, encoding="utf-8") as f:
        lines = tw.parse_lines(f.read())
    events = [value for key, value in lines if key.startswith(("event.", "other."))]
    tw.check_equal(events, [DONE, "  Undo: %d put back." % ENTRIES], "the texts announced")


def about_window_controls_have_names():
    launch()
    left, top, right, bottom = (int(v) for v in tw.probe("control", MAIN, ID_BTN_ABOUT)["rect"].split(","))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
    tw.probe("window", ABOUT, 10000)
    check_names(ABOUT, read_names(ABOUT), ABOUT_NAMES)


tw.run_cases(main_window_controls_have_names, undo_button_has_its_name, about_window_controls_have_names,
             buttons_name_their_shortcuts_and_boxes_read_as_check_buttons,
             undo_names_alt_u_and_run_alt_r_after_a_run, status_line_announces_each_command_end_once)
