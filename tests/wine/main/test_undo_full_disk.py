"""The undo journal on a full disk, through the main window under Wine: a small tmpfs mounted over the
prefix's Undo folder fills midway through a Run, which must stop there with a text of its own rather
than fault or go on unjournaled; what it changed before stays undoable through the window's Undo, and
nothing after the failure was changed. And an Undo folder deleted while the program runs is made
again by its next command.

Mounting needs root: the test says SKIPPED, with the reason, and exits with the skip code where it is
not root or the mount fails."""

import os
import subprocess
import sys
import tempfile

import tarvik_wine as tw
from main_window import *  # noqa: F401,F403 (the driving helpers and control ids)

JOURNAL_STOPPED = "  Journal not written: nothing more changed."
# Room for the journal's head and a few dozen entry lines: the tree's 600 lines never fit.
TMPFS_BYTES = 12 * 1024
# Taken up on the tmpfs before the Run, and freed before the undo, as a user would make room: the undo
# then has space to mark its journal undone.
FILLER_BYTES = 4 * 1024
FOLDERS, FILES = 3, 200


def mount_tmpfs(folder, size):
    """Mounts a tmpfs of `size` bytes over `folder`; None, or the reason it could not be done."""
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=0777" % size, "tmpfs", folder],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return None if done.returncode == 0 else "mount -t tmpfs failed: %s" % (done.stderr.strip() or done.returncode)


def unmount(folder):
    # Lazily where a handle of the program still holds it: the case's programs are ended right after.
    if subprocess.run(["umount", folder], stdin=subprocess.DEVNULL, capture_output=True).returncode != 0:
        subprocess.run(["umount", "-l", folder], stdin=subprocess.DEVNULL, capture_output=True, check=True)


def why_no_tmpfs():
    """Why this machine cannot run the test, or None: it must be root and able to mount a tmpfs."""
    if os.geteuid() != 0:
        return "not root: mounting a tmpfs over the Undo folder needs root"
    scratch = tempfile.mkdtemp(prefix="tarvik-tmpfs-")
    try:
        reason = mount_tmpfs(scratch, TMPFS_BYTES)
        if reason is None:
            unmount(scratch)
        return reason
    finally:
        os.rmdir(scratch)


def make_hidden_tree(name, typed=False):
    """A tree of Hidden files; ``typed``: its path is typed into the window, so it lies under /tmp."""
    top = os.path.join(tw.typing_dir(name) if typed else tw.work_dir(name), "top")
    for folder in range(FOLDERS):
        path = os.path.join(top, "d%d" % folder)
        os.makedirs(path)
        write_files([os.path.join(path, "f%03d.txt" % n) for n in range(FILES)], HIDDEN)
    return top


def hidden_files(top):
    """The Windows paths of the tree's files that still have Hidden, and of those that lost it."""
    kept, lost = set(), set()
    for folder, _, files in os.walk(top):
        for name in files:
            path = os.path.join(folder, name)
            (kept if dos_bits(path) & HIDDEN else lost).add(tw.wine_path(path))
    return kept, lost


def journal_entries(folder):
    """The paths of the entry lines of the one journal in `folder` (value, value, path, the entry's
    identity where the system gave one, check)."""
    names = [name for name in os.listdir(folder) if name.endswith(".txt")]
    tw.check_equal(len(names), 1, "journals in the Undo folder")
    with open(os.path.join(folder, names[0]), "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    tw.check_equal(lines[-1], b"", "the journal's end: a whole line, nothing after it")
    return [fields[2].decode() for fields in (line.split(b"\t") for line in lines[:-1])
            if len(fields) in (4, 5) and len(fields[0]) == 8 and len(fields[1]) == 8]


def a_run_that_fills_the_disk_stops_and_stays_undoable():
    top = make_hidden_tree("full")
    folder = tw.undo_journal_folder()
    os.makedirs(folder)
    reason = mount_tmpfs(folder, TMPFS_BYTES)
    assert reason is None, reason
    try:
        filler = os.path.join(folder, "filler")
        with open(filler, "wb") as f:
            f.write(b"\0" * FILLER_BYTES)
        launch('"%s"' % tw.wine_path(top))
        for box in BOXES:
            set_box(box, False)
        click(ID_RUN)

        wait_status(JOURNAL_STOPPED, timeout=120)
        tw.check_equal(tw.probe("window", MAIN)["visible"], "1", "the main window after the disk filled")
        tw.check_equal(text(ID_RUN), "&Run", "the Run button after the stop")
        journaled = journal_entries(folder)
        kept, lost = hidden_files(top)
        assert journaled and kept, "the disk filled after %d of %d entries" % (len(journaled), FOLDERS * FILES)
        # The folders have no attribute to lose, so every line is a file's; each changed file has its
        # line, and none changed after the line that could not be written.
        tw.check_equal(sorted(lost), sorted(journaled), "the files changed: exactly those journaled")
        tw.check_equal(control(ID_UNDO)["visible"], "1", "the Undo button after the stop")

        os.remove(filler)
        click(ID_UNDO)
        wait_status("  Undo: %d put back." % len(journaled), timeout=120)
        tw.check_equal(hidden_files(top), (kept | lost, set()), "the tree after the undo: Hidden everywhere")
        tw.wait_for("the Undo button to go", lambda: control(ID_UNDO)["visible"] == "0",
                    observe=lambda: control(ID_UNDO)["visible"])
    finally:
        tw.kill_all_programs()
        unmount(folder)


def a_deleted_undo_folder_is_made_again():
    first, second = make_hidden_tree("first"), make_hidden_tree("second", typed=True)
    launch('"%s"' % tw.wine_path(first))
    for box in BOXES:
        set_box(box, False)
    click(ID_RUN)
    wait_status(DONE, timeout=120)
    folder = tw.undo_journal_folder()
    tw.remove_tree(folder)
    assert not os.path.exists(folder)

    set_path(tw.wine_path(second))
    click(ID_RUN)
    wait_status(DONE, timeout=120)
    tw.check_equal(os.path.isdir(folder), True, "the Undo folder after the second Run")
    click(ID_UNDO)
    wait_status("  Undo: %d put back." % (FOLDERS * FILES), timeout=120)
    tw.check_equal(hidden_files(second)[1], set(), "files of the second tree without Hidden after the undo")


reason = why_no_tmpfs()
if reason:
    print("SKIPPED: %s" % reason, flush=True)
    sys.exit(tw.SKIPPED)

tw.run_cases(
    a_run_that_fills_the_disk_stops_and_stays_undoable,
    a_deleted_undo_folder_is_made_again,
)
