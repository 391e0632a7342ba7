"""The program's undo journals in the prefix's user profile: where they are, and their removal at the
start of every case. All cases of a CTest run share one prefix, so a journal a case's Run left behind
would otherwise put an Undo button into the next case's window (into its Tab order, its screenshots,
what a screen reader reads of it)."""

import glob
import os

from .environment import env, remove_tree
from .errors import WineTestError


def local_app_data():
    """The Linux path of the prefix user's %LOCALAPPDATA% (drive_c/users/<user>/AppData/Local). Wine
    names the profile after the Linux user; wineboot makes it beside "Public", which has no AppData."""
    users = os.path.join(env()["prefix"], "drive_c", "users")
    found = [folder for folder in glob.glob(os.path.join(users, "*", "AppData", "Local"))
             if os.path.basename(os.path.dirname(os.path.dirname(folder))) != "Public"]
    if len(found) == 1:
        return found[0]
    own = os.path.join(users, os.environ.get("USER") or "root", "AppData", "Local")
    if own in found:
        return own
    raise WineTestError("no single user profile with AppData\\Local in %s: %r" % (users, found))


def undo_journal_folder():
    """Where the program keeps its undo journals (made by the first command that changes something)."""
    return os.path.join(local_app_data(), "Tarvik", "TarvikAttributes", "Undo")


def forget_undo_journals():
    """Removes every undo journal, so that the next start of the program has nothing to offer."""
    folder = undo_journal_folder()
    remove_tree(folder)
    if os.path.exists(folder):
        raise WineTestError("could not remove %s" % folder)
