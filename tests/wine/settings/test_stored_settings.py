"""The stored settings under Wine: the key a first start makes, the ten values Exit writes, stored
values as the window shows them (case, blanks, wrong types, unknown texts, the selection's "\\"),
the settings version, and the save at a close request."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "main"))
from main_window import ID_CLOSE, click, set_box, start, wait_ready  # noqa: E402
from app_state import (BOX_VALUES, DESIGN_BOXES, SELECTION, SETTINGS_KEY, VERSION, box_states,  # noqa: E402
                       dismiss_error_box, forget_settings, seed_settings, stored_as_written, stored_section,
                       start_to_error_box, wait_error_box)


def exit_program(program):
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")


def boxes(**changes):
    """The design state with some boxes changed, by stored name."""
    result = dict(DESIGN_BOXES)
    result.update(changes)
    return result


def first_start_makes_an_empty_key():
    forget_settings()
    start()
    tw.check_equal(tw.reg_query(SETTINGS_KEY), {}, "values of the settings key while the first run goes on")
    tw.check_equal(stored_section(), None, "the section while the first run goes on")
    tw.check_equal(box_states(), DESIGN_BOXES, "boxes of a first start")


def exit_writes_the_ten_values():
    forget_settings()
    program = start()
    exit_program(program)
    tw.check_equal(stored_section(), stored_as_written("", DESIGN_BOXES), "the section after Exit")
    tw.check_equal(tw.reg_query(SETTINGS_KEY), {}, "values of the settings key itself")


def stored_boxes_case(seed, shown):
    """Seeded box values (some of them not usable) show on the boxes, and Exit writes what shows."""
    forget_settings()
    seed_settings(seed)
    program = start()
    tw.check_equal(box_states(), shown, "boxes after starting with %r" % (seed,))
    exit_program(program)
    tw.check_equal(stored_section(), stored_as_written("", shown), "the section after Exit")


def stored_selection_case(make_stored, make_written):
    """The stored selection comes back at Exit, with "\\" added when it names an existing folder."""
    top = tw.work_dir("selection")
    os.mkdir(os.path.join(top, "x y"))
    with open(os.path.join(top, "file.txt"), "w") as f:
        f.write("x")
    folder = tw.wine_path(top)
    forget_settings()
    seed_settings({SELECTION: make_stored(folder)})
    program = start()
    exit_program(program)
    tw.check_equal(stored_section(), stored_as_written(make_written(folder), DESIGN_BOXES),
                   "the section after starting with the selection %r" % make_stored(folder))


def version_case(version, applied):
    """With the settings version ``version`` the stored boxes are applied or not; either way Exit
    writes all ten values, with version 0."""
    forget_settings()
    seed_settings({VERSION: version, "faHiddenD_Checked": "True", "faArchiveF_Checked": "False"})
    program = start()
    shown = boxes(faHiddenD_Checked=True, faArchiveF_Checked=False) if applied else DESIGN_BOXES
    tw.check_equal(box_states(), shown, "boxes with the settings version %r" % version)
    exit_program(program)
    tw.check_equal(stored_section(), stored_as_written("", shown), "the section after Exit")


def version_of_the_wrong_type_is_reported():
    forget_settings()
    seed = {VERSION: ("REG_DWORD", "0"), "faHiddenD_Checked": "True", SELECTION: r"Z:\nowhere"}
    seed_settings(seed)
    before = stored_section()
    program = start_to_error_box()
    tw.check_equal(wait_error_box(), "Invalid data type for 'FormVersion'", "error box text")
    dismiss_error_box()
    wait_ready()
    tw.check_equal(box_states(), DESIGN_BOXES, "boxes after the error")
    exit_program(program)
    tw.check_equal(stored_section(), before, "the section after Exit: nothing written")


def close_request_saves_the_window_state():
    forget_settings()
    seed_settings({SELECTION: r"Z:\nowhere"})
    program = start()
    set_box(BOX_VALUES["faArchiveF_Checked"], False)
    set_box(BOX_VALUES["faSysFileD_Checked"], True)
    shown = box_states()
    tw.check_equal(shown, boxes(faArchiveF_Checked=False, faSysFileD_Checked=True), "boxes after clicking")
    # taskkill without /f asks politely: WM_CLOSE to the program's top-level windows.
    code, output = tw.run_to_end("taskkill", "/im", "TarvikAttributes.exe")
    tw.check_equal(code, 0, "taskkill (%s)" % output.strip())
    tw.check_equal(program.wait(20), 0, "exit code after the close request")
    tw.check_equal(stored_section(), stored_as_written(r"Z:\nowhere", shown), "the section after the close request")


try:
    tw.run_cases(
        first_start_makes_an_empty_key,
        exit_writes_the_ten_values,
        # Case and blanks do not matter; a number, another text or another type leave the box alone,
        # and the values after a wrong one still count.
        tw.case("stored_boxes_mixed_texts", stored_boxes_case, {
            "faArchiveD_Checked": ("REG_DWORD", "1"),
            "faArchiveF_Checked": "fAlSe",
            "faHiddenD_Checked": "tRuE",
            "faHiddenF_Checked": "yes",
            "faReadOnlyD_Checked": " True ",
            "faReadOnlyF_Checked": "1",
            "faSysFileD_Checked": "\tTRUE\t",
            "faSysFileF_Checked": "",
        }, boxes(faArchiveF_Checked=False, faHiddenD_Checked=True, faReadOnlyD_Checked=True, faSysFileD_Checked=True)),
        tw.case("stored_boxes_unusable_keep_the_design", stored_boxes_case, {
            "faArchiveF_Checked": ("REG_DWORD", "0"),
            "faArchiveD_Checked": "Truely",
            "faHiddenD_Checked": "T",
            "faReadOnlyF_Checked": "no",
            "faSysFileF_Checked": " ",
            "faHiddenF_Checked": "Fals",
        }, DESIGN_BOXES),
        tw.case("stored_boxes_all_set", stored_boxes_case, {name: "TRUE" for name in BOX_VALUES},
                {name: True for name in BOX_VALUES}),
        tw.case("selection_folder_gets_backslash", stored_selection_case,
                lambda folder: folder + r"\x y", lambda folder: folder + "\\x y\\"),
        tw.case("selection_folder_with_blanks_around", stored_selection_case,
                lambda folder: "  " + folder + "\\x y\t", lambda folder: folder + "\\x y\\"),
        tw.case("selection_folder_with_backslash", stored_selection_case,
                lambda folder: folder + "\\x y\\", lambda folder: folder + "\\x y\\"),
        tw.case("selection_file_kept", stored_selection_case,
                lambda folder: folder + r"\file.txt", lambda folder: folder + r"\file.txt"),
        tw.case("selection_missing_folder_kept", stored_selection_case,
                lambda folder: folder + r"\missing", lambda folder: folder + r"\missing"),
        tw.case("selection_empty", stored_selection_case, lambda folder: "", lambda folder: ""),
        tw.case("version_negative", version_case, "-1", False),
        tw.case("version_not_a_number", version_case, "abc", True),
        tw.case("version_higher", version_case, " 7 ", True),
        version_of_the_wrong_type_is_reported,
        close_request_saves_the_window_state,
    )
finally:
    # The later Wine tests of this run expect a first start of the program.
    forget_settings()
