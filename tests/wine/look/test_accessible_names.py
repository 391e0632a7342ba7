"""What a screen reader reads of both windows: every visible control's accessible name, asked from
outside the process through oleacc (accessible_names.exe), as a screen reader asks. The picture-only
buttons carry the names of their hints, the About window's cross reads "Close" (not its symbol
letter "r"), the hidden second Run button is not read as a second "Run", and the Undo button, shown
once a Run has changed something, reads "Undo"."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from main_window import ID_UNDO, MAIN, launch, launch_with_undo_offered  # noqa: E402

ABOUT = "About"
ID = {**tw.main_window_ids(), **tw.about_window_ids()}
ID_BTN_ABOUT, ID_BTN_RUN2 = ID["kIdBtnAbout"], ID["kIdBtnRun2"]
STATE_SYSTEM_INVISIBLE = 0x8000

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


def read_names(caption):
    """(id, state, name) of every control of the window, as oleacc gives them."""
    code, output = tw.run_to_end(tw.program("accessible_names.exe"), caption, 10000)
    lines = tw.parse_lines(output)
    if code != 0:
        raise AssertionError("accessible_names %s failed (%d): %r" % (caption, code, lines))
    controls = []
    for key, value in lines:
        if key.startswith("control."):
            control_id, state, name = value.split("|", 2)
            controls.append((int(control_id), int(state, 16), name))
    return controls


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


def about_window_controls_have_names():
    launch()
    left, top, right, bottom = (int(v) for v in tw.probe("control", MAIN, ID_BTN_ABOUT)["rect"].split(","))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
    tw.probe("window", ABOUT, 10000)
    check_names(ABOUT, read_names(ABOUT), ABOUT_NAMES)


tw.run_cases(main_window_controls_have_names, undo_button_has_its_name, about_window_controls_have_names)
