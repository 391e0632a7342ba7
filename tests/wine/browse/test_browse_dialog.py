"""The browse dialog under Wine: opened by the browse button, centred, with its caption and title and
the edit box; the stored selection pre-selected; a selection confirmed with Return or OK lands in the
path field as the browser gives it and is what Exit stores; Esc or Cancel leaves the path field and
empties the stored selection.

Two rules are not checked here because Wine's folder browser cannot show them:
- "OK disabled at the start": the program disables OK when the browser reports it is ready, but Wine's
  browser then enables it again itself, once it has checked its first selection (the Desktop).
- "a path typed into the edit box and confirmed": Wine's browser ignores the edit box when OK is
  pressed and returns the item selected in the tree."""

import os
import sys
import tempfile
import time

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "main"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "settings"))
from main_window import ID_BROWSE, ID_CLOSE, ID_FOLDER, MAIN, click, rect, start, text, wait_ready  # noqa: E402
from app_state import (DESIGN_BOXES, SECTION_KEY, SELECTION, forget_settings, seed_settings,  # noqa: E402
                       stored_as_written, stored_section)

BROWSER = "Browse For Folder"
TITLE = "Choose a File or Folder:"
# The controls of Wine's (and Windows') folder browser.
ID_OK, ID_CANCEL = 1, 2
ID_TREE, ID_TITLE, ID_EDIT = 0x3741, 0x3742, 0x3745
SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
# Wine keeps the letters typed into a tree view as one search for about a second.
TREE_SEARCH_PAUSE = 1.1


def open_browser():
    """Opens the browser and waits until it is shown with the focus in its tree, holding the keyboard."""
    click(ID_BROWSE)
    return tw.wait_ready(BROWSER, ID_TREE, 10)


def browser_control(control_id):
    return tw.probe("control", BROWSER, control_id)


def edit_text():
    return browser_control(ID_EDIT)["text"]


def close_browser(how):
    """Ends the browser with a key ("Return", "Escape") or by clicking a button (ID_OK, ID_CANCEL)."""
    if isinstance(how, str):
        tw.xdo("key", how)
    else:
        left, top, right, bottom = rect(browser_control(how))
        tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
    tw.probe("gone", BROWSER, 10000)


def exit_program(program):
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")


def stored_selection():
    section = stored_section() or {}
    return section.get(SELECTION)


def dialog_opens_centred_with_its_texts():
    forget_settings()
    main = start()
    owner = tw.probe("window", MAIN)["hwnd"]
    browser = open_browser()
    tw.check_equal((browser["class"], browser["owner"]), ("#32770", owner),
                   "the browser: a dialog owned by the main window")
    left, top, right, bottom = rect(browser)
    width, height = right - left, bottom - top
    tw.check_equal((left, top), ((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2), "browser centred")
    title, tree, edit = tw.probe_many([["control", BROWSER, i] for i in (ID_TITLE, ID_TREE, ID_EDIT)])
    tw.check_equal((title["text"], title["visible"]), (TITLE, "1"), "the browser's title")
    assert rect(title)[3] <= rect(tree)[1], "the title %s is not above the tree %s" % (title["rect"], tree["rect"])
    tw.check_equal((edit["class"], edit["visible"]), ("Edit", "1"), "the browser's edit box")
    tw.check_equal(tw.probe("window", MAIN)["enabled"], "0", "main window enabled while the browser is open")
    close_browser("Escape")
    tw.wait_for("the main window enabled again", lambda: tw.probe("window", MAIN)["enabled"] == "1", 10)
    exit_program(main)


def stored_selection_is_preselected(confirm):
    """A stored folder is selected when the browser opens; confirming it puts the browser's path, without
    the "\\" the stored text gained, into the path field, and Exit stores that."""
    forget_settings()
    seed_settings({SELECTION: r"C:\windows\system32"})
    main = start()
    open_browser()
    tw.wait_for("the stored folder selected", lambda: edit_text() == "system32", 10)
    close_browser(confirm)
    tw.check_equal(text(ID_FOLDER), r"C:\windows\system32", "path field after confirming")
    exit_program(main)
    tw.check_equal(stored_selection(), ("REG_SZ", r"C:\windows\system32"), "selection stored at Exit")


def select_by_typing(name):
    """Selects an item among those the tree shows by typing its name, as a user would."""
    time.sleep(TREE_SEARCH_PAUSE)
    tw.xdo("type", "--delay", "5", name)
    tw.wait_for("%r selected in the tree" % name, lambda: edit_text() == name, 10)


def navigate_to(path):
    """Selects a folder in the tree with the keyboard, starting from the Desktop. Wine hides names that
    start with a dot, so no folder on the way may have one."""
    # The Desktop's first child is "/", drive Z:. Each level: open it, then type the child's name.
    tw.xdo("key", "Down")
    tw.wait_for("the Z: drive selected", lambda: edit_text() == "/", 10)
    for name in os.path.abspath(path).split(os.sep)[1:]:
        tw.xdo("key", "Right")
        select_by_typing(name)


def navigated_selection_is_confirmed(confirm):
    """A folder reached through the tree with the keyboard, confirmed, becomes the path field's text
    exactly, and Exit stores it along with the unchanged boxes."""
    parent = os.path.join(tw.work_dir("browse"), "Parent dir")
    target = os.path.join(parent, "x y")
    os.makedirs(target)
    # No blank in the file's name: Wine's tree search skips a typed blank, so "a file.txt" would stop
    # at the first "a..." item shown anywhere above it in the tree (a file in /tmp, say).
    with open(os.path.join(parent, "a_file.txt"), "w") as f:
        f.write("x")
    forget_settings()
    main = start()
    open_browser()
    navigate_to(parent)
    # The tree lists files too.
    tw.xdo("key", "Right")
    select_by_typing("a_file.txt")
    select_by_typing("x y")
    close_browser(confirm)
    expected = tw.wine_path(target)
    tw.check_equal(text(ID_FOLDER), expected, "path field after confirming")
    exit_program(main)
    tw.check_equal(stored_section(), stored_as_written(expected, DESIGN_BOXES), "settings stored at Exit")


def stored_selection_text():
    """The stored selection as (type, data), read through the wide registry call (CJK whole)."""
    return tw.reg_query(SECTION_KEY, SELECTION)


def open_only_child(name):
    """Opens the selected folder and selects its one child, without typing its name."""
    tw.xdo("key", "Right")
    tw.xdo("key", "Right")
    tw.wait_for("%r selected in the tree" % name, lambda: edit_text() == name, 10)


def long_cjk_path_is_confirmed_whole():
    """A folder whose path is 129 characters of which 97 are CJK letters (over 320 bytes of UTF-8) lands
    in the path field and in the stored selection exactly: a path that a MAX_PATH byte buffer would cut
    into another one."""
    # Under /tmp, so that the path's length does not depend on where the build lives.
    base = tempfile.mkdtemp(prefix="tarvik-cjk-", dir="/tmp")
    try:
        first = "日" * 45
        start_length = len(tw.wine_path(os.path.join(base, "cjk", first))) + 1
        second = "本" * (129 - start_length)
        target = os.path.join(base, "cjk", first, second)
        os.makedirs(target)
        expected = tw.wine_path(target)
        tw.check_equal((len(expected), len(expected.encode("utf-8")) > 260), (129, True), "the path's length")
        forget_settings()
        main = start()
        open_browser()
        navigate_to(os.path.join(base, "cjk"))
        open_only_child(first)
        open_only_child(second)
        close_browser(ID_OK)
        tw.check_equal(text(ID_FOLDER), expected, "path field after confirming")
        exit_program(main)
        tw.check_equal(stored_selection_text(), ("REG_SZ", expected), "selection stored at Exit")
    finally:
        tw.remove_tree(base)


def cancel_keeps_the_path_and_empties_the_selection(cancel):
    forget_settings()
    seed_settings({SELECTION: r"C:\windows"})
    main = start(r"Z:\tmp")
    open_browser()
    close_browser(cancel)
    wait_ready()
    tw.check_equal(text(ID_FOLDER), r"Z:\tmp", "path field after cancelling")
    exit_program(main)
    tw.check_equal(stored_section(), stored_as_written("", DESIGN_BOXES), "settings stored at Exit")


try:
    tw.run_cases(
        dialog_opens_centred_with_its_texts,
        tw.case("preselected_confirmed_with_return", stored_selection_is_preselected, "Return"),
        tw.case("preselected_confirmed_with_ok", stored_selection_is_preselected, ID_OK),
        tw.case("navigated_confirmed_with_return", navigated_selection_is_confirmed, "Return"),
        tw.case("navigated_confirmed_with_ok", navigated_selection_is_confirmed, ID_OK),
        long_cjk_path_is_confirmed_whole,
        tw.case("cancelled_with_escape", cancel_keeps_the_path_and_empties_the_selection, "Escape"),
        tw.case("cancelled_with_the_button", cancel_keeps_the_path_and_empties_the_selection, ID_CANCEL),
    )
finally:
    # The later Wine tests of this run expect a first start of the program.
    forget_settings()
