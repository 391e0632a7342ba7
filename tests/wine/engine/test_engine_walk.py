"""The attribute engine on a real folder tree under Wine, run through engine_runner.exe.

Every case builds its own tree beside a sibling folder that no command may touch, runs one command
and compares the whole tree before and after, on the Linux side (Hidden and System in the
user.DOSATTRIB attribute, Read-only as the write bits of files) and through GetFileAttributesA (the
probe). Wine keeps no Archive bit, nor Read-only on folders, so those are not compared.
"""

import os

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
# Links that lead back up: a walk that followed them would never end, or would leave the tree.
LINKS = {
    "top/up": "..",
    "top/level1/level2/back_to_top": "../..",
}
CHAIN_LINK = "a_folder_in_a_long_chain"
NEAR_LIMIT = "near_the_limit"  # its path fits MAX_PATH, the listing of its inside does not
PAST_LIMIT = "past_the_limit_of_the_ansi_calls"  # listed, but its own path no longer fits
BOTTOM_FILE = "bottom.txt"


def units(windows_path):
    """Length in UTF-16 units, the measure of MAX_PATH."""
    return len(windows_path.encode("utf-16-le")) // 2


def set_dos_bits(path, bits):
    if bits:
        os.setxattr(path, "user.DOSATTRIB", b"0x%x" % bits)


def build_long_chain(chain):
    """Nested folders that reach MAX_PATH in steps fine enough to hit each kind of long entry,
    whatever the length of the temporary folder above them."""
    while units(tw.wine_path(chain)) + 1 + len(CHAIN_LINK) <= 230:
        chain = os.path.join(chain, CHAIN_LINK)
        os.mkdir(chain)
    # Exactly 240 units: its listing pattern fits, an entry with a long name below it does not.
    chain = os.path.join(chain, "f" * (239 - units(tw.wine_path(chain))))
    os.mkdir(chain)
    near = os.path.join(chain, NEAR_LIMIT + "x" * (257 - 241 - len(NEAR_LIMIT)))
    os.mkdir(near)
    write_file(os.path.join(near, "below.txt"), 0, False)
    past = os.path.join(chain, PAST_LIMIT, CHAIN_LINK)
    os.makedirs(past)
    write_file(os.path.join(past, BOTTOM_FILE), HIDDEN, True)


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
        os.symlink(target, os.path.join(base, relative))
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


def linux_state(base):
    """relative path -> what Linux shows of its Windows attributes."""
    state = {}
    for relative in all_entries(base):
        path = os.path.normpath(os.path.join(base, relative))
        if os.path.islink(path):
            state[relative] = ("link", os.readlink(path))
        elif os.path.isdir(path):
            state[relative] = ("folder", dos_bits(path))
        else:
            state[relative] = ("file", dos_bits(path), "writable" if os.stat(path).st_mode & 0o222 else "read-only")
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
                               "read-only" if boxes.file_bits & READ_ONLY else "writable")
        elif old[0] == "folder":
            after[relative] = ("folder", boxes.folder_bits & (HIDDEN | SYSTEM))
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

    A listing whose pattern would pass MAX_PATH is not made; an entry whose own path passes it is
    shown but neither read nor changed; names beginning with a full stop are passed over with all
    below them; links are shown but neither entered nor followed by any change.
    """

    def __init__(self, base):
        self.base = base
        self.statuses = []
        self.changed = set()
        self.unreadable = []

    def visit(self, relative):
        path = os.path.join(self.base, relative)
        windows = tw.wine_path(path)
        self.statuses.append("  " + windows)
        if units(windows) >= MAX_PATH:
            self.unreadable.append(relative)
            return
        if os.path.islink(path):
            return
        self.changed.add(relative)
        if os.path.isdir(path):
            self.list_folder(relative)

    def list_folder(self, relative):
        path = os.path.join(self.base, relative)
        if units(tw.wine_path(path) + "\\*.*") >= MAX_PATH:
            return
        for name in sorted(os.listdir(path)):
            if not name.startswith("."):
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


def others_of(events):
    return [kind + ("=" + text if text else "") for kind, text in events if kind != "status"]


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
        tw.check_equal(statuses[:1] + statuses[-1:], ["", DONE], "first and last status")
        walked = statuses[1:-1]
        tw.check_equal(sorted(walked), sorted(expected.statuses), "the entries the walk showed")
        check_preorder(walked, folder_path if trailing_backslash else folder_path.rsplit("\\", 1)[0])
        tw.check_equal(others_of(events), ["caption=Cancel", "busy-cursor", "caption=Run", "idle-cursor"],
                       "the other window calls")
        check_tree(base, linux_before, probe_before, expected.changed, boxes)
    finally:
        tw.remove_tree(base)


def single_case(target, tag, boxes, expected_statuses):
    """A command that must change `target` alone (nothing at all when expected_statuses is empty)."""
    base = build_tree()
    try:
        linux_before = linux_state(base)
        probe_before = probe_state(base)
        path = tw.wine_path(os.path.join(base, target)) + ("\\" if target.endswith("/") else "")
        events = run_engine(path, boxes, tag)
        tw.check_equal(statuses_of(events), [s.replace("PATH", path) for s in expected_statuses], "statuses")
        check_tree(base, linux_before, probe_before, {os.path.normpath(target)} if expected_statuses else set(),
                   boxes)
    finally:
        tw.remove_tree(base)


def fixture_reaches_past_max_path():
    """Guards the fixture itself: the long chain must give the walk each kind of long entry."""
    base = build_tree()
    try:
        walk = Walk(base)
        walk.visit("top")
        assert any(CHAIN_LINK in p for p in walk.changed), "no folder of the long chain fits MAX_PATH"
        assert any(os.path.basename(p).startswith(NEAR_LIMIT) for p in walk.changed), "no folder just fits"
        assert [os.path.basename(p) for p in walk.unreadable] == [PAST_LIMIT], "no entry is listed but too long"
        assert not any(p.endswith(("below.txt", BOTTOM_FILE)) for p in walk.statuses), "the limit lets too much in"
        assert any(p.endswith(("up", "back_to_top")) for p in walk.statuses), "the links are not in the walk"
    finally:
        tw.remove_tree(base)


if __name__ == "__main__":
    tw.run_cases(
        fixture_reaches_past_max_path,
        tw.case("run_on_the_folder_itself", walk_case, "top", False, SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
        tw.case("run_with_trailing_backslash_changes_only_the_inside", walk_case, "top", True,
                HIDDEN_FOLDERS_SYSTEM_FILES),
        tw.case("run_on_a_folder_with_a_blank_and_trailing_backslash", walk_case, "top/with blank", True,
                SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES),
        tw.case("just_this_one_on_the_folder", single_case, "top", 1, SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES,
                ["", DONE]),
        tw.case("just_this_one_on_a_file", single_case, "top/Ωμέγα/日本.txt", 1, HIDDEN_FOLDERS_SYSTEM_FILES,
                ["", DONE]),
        tw.case("run_on_a_file", single_case, "top/with blank/second file.txt", 0, HIDDEN_FOLDERS_SYSTEM_FILES,
                ["", "  PATH", DONE]),
        tw.case("just_this_one_with_trailing_backslash_does_nothing", single_case, "top/", 1,
                SYSTEM_FOLDERS_HIDDEN_READ_ONLY_FILES, []),
    )
