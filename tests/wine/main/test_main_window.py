"""The main window under Wine: argument 1, Run, "just this one", the empty-path message, Cancel,
Exit and About during a walk, the status line after being covered and moved, the Alt+R accelerator,
the command keys (F4 and Alt+Down for the browser, F1 for About, Alt+J for "just this one"), the Tab order (with the status line in it while it has failures to show), the title-bar drag and the
look."""

import os

import tarvik_wine as tw
from main_window import *  # noqa: F401,F403 (the driving helpers and control ids)


def argument_case(arguments, expected):
    launch(arguments)
    tw.check_equal(text(ID_FOLDER), expected, "path field after starting with %r" % (arguments,))


def run_changes_the_whole_tree():
    top = os.path.join(tw.work_dir("run"), "top")
    os.makedirs(os.path.join(top, "sub", "deeper"))
    files = [os.path.join(top, "a.txt"), os.path.join(top, "sub", "b.txt"), os.path.join(top, "sub", "deeper", "c.txt")]
    for path in files:
        with open(path, "w") as f:
            f.write("x")
        set_dos_bits(path, SYSTEM)
    os.chmod(files[1], 0o444)
    launch('"%s"' % tw.wine_path(top))
    # Files get Hidden (and Archive, as designed); System and Read-only go. Folders get Hidden too.
    set_box(ID_HIDDEN_F, True)
    set_box(ID_HIDDEN_D, True)
    click(ID_RUN)
    wait_status(DONE)
    tw.check_equal(text(ID_RUN), "&Run", "Run button caption after the run")
    tw.check_equal([dos_bits(p) & (HIDDEN | SYSTEM) for p in files], [HIDDEN] * 3, "files' Hidden/System")
    tw.check_equal([read_only(p) for p in files], [False] * 3, "files' read-only state")
    folders = [top, os.path.join(top, "sub"), os.path.join(top, "sub", "deeper")]
    tw.check_equal([dos_bits(p) & (HIDDEN | SYSTEM) for p in folders], [HIDDEN] * 3, "folders' Hidden/System")


def run_says_which_entries_it_could_not_change():
    # Wine lists names Windows forbids, but every call on them fails.
    top = os.path.join(tw.work_dir("failing"), "top")
    os.mkdir(top)
    forbidden = [os.path.join(top, "star*.txt"), os.path.join(top, "what?.txt")]
    plain = os.path.join(top, "plain.txt")
    write_files(forbidden + [plain], SYSTEM)
    launch('"%s"' % tw.wine_path(top))
    click(ID_RUN)
    wait_status(TWO_NOT_CHANGED)
    tw.check_equal(dos_bits(plain) & SYSTEM, 0, "System of the file that could be changed")
    tw.check_equal([dos_bits(p) & SYSTEM for p in forbidden], [SYSTEM] * 2, "System of the forbidden names")

    lines = failures_box_text().split("\n")
    tw.check_equal(lines[0], "2 entries could not be changed:", "first line of the box")
    # Each failure: a blank line, its path, the system's reason; in the order Wine lists them.
    paths = sorted(lines[2::3])
    tw.check_equal(paths, sorted(tw.wine_path(p) for p in forbidden), "paths in the box")
    reasons = lines[3::3]
    tw.check_equal(len(reasons), 2, "reasons in the box")
    assert all(reason.strip() and not reason.startswith("Error ") for reason in reasons), \
        "the system's reasons: %r" % reasons
    tw.check_equal(text(ID_STATUS), TWO_NOT_CHANGED, "status line after the box")

    # "just this one" on one of them names it and the system's reason.
    what = tw.wine_path(forbidden[1])
    # One main window at a time: both would stand at the same place on the screen.
    tw.kill_all_programs()
    launch('"%s"' % what)
    click(ID_JUST)
    wait_status("  Could not change %s: %s" % (what, reasons[lines[2::3].index(what)]))
    text_after = failures_box_text()
    tw.check_equal(text_after.split("\n"), ["1 entry could not be changed:", "", what, reasons[lines[2::3].index(what)]],
                   "the box after \"just this one\"")


def keys_reach_the_details_and_a_clean_run_takes_them_away():
    top = os.path.join(tw.work_dir("keys"), "top")
    os.mkdir(top)
    forbidden = [os.path.join(top, "star*.txt"), os.path.join(top, "what?.txt")]
    write_files(forbidden + [os.path.join(top, "plain.txt")], SYSTEM)
    launch('"%s"' % tw.wine_path(top))
    tw.check_equal(status_line_is_a_tab_stop(), False, "status line a tab stop before any run")
    tw.xdo("key", "alt+r")  # the focus stays in the path field
    wait_status(TWO_NOT_CHANGED)
    tw.check_equal(status_line_is_a_tab_stop(), True, "status line a tab stop with failures to show")
    # After the last box Tab reaches the status line, then the Undo button (the Run changed plain.txt),
    # and from there goes round to the path field; Shift+Tab from the path field comes back to them.
    tab_through([ID_FOLDER] + BOXES + [ID_STATUS, ID_UNDO, ID_FOLDER])
    tw.xdo("key", "shift+Tab")
    tw.wait_focus(MAIN, ID_UNDO, after="Shift+Tab from the path field")
    tw.xdo("key", "shift+Tab")
    tw.wait_focus(MAIN, ID_STATUS, after="Shift+Tab from the Undo button")

    # Enter and Space each show the box; once it is closed, the focus is back on the status line.
    for key in ("Return", "space"):
        tw.xdo("key", key)
        lines = read_and_close_not_changed_box().split("\n")
        tw.check_equal(lines[0], "2 entries could not be changed:", "first line of the box after %s" % key)
        tw.check_equal(sorted(lines[2::3]), sorted(tw.wine_path(p) for p in forbidden), "paths after %s" % key)
        tw.wait_focus(MAIN, ID_STATUS, after="closing the box opened by %s" % key)
    tw.check_equal(text(ID_STATUS), TWO_NOT_CHANGED, "status line after the boxes")

    # A new run from the status line takes its details: the focus goes to the path field, and after this
    # clean run the Tab order is the one without the status line again. It changes nothing, so the
    # first Run is still the one to undo.
    for path in forbidden:
        os.remove(path)
    tw.xdo("key", "alt+r")
    wait_status(DONE)
    tw.wait_focus(MAIN, ID_FOLDER, after="a run started with the focus on the status line")
    tw.check_equal(status_line_is_a_tab_stop(), False, "status line a tab stop after a clean run")
    tab_through([ID_FOLDER] + BOXES + [ID_UNDO, ID_FOLDER])
    for expected in (ID_UNDO, ID_SYSTEM_F):
        tw.xdo("key", "shift+Tab")
        tw.wait_focus(MAIN, expected, after="Shift+Tab back from the path field after the clean run")


def path_case(button, name, not_found):
    """A command on `name` in a new empty folder: "Path not found" (as typed) or, for a wildcard
    matching nothing there, the done line."""
    path = tw.wine_path(tw.work_dir("missing")) + "\\" + name
    launch('"%s"' % path)
    click(button)
    wait_status("  Path not found: " + path if not_found else DONE)


def a_clean_tree_with_links_ends_with_the_done_line():
    base = tw.work_dir("clean")
    top = os.path.join(base, "top")
    os.makedirs(os.path.join(top, "sub"))
    outside = os.path.join(base, "outside.txt")
    write_files([os.path.join(top, "a.txt"), os.path.join(top, "sub", "b.txt"), outside], SYSTEM)
    # Links are left alone on purpose under Wine: no failure.
    os.symlink(outside, os.path.join(top, "file_link"))
    os.symlink(base, os.path.join(top, "folder_link"))
    launch('"%s"' % tw.wine_path(top))
    click(ID_RUN)
    wait_status(DONE)
    tw.check_equal(dos_bits(os.path.join(top, "sub", "b.txt")) & SYSTEM, 0, "System of a file in the tree")
    tw.check_equal(dos_bits(outside) & SYSTEM, SYSTEM, "System of the link's target")


def just_this_one_changes_the_folder_alone():
    top = os.path.join(tw.work_dir("just"), "top")
    os.makedirs(os.path.join(top, "sub"))
    inner = os.path.join(top, "inner.txt")
    with open(inner, "w") as f:
        f.write("x")
    for path in (top, os.path.join(top, "sub"), inner):
        set_dos_bits(path, HIDDEN)
    launch('"%s"' % tw.wine_path(top))
    click(ID_JUST)
    wait_status(DONE)
    tw.check_equal(dos_bits(top) & HIDDEN, 0, "Hidden of the folder itself")
    tw.check_equal([dos_bits(os.path.join(top, "sub")) & HIDDEN, dos_bits(inner) & HIDDEN], [HIDDEN, HIDDEN],
                   "Hidden below the folder")
    tw.check_equal(text(ID_JUST), "just this one", "caption of the button")


def empty_path_shows_the_information_box():
    launch()
    click(ID_RUN)
    # Shown and active: found earlier, the box may still be hidden at the place it is made at.
    box = tw.wait_keyboard("Information")
    tw.check_equal(tw.probe("window", MAIN)["enabled"], "0", "main window enabled under the box")
    tw.xdo("key", "Return")
    tw.probe("gone", "Information", 10000)
    tw.wait_focus(MAIN, ID_FOLDER)
    tw.check_equal(text(ID_STATUS), "", "status line after the message")
    tw.check_equal(text(ID_RUN), "&Run", "Run caption after the message")
    left, top, right, bottom = rect(box)
    tw.check_equal((left, top), ((1024 - (right - left)) // 2, (768 - (bottom - top)) // 2),
                   "the message box centred on the screen")


def start_walking():
    """Clicks Run and waits until the walk is under way (the button reads "Cancel")."""
    click(ID_RUN)
    tw.probe("wait-text", MAIN, ID_RUN, "Cancel", 20000)


def cancel_stops_a_long_walk_early():
    top = make_flat_tree(3000)
    launch('"%s"' % tw.wine_path(top))
    start_walking()
    click(ID_RUN)
    wait_status(DONE)
    tw.check_equal(text(ID_RUN), "&Run", "Run caption after cancelling")
    left = still_with(top, HIDDEN)
    assert 0 < left < 3000, "a cancelled walk must stop early: %d of 3000 files still hidden" % left


def exit_during_a_walk_ends_the_program():
    top = make_flat_tree(3000)
    program = start(tw.wine_path(top))
    start_walking()
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code")
    left = still_with(top, HIDDEN)
    assert left > 0, "the walk should have stopped before the end"


ABOUT = "About"


def status_line_region():
    left, top, _, _ = window_rect()
    return (left + 1, top + 240, left + 253, top + 251)


def status_line_pixels(name):
    """The status line's inside (the outline left out) as it shows on the screen."""
    left, top, _, _ = window_rect()
    shot = tw.screenshot(os.path.join(tw.work_dir("status"), name + ".png"))
    return [tw.pixel(shot, left + x, top + y) for y in range(240, 251) for x in range(1, 253)]


def wait_main_active():
    tw.probe("gone", ABOUT, 10000)
    tw.wait_for("the main window active again",
                lambda: (lambda w: w["enabled"] == "1" and w["active_hwnd"] == w["hwnd"])(tw.probe("window", MAIN)))
    tw.settle(MAIN, status_line_region())  # the exposed parts' paint


def about_during_a_walk_and_the_status_line_after_covering_and_moving():
    top = make_flat_tree(3000)
    launch('"%s"' % tw.wine_path(top))
    start_walking()
    click(ID_ABOUT)
    tw.wait_ready(ABOUT, timeout=10)  # over the walk
    # The About window runs inside the walk's pump: the walk waits, its status line reads one entry.
    walking = text(ID_STATUS)
    assert walking.startswith("  " + tw.wine_path(top) + "\\"), "status line under the About window: %r" % walking
    # Two round trips through the main window's thread: a walk still going would have moved on.
    tw.settle(MAIN)
    tw.check_equal(text(ID_STATUS), walking, "status line while the About window is open")
    tw.wait_keyboard(ABOUT)
    tw.xdo("key", "Escape")
    wait_status(DONE)
    tw.check_equal(still_with(top, HIDDEN), 0, "files left hidden after the walk went on")

    shown = status_line_pixels("done")
    assert (0, 0, 0) in shown and (215, 215, 200) in shown, "the status line shows no text: %s" % sorted(set(shown))
    # Covered by the About window (larger, centred on the same screen) and uncovered again.
    click(ID_ABOUT)
    tw.wait_ready(ABOUT, timeout=10)
    tw.wait_keyboard(ABOUT)
    tw.xdo("key", "Escape")
    wait_main_active()
    tw.check_equal(status_line_pixels("uncovered") == shown, True, "status line after being covered and uncovered")
    # Moved by its title bar.
    left, top_y, _, _ = window_rect()
    tw.xdo("mousemove", left + 10, top_y + 5, "mousedown", "1")
    tw.xdo("mousemove", left + 50, top_y + 45)
    tw.xdo("mouseup", "1")
    tw.wait_for("the window to move", lambda: window_rect()[:2] != [left, top_y])
    tw.settle(MAIN, status_line_region())
    tw.check_equal(status_line_pixels("moved") == shown, True, "status line after the window moved")
    tw.check_equal(text(ID_STATUS), DONE, "status line text read through WM_GETTEXT")


def alt_r_runs_every_time():
    """Each Run gives BtnRun its marked letter back, so Alt+R three times in a row runs three times."""
    top = os.path.join(tw.work_dir("alt"), "top")
    os.mkdir(top)
    launch('"%s"' % tw.wine_path(top))
    for run in range(1, 4):
        set_dos_bits(top, HIDDEN)
        tw.xdo("key", "alt+r")
        # The status line reads the done text from the Run before: the changed folder tells this one.
        tw.wait_for("Alt+R number %d to run" % run, lambda: dos_bits(top) & HIDDEN == 0)
        tw.probe("wait-text", MAIN, ID_RUN, "&Run", 20000)
        wait_status(DONE)
        tw.check_equal((text(ID_RUN), text(ID_RUN2)), ("&Run", "&Run"), "captions after Alt+R number %d" % run)


def the_visible_button_cancels_a_run_of_the_hidden_one():
    """During a Run, Alt+R reaches the hidden second button (the visible one reads "Cancel"), which
    starts a Run nested in the first; the visible button reads "Cancel" throughout, and cancels."""
    top = make_flat_tree(20000)  # long enough for both clicks
    launch('"%s"' % tw.wine_path(top))
    start_walking()
    tw.xdo("key", "alt+r")
    tw.probe("wait-text", MAIN, ID_RUN2, "Cancel", 20000)
    tw.check_equal(text(ID_RUN), "Cancel", "the visible button during the nested Run")
    click(ID_RUN)  # stops the nested Run; the first goes on
    tw.probe("wait-text", MAIN, ID_RUN2, "&Run", 20000)
    tw.probe("wait-text", MAIN, ID_RUN, "Cancel", 20000)
    click(ID_RUN)  # stops the first
    wait_status(DONE)
    tw.check_equal((text(ID_RUN), text(ID_RUN2)), ("&Run", "&Run"), "captions after both Runs")


BROWSER = "Browse For Folder"
ID_BROWSER_TREE = 0x3741


def keys_open_the_folder_browser():
    """F4 anywhere in the window and Alt+Down in the path field open the browser, as its button does."""
    launch()
    for keys, focus in (("F4", ID_FOLDER), ("alt+Down", ID_FOLDER), ("F4", ID_ARCHIVE_D)):
        if focus != ID_FOLDER:
            tw.xdo("key", "Tab")
        tw.wait_focus(MAIN, focus, after="Tab")
        tw.xdo("key", keys)
        tw.wait_ready(BROWSER, ID_BROWSER_TREE, 10)
        tw.check_equal(tw.probe("window", MAIN)["enabled"], "0", "the main window under the browser")
        tw.xdo("key", "Escape")
        tw.probe("gone", BROWSER, 10000)
        tw.wait_keyboard(MAIN)
    # Down without Alt, and Alt+Down in a box, are no command.
    tw.xdo("key", "Tab")
    tw.wait_focus(MAIN, ID_ARCHIVE_D, after="Tab")
    for keys in ("Down", "alt+Down"):
        tw.xdo("key", keys)
        tw.settle(MAIN)
        tw.check_equal(tw.probe("window", BROWSER, check=False)["ok"], False, "a browser after %s in a box" % keys)


def f1_opens_about_and_no_key_of_the_main_window_reaches_past_it():
    launch()
    tw.xdo("key", "F1")
    tw.wait_ready(ABOUT, timeout=10)
    # Under the modal About window the main window's keys do nothing.
    tw.xdo("key", "F4")
    tw.settle(ABOUT)
    tw.check_equal(tw.probe("window", BROWSER, check=False)["ok"], False, "a browser opened by F4 over About")
    tw.xdo("key", "Escape")
    tw.probe("gone", ABOUT, 10000)
    wait_ready()


def alt_j_runs_just_this_one():
    top = os.path.join(tw.work_dir("alt-j"), "top")
    os.mkdir(top)
    inside = os.path.join(top, "inside.txt")
    write_files([inside], HIDDEN)
    set_dos_bits(top, HIDDEN)
    launch('"%s"' % tw.wine_path(top))
    # The letter alone, typed into a box, is no command.
    tw.xdo("key", "Tab")
    tw.wait_focus(MAIN, ID_ARCHIVE_D, after="Tab")
    tw.xdo("key", "j")
    tw.settle(MAIN)
    tw.check_equal((text(ID_STATUS), dos_bits(top) & HIDDEN), ("", HIDDEN), "status and folder after j in a box")
    tw.xdo("key", "alt+j")
    wait_status(DONE)
    tw.check_equal((dos_bits(top) & HIDDEN, dos_bits(inside) & HIDDEN), (0, HIDDEN),
                   "Hidden of the folder and of its file after Alt+J")
    tw.check_equal(text(ID_JUST), "just this one", "the caption of \"just this one\"")


def tab_moves_through_the_path_field_and_the_boxes():
    launch()
    order = [ID_FOLDER] + BOXES + [ID_FOLDER]
    seen = [int(tw.probe("focus", MAIN)["focus_id"])]
    for expected in order[1:]:
        tw.xdo("key", "Tab")
        # The focus moves a moment after the key; one that goes elsewhere shows in the order below.
        try:
            tw.wait_focus(MAIN, expected, timeout=5)
        except AssertionError:
            pass
        seen.append(int(tw.probe("focus", MAIN)["focus_id"]))
    tw.check_equal(seen, order, "focus order under Tab")
    tw.xdo("key", "shift+Tab")
    tw.wait_focus(MAIN, ID_SYSTEM_F)


def title_bar_drag_moves_the_window():
    launch()
    left, top, _, _ = window_rect()
    tw.xdo("mousemove", left + 10, top + 5, "mousedown", "1")
    tw.xdo("mousemove", left + 30, top + 2)
    tw.xdo("mouseup", "1")
    tw.wait_for("the window to move", lambda: window_rect()[:2] != [left, top])
    tw.check_equal(window_rect()[:2], [left + 20, top - 3], "window place after the drag")


def look_follows_activation():
    launch()
    left, top, right, bottom = window_rect()
    tw.check_equal((left, top, right - left, bottom - top), ((1024 - 254) // 2, (768 - 252) // 2, 254, 252),
                   "place and size of the main window")
    shot = tw.screenshot(os.path.join(tw.work_dir("look"), "active.png"))
    px = lambda x, y: tw.pixel(shot, left + x, top + y)  # noqa: E731
    tw.check_equal(px(175, 40), (215, 215, 200), "window background")
    tw.check_equal([px(0, 100), px(253, 100), px(120, 251), px(0, 245), px(253, 245)], [(0, 0, 0)] * 5,
                   "outline on the left, right and bottom edges")
    tw.check_equal(px(2, 2), (0, 0, 0), "title bar fill")
    caption = {px(x, y) for x in range(60, 200) for y in range(3, 16)}
    assert (255, 255, 255) in caption, "the active caption shows white"
    assert (162, 154, 130) not in caption, "the active caption shows no inactive colour"

    # The message box takes the activation; the caption turns to the inactive colour.
    set_path("")
    click(ID_RUN)
    tw.probe("window", "Information", 10000)
    tw.settle(MAIN, (left + 60, top + 3, left + 200, top + 16))
    shot = tw.screenshot(os.path.join(tw.work_dir("look"), "inactive.png"))
    caption = {tw.pixel(shot, left + x, top + y) for x in range(60, 200) for y in range(3, 16)}
    assert (162, 154, 130) in caption, "the inactive caption shows 162,154,130"
    assert (255, 255, 255) not in caption, "the inactive caption shows no white"
    tw.wait_keyboard("Information")
    tw.xdo("key", "Return")
    tw.probe("gone", "Information", 10000)


def unfocused_path_field_shows_its_text_on_the_form_colour():
    # Tab takes the focus to the first box; with the mouse elsewhere the field shows the form colour,
    # behind its text as well as around it.
    launch(r'"Z:\tmp\some folder"')
    tw.xdo("mousemove", 1015, 760)
    tw.xdo("key", "Tab")
    tw.wait_focus(MAIN, ID_ARCHIVE_D)
    left, top, right, bottom = rect(control(ID_FOLDER))
    tw.settle(MAIN, (left, top, right, bottom))
    shot = tw.screenshot(os.path.join(tw.work_dir("field"), "unfocused.png"))
    # Inside the edge and the padding: where the text and its background are drawn.
    inside = {tw.pixel(shot, x, y) for x in range(left + 3, right - 3) for y in range(top + 3, bottom - 2)}
    assert (215, 215, 200) in inside, "the field shows the form colour"
    assert (255, 255, 255) not in inside, "no white band behind the text of the unfocused field"
    assert (0, 0, 0) in inside, "the field shows its text in black"


tw.run_cases(
    keys_open_the_folder_browser,
    f1_opens_about_and_no_key_of_the_main_window_reaches_past_it,
    alt_j_runs_just_this_one,
    tw.case("argument_none", argument_case, None, ""),
    tw.case("argument_quoted_with_blank", argument_case, r'"Z:\tmp\a b"', r"Z:\tmp\a b"),
    tw.case("argument_unquoted_with_blank", argument_case, r"Z:\tmp\a b", r"Z:\tmp\a"),
    tw.case("argument_quoted_drive_root", argument_case, '"Z:\\"', "Z:\\"),
    tw.case("argument_after_empty_quotes", argument_case, r'"" Z:\tmp\x', r"Z:\tmp\x"),
    run_changes_the_whole_tree,
    run_says_which_entries_it_could_not_change,
    keys_reach_the_details_and_a_clean_run_takes_them_away,
    tw.case("run_on_a_missing_path", path_case, ID_RUN, "no such folder", True),
    tw.case("run_inside_a_missing_folder", path_case, ID_RUN, "no such folder\\", True),
    tw.case("just_this_one_on_a_missing_path", path_case, ID_JUST, "no such folder", True),
    tw.case("run_on_a_wildcard_matching_nothing", path_case, ID_RUN, "*.xls", False),
    a_clean_tree_with_links_ends_with_the_done_line,
    just_this_one_changes_the_folder_alone,
    empty_path_shows_the_information_box,
    cancel_stops_a_long_walk_early,
    exit_during_a_walk_ends_the_program,
    about_during_a_walk_and_the_status_line_after_covering_and_moving,
    alt_r_runs_every_time,
    the_visible_button_cancels_a_run_of_the_hidden_one,
    tab_moves_through_the_path_field_and_the_boxes,
    title_bar_drag_moves_the_window,
    look_follows_activation,
    unfocused_path_field_shows_its_text_on_the_form_colour,
)
