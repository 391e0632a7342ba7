"""The third state of the attribute boxes, "as it is", under Wine with real input: right-click,
Shift+F10 and a left click take a box through its states, each with the box's own check state as
BM_GETCHECK gives it and as a screen reader reads it through oleacc; a Run on a profile-like tree
with the file Read-only box cleared and Hidden and System "as it is" takes Read-only off every file
and leaves every Hidden and System bit, and Undo puts all back; the states come back after a new
start, stored beside the boxes' "_Checked" values."""

import os
import stat

import tarvik_wine as tw
from main_window import *  # noqa: F401,F403 (the driving helpers and control ids)

BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE = "0", "1", "2"
STATE_SYSTEM_CHECKED, STATE_SYSTEM_MIXED = 0x10, 0x20
SETTINGS_KEY = r"HKCU\Software\Tarvik\TarvikAttributes"
MAIN_KEY = SETTINGS_KEY + r"\Main"

# A user profile copied from an old machine: (path, folder, DOS bits, read-only).
PROFILE = [
    ("", True, 0, False),
    ("AppData", True, HIDDEN, False),
    ("AppData/Roaming", True, 0, False),
    ("AppData/Roaming/settings.ini", False, HIDDEN, True),
    ("NTUSER.DAT", False, HIDDEN | SYSTEM, True),
    ("Documents", True, 0, False),
    ("Documents/desktop.ini", False, HIDDEN | SYSTEM, False),
    ("Documents/from the CD.txt", False, 0, True),
    ("Documents/letter.txt", False, 0, False),
    ("Favorites", True, SYSTEM, False),
    ("Favorites/desktop.ini", False, HIDDEN | SYSTEM, True),
]


def make_profile():
    return make_tree(os.path.join(tw.work_dir("profile"), "Profile"), PROFILE)


def profile_state(top):
    return {relative: (dos_bits(os.path.join(top, relative)),
                       not stat.S_IMODE(os.lstat(os.path.join(top, relative)).st_mode) & 0o200)
            for relative, _, _, _ in PROFILE}


def check_state(box_id):
    return control(box_id)["check"]


def right_click(box_id):
    left, top, right, bottom = rect(control(box_id))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "3")


def wait_check(box_id, expected, after):
    tw.wait_for("box %d to read %s after %s" % (box_id, expected, after), lambda: check_state(box_id) == expected,
                observe=lambda: check_state(box_id))


def read_box(box_id):
    """(checked, mixed) as a screen reader reads the box through oleacc."""
    state = [s for i, s, _, _, _ in tw.read_controls(MAIN) if i == box_id][0]
    return bool(state & STATE_SYSTEM_CHECKED), bool(state & STATE_SYSTEM_MIXED)


def a_box_goes_through_its_states_by_mouse_and_keyboard():
    launch()
    # Right-click: "as it is"; again: back to what it was (checked, for the design's file Archive box).
    wait_check(ID_ARCHIVE_F, BST_CHECKED, "the start")
    right_click(ID_ARCHIVE_F)
    wait_check(ID_ARCHIVE_F, BST_INDETERMINATE, "a right-click")
    tw.check_equal(read_box(ID_ARCHIVE_F), (False, True), "the box read through oleacc (checked, mixed)")
    right_click(ID_ARCHIVE_F)
    wait_check(ID_ARCHIVE_F, BST_CHECKED, "a second right-click")
    tw.check_equal(read_box(ID_ARCHIVE_F), (True, False), "the box read through oleacc (checked, mixed)")

    # From the keyboard: Shift+F10 and the menu key on the focused box, Space to check it.
    tab_through([ID_FOLDER, ID_ARCHIVE_D])
    tw.xdo("key", "shift+F10")
    wait_check(ID_ARCHIVE_D, BST_INDETERMINATE, "Shift+F10")
    tw.xdo("key", "Menu")
    wait_check(ID_ARCHIVE_D, BST_UNCHECKED, "the menu key")
    tw.xdo("key", "shift+F10")
    wait_check(ID_ARCHIVE_D, BST_INDETERMINATE, "Shift+F10 again")
    tw.xdo("key", "space")
    wait_check(ID_ARCHIVE_D, BST_CHECKED, "Space on a box as it is")
    tw.xdo("key", "space")
    wait_check(ID_ARCHIVE_D, BST_UNCHECKED, "Space")

    # A left click on a box "as it is" checks it, then toggles as always.
    right_click(ID_HIDDEN_D)
    wait_check(ID_HIDDEN_D, BST_INDETERMINATE, "a right-click")
    click(ID_HIDDEN_D)
    wait_check(ID_HIDDEN_D, BST_CHECKED, "a left click on a box as it is")
    click(ID_HIDDEN_D)
    wait_check(ID_HIDDEN_D, BST_UNCHECKED, "a left click")


def a_profile_loses_read_only_and_keeps_hidden_and_system_then_undo():
    top = make_profile()
    before = profile_state(top)
    program = start(tw.wine_path(top))
    for box in BOXES:
        set_box(box, False)
    for box in (ID_HIDDEN_D, ID_SYSTEM_D, ID_HIDDEN_F, ID_SYSTEM_F):
        right_click(box)
        wait_check(box, BST_INDETERMINATE, "a right-click")
    click(ID_RUN)
    wait_status(DONE)
    expected = {relative: (bits, False) for relative, (bits, _) in before.items()}
    tw.check_equal(profile_state(top), expected, "the profile after the Run (DOS bits, read-only)")

    click(ID_UNDO)
    changed = sum(1 for relative, value in before.items() if value[1])
    wait_status("  Undo: %d put back." % changed)
    tw.check_equal(profile_state(top), before, "the profile after the undo")

    # The states come back at the next start; the "_Checked" values keep the states beneath.
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")
    stored = tw.reg_query(MAIN_KEY)
    for name in ("faHiddenD_AsItIs", "faSysFileD_AsItIs", "faHiddenF_AsItIs", "faSysFileF_AsItIs"):
        tw.check_equal(stored.get(name), ("REG_SZ", "True"), "the stored value " + name)
    tw.check_equal(stored.get("faHiddenD_Checked"), ("REG_SZ", "False"), "the checked state beneath")
    assert "faArchiveD_AsItIs" not in stored, "a box never put in the state stores nothing: %r" % stored
    start()
    tw.check_equal([check_state(box) for box in BOXES],
                   [BST_UNCHECKED, BST_UNCHECKED, BST_INDETERMINATE, BST_INDETERMINATE] * 2,
                   "the boxes at the next start")


def a_store_without_the_new_values_shows_no_box_as_it_is():
    program = start()
    tw.check_equal([check_state(box) for box in BOXES], [BST_UNCHECKED] * 4 + [BST_CHECKED] + [BST_UNCHECKED] * 3,
                   "the boxes of a first start")
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")
    tw.check_equal(sorted(tw.reg_query(MAIN_KEY)), sorted([
        "FormVersion", "BrowseFolderDlg_Selection", "faArchiveD_Checked", "faArchiveF_Checked", "faHiddenD_Checked",
        "faHiddenF_Checked", "faReadOnlyD_Checked", "faReadOnlyF_Checked", "faSysFileD_Checked",
        "faSysFileF_Checked"]), "the values stored by a user who never used the state")


def without_stored_settings(case):
    """The case from a store without settings, and none left after it for the tests that follow."""
    def run():
        tw.reg_delete(SETTINGS_KEY)
        try:
            case()
        finally:
            tw.kill_all_programs()
            tw.reg_delete(SETTINGS_KEY)
    run.__name__ = case.__name__
    return run


tw.run_cases(*map(without_stored_settings, [
    a_store_without_the_new_values_shows_no_box_as_it_is,
    a_box_goes_through_its_states_by_mouse_and_keyboard,
    a_profile_loses_read_only_and_keeps_hidden_and_system_then_undo,
]))
