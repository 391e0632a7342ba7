"""What TarvikAttributes leaves behind under Wine, read from outside: its stored settings, its keys
under the classes root, and its error box. Shared by the Wine tests of the settings, the Explorer
command and the browse dialog."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "main"))
from main_window import (ID_ARCHIVE_D, ID_ARCHIVE_F, ID_HIDDEN_D, ID_HIDDEN_F, ID_MESSAGE_TEXT,  # noqa: E402
                         ID_READ_ONLY_D, ID_READ_ONLY_F, ID_SYSTEM_D, ID_SYSTEM_F, MAIN, control, start_exe)

VENDOR_KEY = r"HKCU\Software\Tarvik"
SETTINGS_KEY = VENDOR_KEY + r"\TarvikAttributes"
SECTION_KEY = SETTINGS_KEY + r"\Main"
SELECTION = "BrowseFolderDlg_Selection"
VERSION = "FormVersion"

# The stored name of each attribute box.
BOX_VALUES = {
    "faArchiveD_Checked": ID_ARCHIVE_D,
    "faArchiveF_Checked": ID_ARCHIVE_F,
    "faHiddenD_Checked": ID_HIDDEN_D,
    "faHiddenF_Checked": ID_HIDDEN_F,
    "faReadOnlyD_Checked": ID_READ_ONLY_D,
    "faReadOnlyF_Checked": ID_READ_ONLY_F,
    "faSysFileD_Checked": ID_SYSTEM_D,
    "faSysFileF_Checked": ID_SYSTEM_F,
}
# The boxes as the window is designed: only the files' Archive is checked.
DESIGN_BOXES = {name: name == "faArchiveF_Checked" for name in BOX_VALUES}

# The class of Wine's message box dialog, which the error box is; its text is ID_MESSAGE_TEXT.
DIALOG_CLASS = "#32770"


def forget_settings():
    """Deletes everything the program has stored, so that the next start is a first start."""
    tw.reg_delete(VENDOR_KEY)
    if tw.reg_query(VENDOR_KEY) is not None:
        raise tw.WineTestError("could not delete %s" % VENDOR_KEY)


def seed_settings(values):
    """Stores values the way an earlier run (or a user) left them: name -> text, or name -> (type, data)."""
    # Only values: Wine's "reg add" of a bare key gives it an empty unnamed value too.
    for name, value in values.items():
        kind, data = value if isinstance(value, tuple) else ("REG_SZ", value)
        tw.reg_add(SECTION_KEY, name, data, kind)


def stored_section():
    """The values under "Main" as name -> (type, data); None when the section does not exist."""
    return tw.reg_query(SECTION_KEY)


def stored_as_written(selection, boxes):
    """The section as the program writes it at the end: all ten values, as text."""
    values = {VERSION: ("REG_SZ", "0"), SELECTION: ("REG_SZ", selection)}
    for name, checked in boxes.items():
        values[name] = ("REG_SZ", "True" if checked else "False")
    return values


def box_states():
    """The check state of the eight attribute boxes, by stored name, read in one start of the probe."""
    names = list(BOX_VALUES)
    results = tw.probe_many([["control", MAIN, BOX_VALUES[name]] for name in names])
    return {name: result["check"] == "1" for name, result in zip(names, results)}


registry_tree = tw.registry_tree


def error_boxes():
    """The program's visible error boxes: dialogs whose caption is the program's name."""
    boxes = []
    for key, value in tw.probe("list").items():
        if not key.startswith("window."):
            continue
        hwnd, pid, visible, class_name, caption = value.split("|", 4)
        if visible == "1" and class_name == DIALOG_CLASS and caption == MAIN:
            boxes.append({"hwnd": hwnd, "pid": pid})
    return boxes


def start_to_error_box(exe=None):
    """Starts the program (the build's, or ``exe``) and waits until it shows an error box (before its
    main window); returns the Program. Started once more if Wine did not start it (see start_exe)."""
    return start_exe(exe or tw.main_program(), until=("the error box", error_boxes))


def wait_error_box(timeout=20):
    """Waits for the error box and returns its text; fails when it does not come."""
    tw.wait_for("the error box", lambda: error_boxes(), timeout)
    # The main window is not shown yet while the box is up, so the caption finds the box.
    box = tw.probe("window", MAIN)
    tw.check_equal(box["class"], DIALOG_CLASS, "class of the window carrying the error")
    return tw.probe("control", MAIN, ID_MESSAGE_TEXT)["text"]


def dismiss_error_box():
    tw.check_equal(control(1)["text"], "OK", "the error box's button")
    tw.wait_keyboard(MAIN)
    tw.xdo("key", "Return")
    tw.wait_for("the error box to close", lambda: not error_boxes(), 10)
