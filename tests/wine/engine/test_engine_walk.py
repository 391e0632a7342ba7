"""The attribute engine on a real folder tree under Wine, run through engine_runner.exe.

Every case builds its own tree beside a sibling folder that no command may touch, runs one command
and compares the whole tree before and after, on the Linux side (Hidden and System in the
user.DOSATTRIB attribute, Read-only as the write bits of files, the whole mode of every entry left
alone) and through GetFileAttributesA (the probe). Wine keeps no Archive bit, nor Read-only on folders,
so those are not compared.

The tree holds links to files and folders outside it (relative and absolute), a link to "/", a link to
a device node, a dangling link, a FIFO, a socket, a device node, names Windows forbids, and a chain of
folders over 600 characters deep.

One case runs a Run through the real undo journal store, reads the journal file it wrote from Linux,
undoes the Run through the same store and finds the tree as it was; another ends a Run midway, as a
kill would, and undoes what it got to.
"""

import os
import shutil
import socket
import stat
import zlib

import tarvik_wine as tw

READ_ONLY = 0x01
HIDDEN = 0x02
SYSTEM = 0x04
DIRECTORY = 0x10
MAX_PATH = 260
DONE = "  Attributes operation is done."


class Boxes:
    """A check-box combination and the Read-only/Hidden/System bits it must give folders and files."""

    def __init__(self, boxes, folder_bits, file_bits):
        self.boxes = boxes  # archiveD readOnlyD hiddenD sysFileD archiveF readOnlyF hiddenF sysFileF
        self.folder_bits = folder_bits
        self.file_bits = file_bits


# Each combination sets some bits and clears others, so that both directions show on the fixture.
SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES = Boxes("10010110", SYSTEM, READ_ONLY | HIDDEN)
HIDDEN_FOLDERS_SYSTEM_FILES = Boxes("00101001", HIDDEN, SYSTEM)


# ---- the fixture ----------------------------------------------------------------------------------

# Relative to the case's folder. "top" is the tree the commands run on, "outside" its sibling.
# Folders: their Hidden/System bits.
FOLDERS = {
    "outside": SYSTEM,
    "top": 0,
    "top/empty": HIDDEN,
    "top/with blank": SYSTEM,
    "top/Ωμέγα": 0,
    "top/level1": HIDDEN,
    "top/level1/level2": 0,
    "top/level1/level2/level3": HIDDEN | SYSTEM,
    "top/.cache": 0,
    "top/.cache/nested": SYSTEM,
    "top/deep": 0,
}
# Files: (Hidden/System bits, read-only).
FILES = {
    "outside/keep.txt": (0, False),
    "outside/secret.txt": (HIDDEN, True),
    "top/plain.txt": (0, False),
    "top/hidden.txt": (HIDDEN, False),
    "top/system.txt": (SYSTEM, False),
    "top/readonly.txt": (0, True),
    "top/all three.txt": (HIDDEN | SYSTEM, True),
    "top/.profile": (0, False),
    "top/.cache/cached.txt": (HIDDEN, False),
    "top/.cache/nested/inner.txt": (0, True),
    "top/αβγ.txt": (0, False),
    "top/日本.txt": (SYSTEM, False),
    "top/Ωμέγα/日本.txt": (HIDDEN, True),
    "top/with blank/file one.txt": (0, False),
    "top/with blank/second file.txt": (HIDDEN | SYSTEM, True),
    "top/level1/one.txt": (0, True),
    "top/level1/level2/two.txt": (SYSTEM, False),
    "top/level1/level2/level3/three.txt": (0, False),
}
FILES.update({
    "outside/o2.txt": (HIDDEN, True),
    "outside/od/inner.txt": (HIDDEN | SYSTEM, True),
})
FOLDERS.update({"outside/od": HIDDEN})
# Links that lead back up, or out of the tree: a walk that followed them would never end, or would
# change what lies outside. "ABS/" stands for the case's folder, for absolute links.
LINKS = {
    "top/up": "..",
    "top/level1/level2/back_to_top": "../..",
    "top/file_out_ro": "../outside/o2.txt",
    "top/file_out_abs": "ABS/outside/keep.txt",
    "top/dir_out": "../outside/od",
    "top/dir_out_abs": "ABS/outside/od",
    "top/root": "/",
    "top/device_link": "ABS/outside/device",
    "top/dangling": "nowhere",
    "top/link_to_plain": "plain.txt",
}
# Entries that are neither files nor folders, inside the tree and (the device) outside it.
SPECIALS = ["top/fifo", "top/socket", "top/device", "outside/device"]
# Names Linux allows and Windows forbids.
FORBIDDEN = ["top/what?.txt", "top/star*.txt", "top/trail."]
CHAIN_LINK = "a_folder_in_a_long_chain"
CHAIN_DEPTH = 600  # in characters: far past the MAX_PATH of the ANSI calls
BOTTOM_FILE = "bottom.txt"


def units(windows_path):
    """Length in UTF-16 units, the measure of MAX_PATH."""
    return len(windows_path.encode("utf-16-le")) // 2


def set_dos_bits(path, bits):
    if bits:
        os.setxattr(path, "user.DOSATTRIB", b"0x%x" % bits)


def build_long_chain(chain):
    """Nested folders until the path is CHAIN_DEPTH characters long, with a file every few levels."""
    level = 0
    while units(tw.wine_path(chain)) < CHAIN_DEPTH:
        chain = os.path.join(chain, CHAIN_LINK)
        os.mkdir(chain)
        level += 1
        if level % 4 == 0:
            write_file(os.path.join(chain, "f%d.txt" % level), SYSTEM if level % 8 else HIDDEN, level % 8 == 0)
    write_file(os.path.join(chain, BOTTOM_FILE), HIDDEN, True)


def make_specials(base):
    """The FIFO, socket and device nodes of SPECIALS, in the case's own folder. The device is a new
    node with the numbers of /dev/null, made here; no system node is ever touched."""
    for relative in SPECIALS:
        path = os.path.join(base, relative)
        name = os.path.basename(relative)
        if name == "fifo":
            os.mkfifo(path)
        elif name == "socket":
            with socket.socket(socket.AF_UNIX) as s:
                s.bind(path)
        else:
            os.mknod(path, 0o644 | stat.S_IFCHR, os.makedev(1, 3))


def write_file(path, bits, read_only):
    with open(path, "w", encoding="utf-8") as f:
        f.write(os.path.basename(path))
    set_dos_bits(path, bits)
    if read_only:
        os.chmod(path, 0o444)


def build_tree():
    """Builds the fixture in a new folder and returns that folder."""
    base = tw.work_dir("engine")
    for relative in FOLDERS:
        os.makedirs(os.path.join(base, relative), exist_ok=True)
    build_long_chain(os.path.join(base, "top", "deep"))
    for relative, target in LINKS.items():
        os.symlink(target.replace("ABS", base), os.path.join(base, relative))
    make_specials(base)
    for relative in FORBIDDEN:
        write_file(os.path.join(base, relative), 0, False)
    # Attributes last: the write bits come off once the content is in.
    for relative, bits in FOLDERS.items():
        set_dos_bits(os.path.join(base, relative), bits)
    for relative, (bits, read_only) in FILES.items():
        write_file(os.path.join(base, relative), bits, read_only)
    return base


# ---- observing the tree ---------------------------------------------------------------------------

def all_entries(base):
    """Every path below base (base itself as "."), relative, links included but not followed."""
    entries = ["."]
    for folder, folders, files in os.walk(base):
        for name in folders + files:
            entries.append(os.path.relpath(os.path.join(folder, name), base))
    return entries


def dos_bits(path):
    try:
        text = os.getxattr(path, "user.DOSATTRIB").rstrip(b"\0").decode("ascii")
    except OSError:
        return 0  # no attribute: neither Hidden nor System
    return int(text, 16) & (HIDDEN | SYSTEM)


class AnyMode:
    """Stands for the mode of a changed entry: Wine sets its write bits its own way."""

    def __eq__(self, other):
        return True

    def __repr__(self):
        return "any mode"


def linux_state(base):
    """relative path -> what Linux shows of its Windows attributes, and its whole mode."""
    state = {}
    for relative in all_entries(base):
        path = os.path.normpath(os.path.join(base, relative))
        mode = os.lstat(path).st_mode
        if stat.S_ISLNK(mode):
            state[relative] = ("link", os.readlink(path))
        elif stat.S_ISDIR(mode):
            state[relative] = ("folder", dos_bits(path), stat.S_IMODE(mode))
        elif stat.S_ISREG(mode):
            state[relative] = ("file", dos_bits(path), "writable" if mode & 0o222 else "read-only",
                               stat.S_IMODE(mode))
        else:
            state[relative] = ("special", stat.S_IFMT(mode), dos_bits(path), stat.S_IMODE(mode))
    return state


def probe_state(base):
    """relative path -> GetFileAttributesA, masked to what Wine keeps, for every entry the ANSI calls
    can reach. Links are left out: the call reports their target's attributes."""
    wanted = {}
    for relative in all_entries(base):
        path = os.path.normpath(os.path.join(base, relative))
        if not os.path.islink(path) and units(tw.wine_path(path)) < MAX_PATH:
            wanted[tw.wine_path(path)] = (relative, os.path.isdir(path))
    observed = tw.file_attributes(*wanted)
    state = {}
    for windows_path, (relative, is_folder) in wanted.items():
        value = observed[windows_path]
        kept = DIRECTORY | HIDDEN | SYSTEM | (0 if is_folder else READ_ONLY)
        state[relative] = None if value is None else value & kept
    return state


def expected_linux(before, changed, boxes):
    after = dict(before)
    for relative in changed:
        old = before[relative]
        if old[0] == "file":
            after[relative] = ("file", boxes.file_bits & (HIDDEN | SYSTEM),
                               "read-only" if boxes.file_bits & READ_ONLY else "writable", AnyMode())
        elif old[0] == "folder":
            after[relative] = ("folder", boxes.folder_bits & (HIDDEN | SYSTEM), old[2])
    return after


def expected_probe(before, changed, boxes):
    after = dict(before)
    for relative in changed:
        if relative not in before:
            continue  # past MAX_PATH: the probe cannot see it either
        if before[relative] & DIRECTORY:
            after[relative] = DIRECTORY | (boxes.folder_bits & (HIDDEN | SYSTEM))
        else:
            after[relative] = boxes.file_bits & (READ_ONLY | HIDDEN | SYSTEM)
    return after


def check_state(observed, expected, what):
    wrong = ["  %s: expected %r, observed %r" % (p, expected.get(p), observed.get(p))
             for p in sorted(set(observed) | set(expected)) if observed.get(p) != expected.get(p)]
    if wrong:
        raise AssertionError("%s differs in %d entries:\n%s" % (what, len(wrong), "\n".join(wrong)))


# ---- what the walk must do ------------------------------------------------------------------------

class Walk:
    """The statuses a walk must show and the entries it must change, worked out from the Linux tree.

    Names beginning with a full stop are passed over with all below them. Links, to files or folders,
    are shown but neither entered nor followed by any change; Wine does not list a link that leads
    nowhere. FIFOs, sockets, devices and names Windows forbids are shown and left alone, and counted
    as not changed (`failed`): Wine cannot read them. So is a link to a device, which Wine reads
    through. Paths of any length are walked whole.
    """

    def __init__(self, base):
        self.base = base
        self.statuses = []
        self.changed = set()
        self.failed = []

    def visit(self, relative):
        path = os.path.join(self.base, relative)
        self.statuses.append("  " + tw.wine_path(path))
        if relative in FORBIDDEN:
            self.failed.append(relative)
            return
        if os.path.islink(path):
            if not (os.path.isfile(path) or os.path.isdir(path)):
                self.failed.append(relative)
            return
        mode = os.lstat(path).st_mode
        if stat.S_ISREG(mode):
            self.changed.add(relative)
        elif stat.S_ISDIR(mode):
            self.changed.add(relative)
            self.list_folder(relative)
        else:
            self.failed.append(relative)

    def list_folder(self, relative):
        path = os.path.join(self.base, relative)
        for name in sorted(os.listdir(path)):
            entry = os.path.join(path, name)
            if not name.startswith(".") and not (os.path.islink(entry) and not os.path.exists(entry)):
                self.visit(os.path.join(relative, name))


def check_preorder(statuses, listed_folder):
    """Each entry comes after its folder, and a folder's entries follow it without a break."""
    open_folders = []
    for status in statuses:
        path = status[2:]
        parent = path.rsplit("\\", 1)[0]
        while open_folders and open_folders[-1] != parent:
            open_folders.pop()
        if not open_folders and parent != listed_folder:
            raise AssertionError("%s is not shown right below its folder's other entries:\n%s"
                                 % (path, "\n".join(statuses)))
        open_folders.append(path)


# ---- running the engine ---------------------------------------------------------------------------

def run_engine(path, boxes, tag):
    """Runs the engine as the Run (tag 0) or "just this one" (tag 1) button would; returns the
    window calls it made, as (kind, text) pairs."""
    code, output = tw.run_to_end(tw.program("engine_runner.exe"), path, boxes.boxes, str(tag), timeout=60)
    events = tw.parse_lines(output)
    tw.check_equal(code, 0, "exit code of engine_runner")
    tw.check_equal(events[:3], [("path", path), ("boxes", boxes.boxes), ("tag", str(tag))],
                   "the arguments as engine_runner received them")
    return events[3:]


def statuses_of(events):
    return [text for kind, text in events if kind == "status"]


def details_of(events):
    return [text for kind, text in events if kind == "status-details"]


def others_of(events):
    return [kind + ("=" + text if text else "") for kind, text in events
            if kind not in ("status", "status-details", "undo-offer")]


def done_status(failures):
    if not failures:
        return DONE
    return "  Done: %d %s not changed." % (failures, "entry was" if failures == 1 else "entries were")


def check_tree(base, linux_before, probe_before, changed, boxes):
    check_state(linux_state(base), expected_linux(linux_before, changed, boxes), "the tree as Linux shows it")
    check_state(probe_state(base), expected_probe(probe_before, changed, boxes),
                "the tree as GetFileAttributesA shows it")


def walk_case(folder, trailing_backslash, boxes):
    """Run on a folder: literally (the folder and everything below) or with a trailing "\\" (only
    what is inside)."""
    base = build_tree()
    try:
        expected = Walk(base)
        if trailing_backslash:
            expected.list_folder(folder)
        else:
            expected.visit(folder)
        linux_before = linux_state(base)
        probe_before = probe_state(base)

        folder_path = tw.wine_path(os.path.join(base, folder))
        events = run_engine(folder_path + ("\\" if trailing_backslash else ""), boxes, 0)

        statuses = statuses_of(events)
        tw.check_equal(statuses[:1] + statuses[-1:], ["", done_status(len(expected.failed))], "first and last status")
        details = details_of(events)
        tw.check_equal(len(details), 1 if expected.failed else 0, "details given")
        # The first few failures are named, each with the system's reason on the line after it.
        named = sorted(details[0].split("\n")[2::3]) if details else []
        tw.check_equal(named, sorted(tw.wine_path(os.path.join(base, r)) for r in expected.failed)[:len(named)],
                       "entries named as not changed")
        walked = statuses[1:-1]
        tw.check_equal(sorted(walked), sorted(expected.statuses), "the entries the walk showed")
        check_preorder(walked, folder_path if trailing_backslash else folder_path.rsplit("\\", 1)[0])
        tw.check_equal(others_of(events), ["caption=Cancel", "run-caption=Cancel", "busy-cursor", "caption=&Run",
                                           "run-caption=&Run", "idle-cursor"], "the other window calls")
        check_tree(base, linux_before, probe_before, expected.changed, boxes)
    finally:
        tw.remove_tree(base)


def single_case(target, tag, boxes, expected_statuses, changes=True):
    """A command on `target` (relative, or a function of the case's folder that gives it) that must
    change it alone (`changes`), or nothing at all."""
    base = build_tree()
    try:
        if callable(target):
            target = target(base)
        linux_before = linux_state(base)
        probe_before = probe_state(base)
        path = tw.wine_path(os.path.join(base, target)) + ("\\" if target.endswith("/") else "")
        events = run_engine(path, boxes, tag)
        tw.check_equal(statuses_of(events), [s.replace("PATH", path) for s in expected_statuses], "statuses")
        check_tree(base, linux_before, probe_before, {os.path.normpath(target)} if changes else set(), boxes)
    finally:
        tw.remove_tree(base)


def short_name_case(target, boxes):
    """"just this one" on the 8.3 short name Wine makes for a long one ("SECOND~1.TXT" or a hashed
    "SECO~5R1.TXT") changes that entry as its long name does, and says so only when it has."""
    base = build_tree()
    try:
        long_path = tw.wine_path(os.path.join(base, target))
        short = tw.probe("short-name", long_path)["short"]
        tw.check_equal((short != long_path, "~" in short.rsplit("\\", 1)[-1]), (True, True),
                       "a short name for %s: %s" % (long_path, short))
        linux_before = linux_state(base)
        probe_before = probe_state(base)
        events = run_engine(short, boxes, 1)
        tw.check_equal(statuses_of(events), ["", DONE], "statuses")
        check_tree(base, linux_before, probe_before, {os.path.normpath(target)}, boxes)
    finally:
        tw.remove_tree(base)


# ---- the undo journal ------------------------------------------------------------------------------

JOURNAL_HEADER = "TarvikAttributes undo journal 3"
ARCHIVE = 0x20


def journal_names():
    """The journals in the prefix's user profile (none before a command has made their folder)."""
    folder = tw.undo_journal_folder()
    return {os.path.join(folder, name) for name in os.listdir(folder)} if os.path.isdir(folder) else set()


def journal_text(path):
    """The journal's whole lines as lists of fields, each line's check verified here with zlib's
    CRC-32, and the bytes that follow the last whole line."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.rfind(b"\n") + 1
    lines = []
    for line in data[:end].split(b"\n")[:-1]:
        content, _, check = line.rpartition(b"\t")
        tw.check_equal(check.decode("ascii"), "%08x" % zlib.crc32(content), "the check of %r" % line)
        lines.append(content.decode("utf-8").split("\t"))
    return lines, data[end:]


def entry_lines(lines):
    """The entries' lines of a journal's lines: after the first two, all but where a command started from."""
    return [fields for fields in lines[2:] if fields[0] != "from"]


def read_journal(path):
    """The lines of a journal that ended cleanly: nothing follows its last line."""
    lines, rest = journal_text(path)
    tw.check_equal(rest, b"", "what follows the journal's last line")
    return lines


def kept_bits(before_entry):
    """What Wine keeps of an entry's Read-only/Hidden/System/Archive: Hidden and System, and a file's
    Read-only; it reports Archive on every file, whatever was set."""
    if before_entry[0] == "folder":
        return before_entry[1], HIDDEN | SYSTEM
    return before_entry[1] | (READ_ONLY if before_entry[2] == "read-only" else 0), READ_ONLY | HIDDEN | SYSTEM


def run_then_undo(boxes):
    """A Run writes a line for each entry whose kept attributes it changes, before changing it; the
    undo puts every one back, and finds none changed since."""
    base = build_tree()
    try:
        walk = Walk(base)
        walk.visit("top")
        linux_before = linux_state(base)
        probe_before = probe_state(base)
        top = tw.wine_path(os.path.join(base, "top"))
        journals_before = journal_names()

        run_engine(top, boxes, 0)
        new = sorted(journal_names() - journals_before)
        tw.check_equal(len(new), 1, "journals the Run made")
        lines = read_journal(new[0])
        tw.check_equal(lines[0], [JOURNAL_HEADER], "the journal's first line")
        tw.check_equal((lines[1][0], lines[1][2]), ("run", top), "the command's line")
        tw.check_equal(lines[2], ["from", top], "where the Run started from, in full")
        entries = {fields[2]: (int(fields[0], 16), int(fields[1], 16)) for fields in entry_lines(lines)}
        tw.check_equal(len(entries), len(lines) - 3, "entries journaled once each")

        # Every entry the Run changed has its line, with the value read and the value given; links,
        # which Wine lets no change reach, may have one too.
        expected = {}
        for relative in walk.changed:
            before, kept = kept_bits(linux_before[relative])
            wanted = boxes.folder_bits if linux_before[relative][0] == "folder" else boxes.file_bits
            if (before ^ wanted) & kept:
                expected[tw.wine_path(os.path.join(base, relative))] = (before, wanted & kept)
        links = {tw.wine_path(os.path.join(base, relative)) for relative in LINKS}
        observed = {}
        identities = {}
        for fields in entry_lines(lines):
            path, old, new_value = fields[2], int(fields[0], 16), int(fields[1], 16)
            if path in links:
                continue
            relative = os.path.relpath(path[2:].replace("\\", "/"), base)
            _, kept = kept_bits(linux_before[relative])
            observed[path] = (old & kept, new_value & kept)
            # The entry's identity, from the open the Run made anyway: Wine's file index is the inode.
            index = int(fields[3].split("-")[1], 16) if len(fields) == 4 else None
            identities[path] = (index, os.lstat(os.path.join(base, relative)).st_ino)
        tw.check_equal(observed, expected, "the journaled entries and their values")
        tw.check_equal({path: ids for path, ids in identities.items() if ids[0] != ids[1]}, {},
                       "journaled identities (file index, inode) that differ")

        events = run_engine(top, boxes, "undo")
        tw.check_equal(statuses_of(events)[-1], "  Undo: %d put back." % len(entries), "the undo's end text")
        tw.check_equal(others_of(events), ["caption=Cancel", "busy-cursor", "caption=&Undo", "idle-cursor"],
                       "the undo's other window calls")
        offers = [text for kind, text in events if kind == "undo-offer"]
        tw.check_equal(offers[0], "", "the offer while the undo runs")
        assert not offers[-1].endswith("|" + top), "the undone Run is still offered"
        # The changed files' write bits come back Wine's way; all else is as it was.
        undone = dict(linux_before)
        for relative in walk.changed:
            if linux_before[relative][0] == "file":
                undone[relative] = linux_before[relative][:3] + (AnyMode(),)
        check_state(linux_state(base), undone, "the tree undone, as Linux shows it")
        check_state(probe_state(base), probe_before, "the tree undone, through GetFileAttributesA")
        last = read_journal(new[0])
        tw.check_equal(last[:-1], lines, "the journal's lines after the undo")
        tw.check_equal(last[-1][0], "undone", "the journal's last line")
    finally:
        tw.remove_tree(base)


def undo_leaves_a_file_made_anew_since():
    """A file of the tree deleted after the Run and made again under its name, with the value the Run
    gave it: the journaled identity (the file index, Wine's inode) tells it from the one changed, so
    the undo leaves it alone and names it; the rest of the tree is put back."""
    base = build_tree()
    try:
        top = tw.wine_path(os.path.join(base, "top"))
        run_engine(top, HIDDEN_FOLDERS_SYSTEM_FILES, 0)
        plain = os.path.join(base, "top", "plain.txt")
        tw.check_equal(dos_bits(plain), SYSTEM, "top/plain.txt after the Run")
        made_anew = plain + ".new"
        write_file(made_anew, SYSTEM, False)
        os.replace(made_anew, plain)

        events = run_engine(top, HIDDEN_FOLDERS_SYSTEM_FILES, "undo")
        status = statuses_of(events)[-1]
        tw.check_equal(status.endswith(", 1 failed."), True, "the undo's end text: %r" % status)
        details = details_of(events)[-1]
        assert "1 entry is not the one the command changed" in details, details
        assert tw.wine_path(plain) + "\nNot the entry the command changed" in details, details
        tw.check_equal(dos_bits(plain), SYSTEM, "the file made anew, left alone")
        tw.check_equal(dos_bits(os.path.join(base, "top", "hidden.txt")), HIDDEN, "top/hidden.txt undone")
    finally:
        tw.remove_tree(base)


KILLED_FOLDERS = 20
KILLED_FILES = 400  # in each folder: a Run of them takes seconds under Wine
KILLED_AFTER_LINES = 300


def undo_through_a_folder_made_a_link_since():
    """A folder of the tree replaced by a Linux symbolic link after the Run, to a copy of it outside
    (same names, the values the Run gave): the undo leaves everything behind the link alone, counts
    it, and names the link; the rest of the tree is put back. Wine shows the link to a folder as a
    reparse point (GetFileAttributesA), and a read through it reaches the copy."""
    base = build_tree()
    try:
        top = tw.wine_path(os.path.join(base, "top"))
        journals_before = journal_names()
        run_engine(top, HIDDEN_FOLDERS_SYSTEM_FILES, 0)
        (journal,) = sorted(journal_names() - journals_before)
        level1 = os.path.join(base, "top", "level1")
        behind = [fields[2] for fields in entry_lines(read_journal(journal))
                  if fields[2] == tw.wine_path(level1) or fields[2].startswith(tw.wine_path(level1) + "\\")]
        assert len(behind) >= 4, "entries journaled in top/level1: %r" % behind

        copy = os.path.join(base, "outside", "level1 copy")
        shutil.copytree(level1, copy, symlinks=True)  # with user.DOSATTRIB
        os.rename(level1, level1 + " moved")
        os.symlink(copy, level1)
        copy_before = linux_state(os.path.join(base, "outside"))
        link = tw.probe("attr", tw.wine_path(level1))["attr"]
        tw.check_equal(int(link, 16) & 0x400, 0x400, "the reparse bit Wine shows on the link (%s)" % link)

        events = run_engine(top, HIDDEN_FOLDERS_SYSTEM_FILES, "undo")
        status = statuses_of(events)[-1]
        tw.check_equal(status.endswith(", %d failed." % len(behind)), True, "the undo's end text: %r" % status)
        check_state(linux_state(os.path.join(base, "outside")), copy_before, "what the link leads to")
        details = details_of(events)[-1]
        assert ("%d entries are now reached through a link or junction made since" % len(behind)) in details, \
            details
        assert ("Now reached through a link or junction, %s," % tw.wine_path(level1)) in details, details
        # Outside the link, the Run is undone.
        tw.check_equal(dos_bits(os.path.join(base, "top", "hidden.txt")) & HIDDEN, HIDDEN, "top/hidden.txt undone")
    finally:
        if os.path.islink(os.path.join(base, "top", "level1")):
            os.unlink(os.path.join(base, "top", "level1"))
        tw.remove_tree(base)


def killed_run_is_undone():
    """A Run ended midway (TerminateProcess, as a kill) leaves its journal's lines in the file: each
    entry it changed has its line, since a line reaches the file before its change. The undo puts back
    exactly those, and says the journal ends early."""
    base = tw.work_dir("killed")
    try:
        top = os.path.join(base, "top")
        for folder in range(KILLED_FOLDERS):
            os.makedirs(os.path.join(top, "d%02d" % folder))
            for number in range(KILLED_FILES):
                open(os.path.join(top, "d%02d" % folder, "f%03d.txt" % number), "w").close()
        before = journal_names()

        def new_journal():
            new = journal_names() - before
            if not new:
                return None
            path = new.pop()
            with open(path, "rb") as f:
                return path if f.read().count(b"\n") >= KILLED_AFTER_LINES else None

        started = tw.start_program(tw.program("engine_runner.exe"), tw.wine_path(top),
                                   HIDDEN_FOLDERS_SYSTEM_FILES.boxes, "0",
                                   until_running=("a journal of %d lines" % KILLED_AFTER_LINES, new_journal))
        started.end()
        tw.wait_for("the Run to end", lambda: not started.running(), timeout=20)
        journal = new_journal()
        lines, rest = journal_text(journal)
        # Each line is written whole with one call; a journal of an earlier version may end in padding.
        assert not rest.strip(b"\0"), "the journal after its last whole line: %r" % rest[:80]
        journaled = {fields[2] for fields in entry_lines(lines)}
        changed = {tw.wine_path(os.path.join(folder, name))
                   for folder, folders, files in os.walk(top) for name in [""] + folders + files
                   if dos_bits(os.path.join(folder, name))}
        changed = {path.rstrip("\\") for path in changed}
        assert changed, "the Run changed nothing before it was stopped"
        assert len(changed) < KILLED_FOLDERS * KILLED_FILES, "the Run ended before it was stopped"
        tw.check_equal(sorted(changed - journaled), [], "entries changed without a line in the journal")

        events = run_engine(tw.wine_path(top), HIDDEN_FOLDERS_SYSTEM_FILES, "undo")
        tw.check_equal(statuses_of(events)[-1], "  Undo: %d put back." % len(journaled), "the undo's end text")
        if rest:
            assert "The journal ends early (line %d)" % (len(lines) + 1) in details_of(events)[0], details_of(events)
        still = [path for folder, folders, files in os.walk(top) for path in
                 (os.path.join(folder, name) for name in folders + files) if dos_bits(path)]
        tw.check_equal(still, [], "entries left with an attribute after the undo")
        lines_after, rest_after = journal_text(journal)
        tw.check_equal((lines_after[:-1], lines_after[-1][0], rest_after), (lines, "undone", b""),
                       "the journal after the undo: its sound lines, the mark, no padding")
    finally:
        tw.remove_tree(base)


def fixture_holds_every_kind_of_entry():
    """Guards the fixture itself: the walk must meet the long chain, the links and the odd entries."""
    base = build_tree()
    try:
        walk = Walk(base)
        walk.visit("top")
        deepest = max(walk.changed, key=lambda p: units(tw.wine_path(os.path.join(base, p))))
        assert deepest.endswith(BOTTOM_FILE), "the walk does not reach the bottom of the long chain"
        assert units(tw.wine_path(os.path.join(base, deepest))) > CHAIN_DEPTH, "the long chain is too short"
        shown = {status[2:] for status in walk.statuses}
        for relative in [r for r in LINKS if r != "top/dangling"] + SPECIALS[:3] + FORBIDDEN:
            assert tw.wine_path(os.path.join(base, relative)) in shown, "%s is not in the walk" % relative
        assert not any(r.startswith("outside") for r in walk.changed), "the walk leaves the tree"
    finally:
        tw.remove_tree(base)


def deepest_file(base):
    return os.path.relpath(max((os.path.join(folder, name) for folder, _, names in os.walk(os.path.join(base, "top"))
                                for name in names if name == BOTTOM_FILE), key=len), base)


# Folders get nothing: run on the link to "/", a fault would reach the machine's own root.
NOTHING_FOR_FOLDERS = Boxes("00001001", 0, SYSTEM)
# Each link with boxes that would change its target, were the change to pass through it.
LINK_CASES = [
    ("top/file_out_ro", HIDDEN_FOLDERS_SYSTEM_FILES),
    ("top/file_out_abs", HIDDEN_FOLDERS_SYSTEM_FILES),
    ("top/link_to_plain", HIDDEN_FOLDERS_SYSTEM_FILES),
    ("top/dir_out", SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    ("top/dir_out_abs", SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    ("top/device_link", SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    ("top/root", NOTHING_FOR_FOLDERS),
]

CASES = [
    fixture_holds_every_kind_of_entry,
    tw.case("run_on_the_folder_itself", walk_case, "top", False, SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    tw.case("run_with_trailing_backslash_changes_only_the_inside", walk_case, "top", True,
            HIDDEN_FOLDERS_SYSTEM_FILES),
    tw.case("run_on_a_folder_with_a_blank_and_trailing_backslash", walk_case, "top/with blank", True,
            SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    tw.case("run_deep_in_the_long_chain", walk_case, "top/deep/" + CHAIN_LINK, False, HIDDEN_FOLDERS_SYSTEM_FILES),
    tw.case("run_then_undo_through_the_journal", run_then_undo, SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    killed_run_is_undone,
    undo_through_a_folder_made_a_link_since,
    undo_leaves_a_file_made_anew_since,
    tw.case("just_this_one_on_the_folder", single_case, "top", 1, SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES,
            ["", DONE]),
    tw.case("just_this_one_on_a_file", single_case, "top/Ωμέγα/日本.txt", 1, HIDDEN_FOLDERS_SYSTEM_FILES,
            ["", DONE]),
    tw.case("just_this_one_on_the_deepest_file", single_case, deepest_file, 1, HIDDEN_FOLDERS_SYSTEM_FILES,
            ["", DONE]),
    tw.case("just_this_one_on_the_short_name_of_a_file", short_name_case, "top/with blank/second file.txt",
            HIDDEN_FOLDERS_SYSTEM_FILES),
    tw.case("just_this_one_on_the_short_name_of_a_folder", short_name_case, "top/with blank",
            SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
    tw.case("run_on_a_file", single_case, "top/with blank/second file.txt", 0, HIDDEN_FOLDERS_SYSTEM_FILES,
            ["", "  PATH", DONE]),
    tw.case("just_this_one_with_trailing_backslash_does_nothing", single_case, "top/", 1,
            SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES, [], False),
] + [
    # Under Wine no link can be changed on itself, so each is left alone, and so is its target.
    tw.case("%s_on_the_link_%s" % (name, os.path.basename(link)), single_case, link, tag, boxes, statuses, False)
    for link, boxes in LINK_CASES
    for name, tag, statuses in (("run", 0, ["", "  PATH", done_status(link == "top/device_link")]),
                                ("just_this_one", 1,
                                 # Wine reads through the link to the device, which has no attributes.
                                 ["", "  Could not change PATH: Invalid parameter." if link == "top/device_link"
                                  else DONE]))
]

if __name__ == "__main__":
    tw.run_cases(*CASES)
