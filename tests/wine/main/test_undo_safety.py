"""What keeps Undo from touching what its command did not: a Run of a relative path undone after a new
start from another current folder that holds a tree of the same names; a second instance started
while the first still writes its journal, which offers the command that ended last and, once the first
one's Run has ended, that Run; an undo whose Cancel was
taken by a Run started inside it, which can still be cancelled; and a start that changes nothing,
which leaves no Undo folder behind."""

import os
import re

import tarvik_wine as tw
from main_window import *  # noqa: F401,F403 (the driving helpers and control ids)
from main_window import _main_shown

UNDO_CAPTION = "&Undo"
ID_ABOUT_OK = tw.about_window_ids()["kIdAboutBtnClose"]
ABOUT = "About"

# A small tree of Hidden and System entries, below a folder named "data".
DATA_TREE = [("data", True, HIDDEN), ("data/a.txt", False, HIDDEN | SYSTEM), ("data/sub", True, SYSTEM),
             ("data/sub/b.txt", False, HIDDEN)]


def make_tree(base, rows, bits_of=lambda bits: bits):
    for relative, folder, bits in rows:
        path = os.path.join(base, relative)
        if folder:
            os.makedirs(path)
        else:
            with open(path, "w") as f:
                f.write("x")
        set_dos_bits(path, bits_of(bits))


def bits_of_tree(base, rows):
    return {relative: dos_bits(os.path.join(base, relative)) for relative, _, _ in rows}


def make_big_tree(name, folders, files):
    """`folders` folders of `files` Hidden files each: a Run or an undo of it takes seconds under Wine. Its
    path is typed, so it lies where xdotool can type it."""
    top = os.path.join(tw.typing_dir(name), "top")
    for folder in range(folders):
        path = os.path.join(top, "d%02d" % folder)
        os.makedirs(path)
        write_files([os.path.join(path, "f%03d.txt" % n) for n in range(files)], HIDDEN)
    return top


def start_in(folder, *arguments):
    """Starts the program with `folder` as its current folder; waits until it is ready."""
    line = " ".join(['"%s"' % tw.wine_path(tw.main_program())] + list(arguments))
    started = tw.start_line(line, cwd=tw.wine_path(folder), until_running=(MAIN_SHOWN, _main_shown))
    wait_ready()
    return started


def clear_boxes_and_run():
    for box in BOXES:
        set_box(box, False)
    click(ID_RUN)


def undo_shown():
    button = control(ID_UNDO)
    return button["visible"] == "1", button["enabled"] == "1", button["text"]


def a_relative_run_is_undone_in_its_own_tree_from_another_folder():
    base = tw.work_dir("relative")
    x, y = os.path.join(base, "x"), os.path.join(base, "y")
    make_tree(x, DATA_TREE)
    # Y's tree has the values the Run will give X's: nothing tells it apart by its attributes.
    make_tree(y, DATA_TREE, bits_of=lambda bits: 0)
    x_before = bits_of_tree(x, DATA_TREE)

    program = start_in(x, "data")
    tw.check_equal(text(ID_FOLDER), "data", "the path field")
    clear_boxes_and_run()
    wait_status(DONE)
    tw.check_equal(bits_of_tree(x, DATA_TREE), {relative: 0 for relative, _, _ in DATA_TREE}, "X's tree after the Run")
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")

    start_in(y)
    tw.check_equal(undo_shown(), (True, True, UNDO_CAPTION), "the Undo button at a start from Y")
    click(ID_UNDO)
    wait_status("  Undo: %d put back." % len(DATA_TREE))
    tw.check_equal(bits_of_tree(x, DATA_TREE), x_before, "X's tree after the undo: as before the Run")
    tw.check_equal(bits_of_tree(y, DATA_TREE), {relative: 0 for relative, _, _ in DATA_TREE},
                   "Y's tree after the undo: untouched")


def a_new_start_offers_the_command_that_ended_last():
    small = os.path.join(tw.work_dir("older"), "small")
    os.mkdir(small)
    set_dos_bits(small, HIDDEN)
    big = make_big_tree("newer", 10, 300)

    # The first instance: a Run that leaves a journal on offer, then a long Run, held midway by the
    # About window, which it opens from the Run's pump: its journal stays open for writing.
    first = start(tw.wine_path(small))
    clear_boxes_and_run()
    wait_status(DONE)
    tw.check_equal(undo_shown(), (True, True, UNDO_CAPTION), "the Undo button after the first Run")
    set_path(tw.wine_path(big))
    click(ID_RUN)
    tw.wait_for("the long Run to be under way", lambda: text(ID_STATUS).startswith("  " + tw.wine_path(big) + "\\"),
                observe=lambda: text(ID_STATUS))
    click(ID_ABOUT)
    tw.wait_ready(ABOUT, 0)
    tw.check_equal(text(ID_RUN), "Cancel", "the first instance's Run button: its Run goes on after the About window")
    held = text(ID_STATUS)

    # The second instance is the enabled main window (the first one's is disabled under its About).
    second = start()
    tw.check_equal((control(ID_FOLDER)["enabled"], text(ID_FOLDER)), ("1", ""), "the second instance's window")
    # The first instance's long Run has not ended: the second offers its small Run, which has.
    tw.check_equal(undo_shown(), (True, True, UNDO_CAPTION),
                   "the second instance's Undo button while the first writes its journal")

    # The first Run ends; the second instance, activated again, offers it.
    left, top, right, bottom = rect(tw.probe("control", ABOUT, ID_ABOUT_OK))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
    tw.probe("gone", ABOUT, 10000)
    tw.check_equal(first.running(), True, "the first instance")
    assert held.startswith("  " + tw.wine_path(big)), held
    # Every file changed has its line in the journal before its change: once all are, the Run's
    # journal holds all it will, and ending the instance closes it.
    tw.wait_for("the first instance's Run to change every file", lambda: still_hidden(big) == 10 * 300,
                timeout=120, observe=lambda: still_hidden(big))
    first.end()
    tw.wait_for("the first instance to end", lambda: not first.running(), timeout=20)
    # Clicked active again, as a user goes back to it: the offer follows the journals now.
    click_at(*title_bar_point())
    tw.check_equal(undo_shown(), (True, True, UNDO_CAPTION), "the second instance's Undo button")
    assert second.running()
    # What it offers is the long Run: its undo gives every file its Hidden back.
    click(ID_UNDO)
    wait_status("  Undo: %d put back." % (10 * 300), timeout=120)
    tw.check_equal(still_hidden(big), 0, "files of the long Run without Hidden after the second instance's undo")
    tw.check_equal(dos_bits(small), 0, "the small Run's folder: not undone")


def title_bar_point():
    left, top, right, _ = window_rect()
    return (left + right) // 2, top + 8


def an_undo_still_cancels_after_a_run_started_inside_it():
    undone = make_big_tree("undone", 20, 300)
    nested = make_big_tree("nested", 10, 300)
    start(tw.wine_path(undone))
    clear_boxes_and_run()
    wait_status(DONE, timeout=120)
    set_path(tw.wine_path(nested))

    click(ID_UNDO)
    tw.probe("wait-text", MAIN, ID_UNDO, "Cancel", 20000)
    # A Run inside the undo's pump; the Undo button's Cancel stops it, and the Run's end clears the stop.
    click(ID_RUN)
    tw.wait_for("the nested Run to be under way", lambda: text(ID_STATUS).startswith("  " + tw.wine_path(nested)),
                observe=lambda: text(ID_STATUS))
    click(ID_UNDO)
    tw.wait_for("the undo to go on after the nested Run",
                lambda: text(ID_STATUS).startswith("  " + tw.wine_path(undone) + "\\"), timeout=30,
                observe=lambda: text(ID_STATUS))
    tw.check_equal(undo_shown(), (True, True, "Cancel"), "the Undo button while its undo goes on")
    tw.check_equal(text(ID_RUN), "&Run", "the Run button")

    click(ID_UNDO)
    wait_status_matching(r"  Undo stopped: \d+ put back\.")
    tw.check_equal(undo_shown(), (True, True, UNDO_CAPTION), "the Undo button after the stopped undo: the rest")
    left = still_hidden(undone)
    assert 0 < left < 20 * 300, "%d files left Hidden-less by the stopped undo" % left


def still_hidden(top):
    return sum(1 for folder, _, files in os.walk(top) for name in files
               if not dos_bits(os.path.join(folder, name)) & HIDDEN)


def wait_status_matching(pattern, timeout=60):
    return tw.wait_for("a status text matching %r" % pattern, lambda: re.fullmatch(pattern, text(ID_STATUS)),
                       timeout=timeout, observe=lambda: text(ID_STATUS))


def a_start_that_changes_nothing_leaves_no_undo_folder():
    folder = tw.undo_journal_folder()
    assert not os.path.exists(folder), "no Undo folder before the start"
    program = start()
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")
    tw.check_equal(os.path.exists(folder), False, "an Undo folder after a start that changed nothing")


tw.run_cases(
    a_relative_run_is_undone_in_its_own_tree_from_another_folder,
    a_new_start_offers_the_command_that_ended_last,
    an_undo_still_cancels_after_a_run_started_inside_it,
    a_start_that_changes_nothing_leaves_no_undo_folder,
)
