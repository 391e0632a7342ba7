"""The Explorer command of Windows 11's first menu under Wine: TarvikAttributesShell.dll, in-process.
Wine has no Explorer that calls an IExplorerCommand, so explorer_command_tests.exe plays its part: it
loads the DLL from a folder of its own, beside a copy of the x86_64 TarvikAttributes.exe, and asks the
class object, the title and icon, the state for each kind of selection (a table, made of the shell's
own item arrays) and whether the DLL may go; then CoCreateInstance once the class is registered; then
Invoke on one folder, two and a drive root, whose programs' windows are read back here through the
probe, each with its folder in the path field (a background's menu also with no item and the folder
shown by the command's site, as Windows 11 may call it); and, where 32-bit code runs, Invoke with the shipped
32-bit program beside the DLL, as the package installs them."""

import os
import re
import shutil
import sys
import tempfile
import zipfile

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "main"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "settings"))
from main_window import ID_FOLDER, MAIN  # noqa: E402
from app_state import forget_settings  # noqa: E402

DLL = "TarvikAttributesShell.dll"
SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir, os.pardir, os.pardir))
REGDB_E_CLASSNOTREG = "0x80040154"
S_OK = "0x00000000"
# What every start of the program writes, as the copies here start too.
CLASSIC_VERBS = [r"HKCR\Folder\Shell\TarvikAttributes", r"HKCR\Drive\Shell\TarvikAttributes"]


def class_id_text():
    """The class id as explorer_command/explorer_command_id.h gives it to the package."""
    with open(os.path.join(SOURCE_ROOT, "explorer_command", "explorer_command_id.h"), encoding="utf-8") as f:
        found = re.findall(r'^#define TARVIK_EXPLORER_COMMAND_CLSID_TEXT "(\{[0-9A-F-]{36}\})"$', f.read(), re.M)
    if len(found) != 1:
        raise tw.WineTestError("explorer_command_id.h holds %d class ids" % len(found))
    return found[0]


def tests_program():
    return tw.program("explorer_command_tests.exe")


def program_folder(program=None):
    """A folder of its own, with a blank and a non-ASCII letter in its name, holding the DLL beside
    a copy of the program (by default the x86_64 one), as the package installs them."""
    folder = os.path.join(tw.work_dir("shell-dll"), "Tarvik Shell ä")
    os.mkdir(folder)
    shutil.copy(os.path.join(tw.build_dir(), "explorer_command", DLL), folder)
    shutil.copy(program or tw.main_program(), os.path.join(folder, "TarvikAttributes.exe"))
    return folder


def shipped_program():
    """The shipped 32-bit program, which the package puts beside the 64-bit DLL."""
    path = os.path.join(os.environ["TARVIK_WINE_BUILD_32"], "TarvikAttributes.exe")
    if not os.path.isfile(path):
        raise tw.WineTestError("%s not found: build build/win32 first" % path)
    return path


def state_fixture():
    """The folders and files the state table's selections name."""
    work = tw.work_dir("selections")
    os.mkdir(os.path.join(work, "folder with blanks ä 程序"))
    for i in range(1, 17):
        os.mkdir(os.path.join(work, "f%d" % i))
        with open(os.path.join(work, "file%d.txt" % i), "w") as f:
            f.write("a file\n")
    with zipfile.ZipFile(os.path.join(work, "archive.zip"), "w") as archive:
        archive.writestr("inside/a.txt", "a file in a zip\n")
    return work


def run_tests_program(*args):
    """Runs explorer_command_tests.exe to its end, shows its lines; returns (exit code, lines)."""
    code, output = tw.run_to_end(tests_program(), *args, timeout=120)
    lines = tw.parse_lines(output)
    for key, text in lines:
        print("    %-7s %s" % (key, text), flush=True)
    return code, lines


def in_process_cases():
    code, lines = run_tests_program(tw.wine_path(program_folder()), tw.wine_path(state_fixture()))
    failed = [text for key, text in lines if key in ("failed", "error")]
    if failed:
        raise AssertionError("in-process cases failed:\n  " + "\n  ".join(failed))
    passed = [text for key, text in lines if key == "ok"]
    if not passed:
        raise AssertionError("explorer_command_tests ran no case (exit code %d)" % code)
    tw.check_equal(code, 0, "exit code of explorer_command_tests")


def created(lines):
    return dict(lines).get("create")


def through_co_create_instance():
    """Unregistered, CoCreateInstance knows no such class; registered under HKLM (Wine merges no
    HKCU classes into its view), it loads the DLL registered and hands out the command."""
    key = r"HKLM\Software\Classes\CLSID" + "\\" + class_id_text()
    dll = os.path.join(program_folder(), DLL)
    tw.reg_delete(key)
    code, lines = run_tests_program("--create")
    tw.check_equal(created(lines), REGDB_E_CLASSNOTREG, "CoCreateInstance before the class is registered")
    try:
        tw.reg_add(key + r"\InprocServer32", "", tw.wine_path(dll))
        tw.reg_add(key + r"\InprocServer32", "ThreadingModel", "Apartment")
        code, lines = run_tests_program("--create")
        answered = dict(lines)
        tw.check_equal((created(lines), answered.get("title"), answered.get("module")),
                       (S_OK, "TarvikAttributes", tw.wine_path(dll)), "CoCreateInstance, the title, the DLL loaded")
        tw.check_equal(code, 0, "exit code of explorer_command_tests --create")
    finally:
        tw.reg_delete(key)
    if tw.reg_query(key) is not None:
        raise tw.WineTestError("could not delete %s" % key)


def main_windows(visible_only=True):
    """pid -> hwnd of every visible main window of the program (of every one, shown or not, with
    ``visible_only`` false)."""
    found = {}
    for name, value in tw.probe("list").items():
        if name.startswith("window."):
            hwnd, pid, visible, class_name, caption = value.split("|", 4)
            if (visible == "1" or not visible_only) and class_name == "TfrmAttributesMain" and caption == MAIN:
                found[pid] = hwnd
    return found


def read_window_on_top():
    """The window the caption finds (the one on top) and its path field, when both reads of the
    window before and after the field's name the same one; None while the programs still come up
    and take the top from each other."""
    tw.probe("settle", MAIN)
    window, field, again = tw.probe_many([["window", MAIN], ["control", MAIN, ID_FOLDER], ["window", MAIN]])
    return (window, field) if window["hwnd"] == again["hwnd"] else None


def read_and_end_each_window(count):
    """The path field of each of the `count` main windows, read from outside: the window on top is
    read and its program ended, then the next. Returns {pid: text}."""
    fields = {}
    for _ in range(count + 1):  # one more than expected: a window too many is seen, not left
        if not main_windows():
            break
        window, field = tw.wait_for("the same window on top before and after reading its field", read_window_on_top, 20)
        fields[window["pid"]] = field["text"]
        tw.probe("end-tree", window["pid"])
        # Gone altogether, not only hidden: a window hidden as its program ends still answers to the caption.
        tw.wait_for("the window of program %s gone" % window["pid"],
                    lambda: window["pid"] not in main_windows(visible_only=False), 20)
    return fields


# Wine 8's shell items hold a file-system path of at most 259 characters (a longer one comes back cut):
# a longer folder is handed over as an item of explorer_command_tests' own, which holds it whole.
LONGEST_SHELL_ITEM_PATH = 259


def as_item(folder):
    return folder if len(folder) <= LONGEST_SHELL_ITEM_PATH else "own:" + folder


def invoke_on(make_folders, program=None, as_item=as_item):
    """Invoke on the folders make_folders(base) returns starts one program for each, from the DLL's
    folder, its path field holding the folder whole."""
    folder = program_folder(program() if program else None)
    # Under /tmp, so that a long path's length does not depend on where the build lives.
    base = tempfile.mkdtemp(prefix="tarvik-invoke-", dir="/tmp")
    try:
        targets = make_folders(base)
        tw.check_equal(main_windows(), {}, "main windows before Invoke")
        code, lines = run_tests_program(tw.wine_path(folder), "--invoke", *[as_item(t) for t in targets])
        tw.check_equal(lines, [("state", "enabled"), ("invoke", S_OK)], "GetState and Invoke")
        tw.check_equal(code, 0, "exit code of explorer_command_tests --invoke")
        windows = tw.wait_for("%d main windows" % len(targets),
                              lambda: main_windows() if len(main_windows()) >= len(targets) else None, 40)
        tw.check_equal(len(windows), len(targets), "main windows, one per folder")
        fields = read_and_end_each_window(len(targets))
        for pid, text in sorted(fields.items()):
            print("    program %s shows %s" % (pid, text), flush=True)
        tw.check_equal(set(fields), set(windows), "the programs whose windows were read")
        tw.check_equal(sorted(fields.values()), sorted(targets), "the path fields of the programs started")
    finally:
        tw.kill_all_programs()
        tw.remove_tree(base)


def blanks_and_letters(base):
    folder = os.path.join(base, "Ordner mit Leerzeichen äöü 程序")
    os.mkdir(folder)
    return [tw.wine_path(folder)]


def long_path(base):
    """A folder whose path is 280 characters (Linux takes no name over 255 bytes: several)."""
    folder = base
    while len(tw.wine_path(folder)) < 280:
        folder = os.path.join(folder, "l" * min(60, 279 - len(tw.wine_path(folder))))
    os.makedirs(folder)
    tw.check_equal(len(tw.wine_path(folder)), 280, "length of the long folder's path")
    return tw.wine_path(folder)


def plain_and_long(base):
    plain = os.path.join(base, "plain")
    os.mkdir(plain)
    return [tw.wine_path(plain), long_path(base)]


def shown_by_the_site(folder):
    return "site:" + folder


def drive_root(base):
    return ["C:\\"]


def forget_what_the_programs_wrote():
    """Each program started here wrote the classic command for its copy, which goes with this test's
    folder; the later tests expect a first start."""
    for key in CLASSIC_VERBS:
        tw.reg_delete(key)
    forget_settings()


# As shipped, the 64-bit DLL starts the 32-bit program: judged by its window, where 32-bit code runs.
SHIPPED_PAIR_CASES = [tw.case("invoke_starts_the_shipped_32_bit_program", invoke_on, blanks_and_letters,
                              shipped_program)]
if tw.why_32bit_cannot_run():
    print("NOT RUN: invoke_starts_the_shipped_32_bit_program (%s)" % tw.why_32bit_cannot_run(), flush=True)
    SHIPPED_PAIR_CASES = []

try:
    tw.run_cases(
        in_process_cases,
        through_co_create_instance,
        tw.case("invoke_on_a_folder_with_blanks_and_non_ascii_letters", invoke_on, blanks_and_letters),
        tw.case("invoke_on_two_folders_one_280_characters", invoke_on, plain_and_long),
        tw.case("invoke_on_a_drive_root", invoke_on, drive_root),
        tw.case("invoke_on_a_background_with_no_item_the_folder_shown_by_the_site", invoke_on, blanks_and_letters,
                None, shown_by_the_site),
        *SHIPPED_PAIR_CASES,
    )
finally:
    forget_what_the_programs_wrote()
