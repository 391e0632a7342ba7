"""The program of each build starts, shows its main window ready for typing with the path it was
given, and ends with exit code 0 through its Exit button. The tests of what the user sees run on one
build only; this shows that the other one works too."""

import os

import tarvik_wine as tw
from main_window import ID_CLOSE, ID_FOLDER, MAIN, click, start, text


def starts_shows_the_path_and_exits():
    folder = tw.work_dir("start")
    program = start(tw.wine_path(folder))
    tw.check_equal(text(ID_FOLDER), tw.wine_path(folder), "the path field")
    click(ID_CLOSE)
    tw.check_equal(program.wait(20), 0, "exit code after Exit")
    tw.probe("gone", MAIN, 10000)
    tw.check_equal(os.path.isdir(folder), True, "the folder is still there")


tw.run_cases(starts_shows_the_path_and_exits)
