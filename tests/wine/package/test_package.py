"""The Windows Installer package under Wine, installed silently into a fresh prefix of its own.

What a package installs: the program under the user's local programs folder, a Start-menu shortcut,
an Add/Remove Programs entry and the four Explorer verb keys under HKCU\\Software\\Classes, with the
same values the program writes. An upgrade replaces the earlier version, a downgrade is refused, an
uninstall leaves nothing (stored settings and Undo journals only when asked), also after the program
rewrote its keys and while it runs.

Wine has no merged view of HKEY_CLASSES_ROOT: the program's own writes land under
HKLM\\Software\\Classes, not in the per-user keys the package made, so the Windows behaviour that a
standard user's program rewrites the per-user keys cannot be shown here. What is shown: that the
program writes the very values the package did, and that the uninstall removes both sets of keys.

The package under test is the shipped 32-bit one where this machine runs 32-bit programs, else the
x86_64 package built from the same .wxs; the first line of the output says which. With the 32-bit
package the first case runs once more with the x86_64 one: only a 64-bit package can show under
Wine that the uninstall removes the program's own writes (see check_nothing_left). Where 32-bit
code cannot run, the 32-bit package is never installed or uninstalled: its custom actions are an
i686 DLL, and Wine's msiexec waits for ever on one it cannot load. Its tables and files are checked
instead (the_shipped_package_holds_what_it_installs).

The Explorer command of Windows 11's first menu: both packages install the x86_64 COM DLL and the sparse
package beside the program. Wine is no Windows 11 (Wine 8 reports at most Windows 10) and has no package
service and only a stub of PowerShell, so here the install logs that it leaves the package unregistered
and the uninstall that it could not remove one, and both go on and leave nothing behind; the actions'
conditions, user context and places in the sequence are read from the tables
(sparse_package_actions_are_in_place). What a real Windows 11 does with the package is not shown here.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "main"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "settings"))
from main_window import ID_CLOSE, click, wait_ready  # noqa: E402
from app_state import SECTION_KEY, SETTINGS_KEY, VENDOR_KEY, registry_tree  # noqa: E402

PRODUCT = "TarvikAttributes"
SHELL_DLL = "TarvikAttributesShell.dll"
SPARSE_PACKAGE = "TarvikAttributes.msix"
MENU_TEXT = "&TarvikAttributes"
USER_CLASSES = r"HKCU\Software\Classes"
VERB_KEYS = [r"Folder\Shell\TarvikAttributes", r"Folder\Shell\TarvikAttributes\Command",
             r"Drive\Shell\TarvikAttributes", r"Drive\Shell\TarvikAttributes\Command"]
# Wine keeps the entry of a 32-bit package in the 32-bit view of the machine's keys.
UNINSTALL_KEYS = [r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"]
# Windows Installer's "fatal error during installation".
INSTALL_FAILURE = 1603

# The package the current case installs (one of _packages), and every package made during the run.
_package = {}
_packages = {}
_made = []  # (bits, path) of every variant made
# The packages whose custom actions this machine can run: only those are ever given to msiexec.
_runnable_bits = set()


# ---- what the package is and where it goes ---------------------------------------------------------

def user_folder():
    """The Linux path of the prefix's user profile (C:\\users\\<name>)."""
    users = os.path.join(tw.env()["prefix"], "drive_c", "users")
    names = [n for n in os.listdir(users) if n.lower() != "public" and os.path.isdir(os.path.join(users, n))]
    if len(names) != 1:
        raise tw.WineTestError("expected one user profile in %s, found %r" % (users, names))
    return os.path.join(users, names[0])


def windows_path(linux_path):
    """The C: path of a file inside the prefix."""
    drive_c = os.path.join(tw.env()["prefix"], "drive_c")
    return "C:\\" + os.path.relpath(linux_path, drive_c).replace("/", "\\")


def install_folder():
    return os.path.join(user_folder(), "AppData", "Local", "Programs", PRODUCT)


def installed_exe():
    return os.path.join(install_folder(), PRODUCT + ".exe")


def shortcut():
    return os.path.join(user_folder(), "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                        PRODUCT + ".lnk")


def command_line(exe_windows_path):
    return '"%s" "%%1"' % exe_windows_path


def expected_verbs(exe_windows_path):
    return {key: {"(Default)": ("REG_SZ", command_line(exe_windows_path) if key.endswith("Command") else MENU_TEXT)}
            for key in VERB_KEYS}


def verbs_under(root):
    """The verb keys below ``root`` (HKCU\\Software\\Classes or HKCR) as {relative key: values}."""
    found = {}
    for top in (r"Folder\Shell\TarvikAttributes", r"Drive\Shell\TarvikAttributes"):
        for key, values in (registry_tree(root + "\\" + top) or {}).items():
            found[key[len(root) + 1:]] = values
    return found


def installed_file(name):
    return os.path.join(install_folder(), name)


def build_variant(version):
    """The package of this build with another version (and so another product code), made with wixl
    from the same .wxs, for the upgrade cases."""
    build = _package["build"]
    platform = "x86" if _package["bits"] == 32 else "x64"
    path = os.path.join(tw.work_dir("variant"), "TarvikAttributes-%s.msi" % version)
    # wixl finds its sources only by paths relative to its working folder (as installer/CMakeLists.txt).
    done = subprocess.run(
        [_package["wixl"], "-a", platform, "-D", "Version=" + version, "-D", "Platform=" + platform,
         "-D", "ProgramExe=TarvikAttributes.exe", "-D", "SetupActions=installer/tarvik_setup_actions.dll",
         "-D", "ProgramIcon=resources/generated/TarvikAttributes.ico",
         "-D", "ExplorerCommandDll=" + os.path.relpath(_package["shell_dll"], build),
         "-D", "SparsePackage=" + os.path.relpath(_package["msix"], build), "-o", path, _package["wxs"]],
        cwd=build, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise tw.WineTestError("wixl failed for version %s: %s" % (version, done.stderr.decode(errors="replace")))
    _made.append((_package["bits"], path))
    return path


def later_version():
    major, minor, patch, _ = _package["version"].split(".")
    return "%s.%s.%d.0" % (major, minor, int(patch) + 1)


def journal_folders():
    """The program's journal folder and the two around it, innermost first (engine/journal/store_win.cpp)."""
    undo = tw.undo_journal_folder()
    return [undo, os.path.dirname(undo), os.path.dirname(os.path.dirname(undo))]


def leave_journal(name="20261218T101500.123Z-00.txt"):
    """An Undo journal as a Run leaves one, naming a user's file by its full path; returns its Linux path."""
    os.makedirs(tw.undo_journal_folder(), exist_ok=True)
    path = os.path.join(tw.undo_journal_folder(), name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("TarvikAttributes undo journal 2\t00000000\nrun\t2026-12-18 10:15:00\tC:\\Users\\me\\Data\t00000000\n"
                "00000020\t000000a1\tC:\\Users\\me\\Data\\private.txt\t00000000\n")
    return path


# ---- running msiexec --------------------------------------------------------------------------------

MSIEXEC_TIMEOUT = 240


def msiexec(*args):
    """Runs msiexec silently with a verbose log; returns (exit code, log text). The exit code is the
    whole one the system keeps, read through the probe: the one Wine hands to Linux is cut to 8 bits,
    and once (in a CI run) it read 127 for an uninstall whose log recorded success. An msiexec still
    running after MSIEXEC_TIMEOUT s is ended with everything it started, and the case fails."""
    log = os.path.join(tw.work_dir("msiexec"), "msiexec.log")
    code, _ = tw.run_to_end("msiexec", *args, "/qn", "/l*v", tw.wine_path(log), timeout=MSIEXEC_TIMEOUT)
    text = ""
    if os.path.exists(log):
        with open(log, "rb") as f:
            data = f.read()
        text = data.decode("utf-16" if data[:2] == b"\xff\xfe" else "utf-8", errors="replace")
    return code, text


def install(package=None, *properties):
    code, log = msiexec("/i", tw.wine_path(package or _package["path"]), *properties)
    tw.check_equal(code, 0, "msiexec /i exit code (log tail: %s)" % log[-1500:])
    return log


def uninstall(package=None, *properties):
    code, log = msiexec("/x", tw.wine_path(package or _package["path"]), *properties)
    tw.check_equal(code, 0, "msiexec /x exit code (log tail: %s)" % log[-1500:])
    return log


def entries():
    """The Add/Remove Programs entries of the product as {key: values}, read from both uninstall roots."""
    found = {}
    for root in UNINSTALL_KEYS:
        for key, values in (registry_tree(root) or {}).items():
            if values.get("DisplayName", (None, None))[1] == PRODUCT:
                found[key] = values
    return found


def listed_by_uninstaller():
    """The names Wine's own "Add/Remove Programs" lists for the product."""
    code, output = tw.run_to_end("uninstaller", "--list")
    tw.check_equal(code, 0, "uninstaller --list exit code")
    return [line for line in output.replace("\r", "").split("\n") if line.endswith("|||" + PRODUCT)]


def product_icon():
    """The icon path of the product's registration (HKCU\Software\Microsoft\Installer\Products)."""
    for values in (registry_tree(r"HKCU\Software\Microsoft\Installer\Products") or {}).values():
        if values.get("ProductName", (None, None))[1] == PRODUCT:
            return values.get("ProductIcon", (None, None))[1]
    return None


def linux_path(windows_path_in_prefix):
    """The Linux path of a C: path inside the prefix."""
    drive, _, rest = windows_path_in_prefix.partition(":\\")
    if drive.upper() != "C":
        raise tw.WineTestError("not a C: path: %r" % windows_path_in_prefix)
    return os.path.join(tw.env()["prefix"], "drive_c", *rest.split("\\"))


def start_from_shortcut():
    """Opens the Start-menu shortcut the way the shell does and waits for the main window."""
    tw.start_line(tw.command_line("start", windows_path(shortcut())))
    return wait_ready()


def make_clean():
    """Removes whatever an earlier case left installed, and the keys and journals the program wrote itself."""
    tw.kill_all_programs()
    for bits, path in [(p["bits"], p["path"]) for p in _packages.values()] + _made:
        if bits in _runnable_bits:
            msiexec("/x", tw.wine_path(path))
    for key in (r"HKCR\Folder\Shell\TarvikAttributes", r"HKCR\Drive\Shell\TarvikAttributes", VENDOR_KEY):
        tw.reg_delete(key)
    shutil.rmtree(journal_folders()[-1], ignore_errors=True)
    if entries() or os.path.exists(install_folder()):
        raise tw.WineTestError("an earlier case left the package installed")


def check_nothing_left(settings_kept):
    tw.check_equal(os.path.exists(install_folder()), False, "install folder %s after uninstall" % install_folder())
    tw.check_equal(os.path.exists(shortcut()), False, "Start-menu shortcut after uninstall")
    tw.check_equal(entries(), {}, "Add/Remove Programs entries after uninstall")
    tw.check_equal(listed_by_uninstaller(), [], "products Wine's uninstaller lists after uninstall")
    tw.check_equal(verbs_under(USER_CLASSES), {}, "verb keys under %s after uninstall" % USER_CLASSES)
    if _package["bits"] == 64:
        tw.check_equal(verbs_under("HKCR"), {}, "verb keys under HKCR (the program's own writes) after uninstall")
    # A 32-bit package removes its HKCR keys in the 32-bit registry view. On Windows HKCR\Folder and
    # HKCR\Drive are one key in both views; Wine keeps a separate Classes\Wow6432Node for the 32-bit view
    # of a 64-bit process such as msiexec, so there the program's own writes stay. The x86_64 package's
    # run of the first case shows the removal.
    tw.check_equal(tw.reg_query(SETTINGS_KEY) is not None, settings_kept, "stored settings key present")


# What our custom actions write into the log (installer/windows_version.cpp, sparse_package_actions.cpp).
NOT_WINDOWS_11 = "before Windows 11, the sparse package is not registered"
NOT_REMOVED = "TarvikAttributes: could not remove the sparse package: "


def check_explorer_command_files(install_log):
    """The COM DLL and the sparse package are installed beside the program, and the install said why it left
    the package unregistered (Wine is no Windows 11)."""
    for name, source in ((SHELL_DLL, _package["shell_dll"]), (SPARSE_PACKAGE, _package["msix"])):
        with open(installed_file(name), "rb") as f, open(source, "rb") as g:
            tw.check_equal(f.read() == g.read(), True, "installed %s identical to %s" % (name, source))
    tw.check_equal(NOT_WINDOWS_11 in install_log, True, "the install log says why the package stays unregistered")
    tw.check_equal("registered the sparse package" in install_log, False, "a registration in the install log")


def check_removal_logged(uninstall_log):
    """The uninstall tried to remove the package although it was never registered, and logged why it could
    not (no PowerShell that answers)."""
    line = next((l for l in uninstall_log.split("\n") if NOT_REMOVED in l), None)
    print("uninstall log: %s" % (line or "").strip())
    tw.check_equal(line is not None, True, "the uninstall log names why the package could not be removed")


# ---- the cases ----------------------------------------------------------------------------------------

def install_places_everything_and_uninstall_removes_it():
    make_clean()
    check_explorer_command_files(install())

    with open(installed_exe(), "rb") as f, open(_package["exe"], "rb") as g:
        tw.check_equal(f.read() == g.read(), True, "installed exe identical to the build's")
    exe = windows_path(installed_exe())
    with open(shortcut(), "rb") as f:
        link = f.read()
    tw.check_equal(exe.encode("utf-16-le") in link or exe.encode() in link, True,
                   "the shortcut names %s" % exe)
    tw.check_equal(verbs_under(USER_CLASSES), expected_verbs(exe), "verb keys the package made")

    found = entries()
    tw.check_equal(len(found), 1, "Add/Remove Programs entries (%r)" % list(found))
    values = next(iter(found.values()))
    tw.check_equal(values.get("DisplayVersion", (None, None))[1], _package["version"], "DisplayVersion")
    tw.check_equal(values.get("Publisher", (None, None))[1], "Tarvik", "Publisher")
    tw.check_equal(len(listed_by_uninstaller()), 1, "products Wine's uninstaller lists")
    # Wine keeps the entry's icon with the product's registration, as ProductIcon, not as DisplayIcon.
    icon = product_icon()
    tw.check_equal(icon is not None and icon.lower().endswith("tarvikattributes.ico"), True, "ProductIcon %r" % icon)
    tw.check_equal(os.path.isfile(linux_path(icon)), True, "the icon file %s" % icon)

    # The program, started from the shortcut, writes the same values with its own path (under Wine
    # through HKCR into HKLM\Software\Classes).
    start_from_shortcut()
    tw.wait_for("the program's verb keys", lambda: len(verbs_under("HKCR")) == 4, 10)
    tw.check_equal(verbs_under("HKCR"), expected_verbs(exe), "verb keys the installed program wrote")
    click(ID_CLOSE)
    tw.probe("gone", PRODUCT, 20000)

    journal = leave_journal()
    check_removal_logged(uninstall())
    check_nothing_left(settings_kept=True)
    tw.check_equal(os.path.isfile(journal), True, "the Undo journal after an uninstall without REMOVESETTINGS")


def uninstall_removes_rewritten_keys_and_settings_when_asked():
    make_clean()
    install()
    # As a copy started elsewhere would leave them on Windows, where its writes land in these keys.
    elsewhere = r"C:\Moved Elsewhere\TarvikAttributes.exe"
    for key in VERB_KEYS[1::2]:
        tw.reg_add(USER_CLASSES + "\\" + key, "", command_line(elsewhere))
    tw.reg_add(SECTION_KEY, "faArchiveF_Checked", "False")
    leave_journal("20261218T101500.123Z-00.txt")
    leave_journal("20261218T101500.123Z-01.txt")
    log = uninstall(None, "REMOVESETTINGS=1")
    check_nothing_left(settings_kept=False)
    tw.check_equal(tw.reg_query(VENDOR_KEY), None, r"HKCU\Software\Tarvik once its only product is gone")
    tw.check_equal("Undo journals removed: 2" in log, True, "the removal of two journals in the log")
    tw.check_equal([f for f in journal_folders() if os.path.exists(f)], [],
                   "the Undo journals' folders, which held nothing else, after the uninstall with REMOVESETTINGS=1")
    tw.check_equal(os.path.isdir(tw.local_app_data()), True, "AppData\\Local after the uninstall")


def uninstall_removes_journals_and_nothing_else():
    make_clean()
    install()
    journal = leave_journal()
    undo, _, vendor = journal_folders()
    # Not the program's: a file in the journal folder of another name, and another program's folder beside ours.
    others = [os.path.join(undo, "notes.txt"), os.path.join(vendor, "Another Program", "settings.ini")]
    for path in others:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("not TarvikAttributes'\n")
    uninstall(None, "REMOVESETTINGS=1")
    check_nothing_left(settings_kept=False)
    tw.check_equal(os.path.exists(journal), False, "the Undo journal after the uninstall with REMOVESETTINGS=1")
    tw.check_equal([os.path.isfile(p) for p in others], [True, True],
                   "files that are not the program's journals (%s) after the uninstall" % ", ".join(others))


def upgrade_replaces_and_downgrade_is_refused():
    make_clean()
    later = build_variant(later_version())
    install()
    install(later)
    found = entries()
    tw.check_equal([v.get("DisplayVersion", (None, None))[1] for v in found.values()], [later_version()],
                   "Add/Remove Programs entries after the upgrade")
    tw.check_equal(len(listed_by_uninstaller()), 1, "products Wine's uninstaller lists after the upgrade")
    tw.check_equal(os.path.isfile(installed_exe()), True, "program after the upgrade")
    tw.check_equal(os.path.isfile(installed_file(SPARSE_PACKAGE)), True, "sparse package after the upgrade")
    tw.check_equal(verbs_under(USER_CLASSES), expected_verbs(windows_path(installed_exe())),
                   "verb keys after the upgrade")

    code, log = msiexec("/i", tw.wine_path(_package["path"]))
    tw.check_equal(code, INSTALL_FAILURE, "exit code of installing the earlier version over the later one")
    # Wine writes no launch condition's text into the log of a silent run; it does log the property
    # that the condition "A later version of TarvikAttributes is already installed." tests.
    tw.check_equal("WIX_DOWNGRADE_DETECTED = {" in log, True, "the later version detected (log)")
    tw.check_equal([v.get("DisplayVersion", (None, None))[1] for v in entries().values()], [later_version()],
                   "Add/Remove Programs entries after the refused downgrade")
    tw.check_equal(os.path.isfile(installed_exe()), True, "program after the refused downgrade")

    uninstall(later)
    check_nothing_left(settings_kept=False)


def uninstall_closes_the_running_program():
    make_clean()
    install()
    window = start_from_shortcut()
    tw.check_equal(tw.reg_query(SECTION_KEY), None, "stored settings before the program ends")
    log = uninstall()
    tw.check_equal(tw.probe("gone", PRODUCT, 0)["ok"], True, "the program's window gone after the uninstall")
    tw.check_equal("asked running process %s to close" % window["pid"] in log, True,
                   "the uninstall asked the program to close (log)")
    # It ended the way it ends at a close request: with its settings saved.
    tw.check_equal(tw.reg_query(SECTION_KEY) is not None, True, "settings the program saved as it closed")
    check_nothing_left(settings_kept=True)


def uninstall_fails_cleanly_when_the_program_does_not_close():
    make_clean()
    install()
    # A copy that will not end: the stand-in ignores close requests, from the installed exe's place.
    shutil.copy(tw.program("unclosable_window.exe"), installed_exe())
    tw.start_line(tw.command_line(windows_path(installed_exe())))
    tw.probe("window", PRODUCT, 30000)
    code, log = msiexec("/x", tw.wine_path(_package["path"]))
    tw.check_equal(code, INSTALL_FAILURE, "exit code of the uninstall that met a program which would not close")
    tw.check_equal("did not close when asked" in log, True, "the failure's message in the log")
    tw.check_equal(os.path.isfile(installed_exe()), True, "program after the failed uninstall")
    tw.check_equal(len(entries()), 1, "Add/Remove Programs entry after the failed uninstall")
    tw.check_equal(len(verbs_under(USER_CLASSES)), 4, "verb keys after the failed uninstall")
    tw.kill_all_programs()
    uninstall()
    check_nothing_left(settings_kept=False)


def msi_table(path, table):
    """The rows of one table of a package (msiinfo export), each a list of its columns."""
    done = subprocess.run(["msiinfo", "export", path, table], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    if done.returncode != 0:
        raise tw.WineTestError("msiinfo export %s %s: %s" % (path, table, done.stderr.decode(errors="replace")))
    lines = done.stdout.decode("utf-8", errors="replace").replace("\r", "").split("\n")
    # Three header lines: the column names, their types, the table's name and keys.
    return [line.split("\t") for line in lines[3:] if line]


def pe_machine(data):
    """The machine field of a PE file's header (0x14c for i686, 0x8664 for x86_64)."""
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    tw.check_equal(data[offset:offset + 4], b"PE\0\0", "PE signature")
    return struct.unpack_from("<H", data, offset + 4)[0]


def the_shipped_package_holds_what_it_installs():
    """Where 32-bit code cannot run, the shipped package is read, not run: its program is the build's
    i686 exe, its custom actions an i686 DLL, and its tables carry the same keys, actions and
    version as the x86_64 package that the other cases install."""
    path = _package["path"]
    properties = dict((row[0], row[1]) for row in msi_table(path, "Property"))
    tw.check_equal((properties.get("ProductName"), properties.get("ProductVersion")), (PRODUCT, _package["version"]),
                   "product name and version")
    files = msi_table(path, "File")
    tw.check_equal(sorted(row[2].split("|")[-1] for row in files), sorted([PRODUCT + ".exe", SHELL_DLL, SPARSE_PACKAGE]),
                   "the package's files")
    extracted = tw.work_dir("msi")
    done = subprocess.run(["msiextract", "-C", extracted, path], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=120)
    tw.check_equal(done.returncode, 0, "msiextract exit code (%s)" % done.stderr.decode(errors="replace"))
    found = [os.path.join(d, n) for d, _, names in os.walk(extracted) for n in names if n == PRODUCT + ".exe"]
    tw.check_equal(len(found), 1, "the program among the extracted files")
    with open(found[0], "rb") as f, open(_package["exe"], "rb") as g:
        program = f.read()
        tw.check_equal(program == g.read(), True, "packed exe identical to the build's")
    tw.check_equal(pe_machine(program), 0x14C, "machine of the packed program")
    component = msi_table(path, "Component")
    tw.check_equal([int(row[3]) & 256 for row in component], [0], "the component is not a 64-bit one")

    done = subprocess.run(["msiinfo", "extract", path, "Binary.SetupActions"], stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)
    tw.check_equal(done.returncode, 0, "msiinfo extract of the custom actions")
    tw.check_equal(pe_machine(done.stdout), 0x14C, "machine of the custom actions' DLL")
    custom = {row[0]: row for row in msi_table(path, "CustomAction")}
    tw.check_equal(sorted(custom), sorted(["CloseRunningProgram", "RemoveStoredSettings"] + SPARSE_PACKAGE_ACTIONS),
                   "custom actions")
    sequence = {row[0]: row[1] for row in msi_table(path, "InstallExecuteSequence")}
    tw.check_equal(sequence.get("CloseRunningProgram"), 'REMOVE~="ALL"', "when the running program is closed")

    exe = "[#TarvikAttributesExe]"
    registry = {(row[1], row[2], row[3]): row[4] for row in msi_table(path, "Registry")}
    expected = {}
    for key in VERB_KEYS:
        value = '"%s" "%%1"' % exe if key.endswith("Command") else MENU_TEXT
        expected[("1", "Software\\Classes\\" + key, "")] = value
    expected[("0", r"Folder\Shell\TarvikAttributes", "-")] = ""
    expected[("0", r"Drive\Shell\TarvikAttributes", "-")] = ""
    tw.check_equal(registry, expected, "the package's registry rows (root, key, name) -> value")


SPARSE_PACKAGE_ACTIONS = ["DetectWindows11", "SetRegisterSparsePackageData", "RegisterSparsePackage",
                          "SetRemoveSparsePackageData", "RemoveSparsePackage"]
# CustomAction types: the source (a DLL in the Binary table 1, a property set from a formatted text 51) and
# the flags that matter here.
TYPE_SOURCE_MASK = 0x3F
IN_SCRIPT = 0x400  # deferred
NO_IMPERSONATE = 0x800  # a deferred action with it runs as LocalSystem, not as the installing user


def sparse_package_actions_are_in_place():
    """The registration and removal of the sparse package as the tables say: the registration deferred, as the
    installing user, only on Windows 11 (a property DetectWindows11 sets beforehand) and not on uninstall,
    once the files are in place; the removal on every uninstall, before the files go; each with the install
    folder as its data."""
    path = _package["path"]
    custom = {row[0]: row for row in msi_table(path, "CustomAction")}
    sequence = {row[0]: (row[1], int(row[2])) for row in msi_table(path, "InstallExecuteSequence")}
    at = {name: number for name, (_, number) in sequence.items()}
    for action, entry in (("RegisterSparsePackage", "RegisterSparsePackage"),
                          ("RemoveSparsePackage", "RemoveSparsePackage")):
        kind = int(custom[action][1])
        tw.check_equal((kind & TYPE_SOURCE_MASK, custom[action][2], custom[action][3]), (1, "SetupActions", entry),
                       "%s: a function of our DLL" % action)
        tw.check_equal((bool(kind & IN_SCRIPT), bool(kind & NO_IMPERSONATE)), (True, False),
                       "%s (type %d): (deferred, no impersonation)" % (action, kind))
        data = custom["Set%sData" % action]
        tw.check_equal((int(data[1]) & TYPE_SOURCE_MASK, data[2], data[3]), (51, action, "[INSTALLDIR]"),
                       "%s's data: the install folder" % action)
        tw.check_equal(sequence["Set%sData" % action][0], sequence[action][0], "%s's data set under its condition"
                       % action)
        tw.check_equal(at["Set%sData" % action] < at[action], True, "%s's data set before it" % action)
    detect = int(custom["DetectWindows11"][1])
    tw.check_equal((detect & TYPE_SOURCE_MASK, bool(detect & IN_SCRIPT)), (1, False), "DetectWindows11: immediate")
    tw.check_equal(sequence["RegisterSparsePackage"][0], 'TARVIK_WINDOWS11 AND NOT REMOVE~="ALL"',
                   "when the package is registered")
    tw.check_equal(at["CostFinalize"] < at["DetectWindows11"] < at["SetRegisterSparsePackageData"], True,
                   "Windows 11 detected before the registration's place")
    tw.check_equal(at["InstallFiles"] < at["RegisterSparsePackage"] < at["InstallFinalize"], True,
                   "registered after InstallFiles (%d), before InstallFinalize (%d): %d"
                   % (at["InstallFiles"], at["InstallFinalize"], at["RegisterSparsePackage"]))
    tw.check_equal(sequence["RemoveSparsePackage"][0], 'REMOVE~="ALL"', "when the package is removed")
    tw.check_equal(at["InstallInitialize"] < at["RemoveSparsePackage"] < at["RemoveFiles"], True,
                   "removed after InstallInitialize (%d), before RemoveFiles (%d): %d"
                   % (at["InstallInitialize"], at["RemoveFiles"], at["RemoveSparsePackage"]))


# ---- the run ------------------------------------------------------------------------------------------

def choose_packages(args):
    """The packages of both builds; the case list below says which one each case installs."""
    for bits, path, build in ((32, args.msi32, args.win32), (64, args.msi64, args.win64)):
        if not os.path.isfile(path):
            raise tw.WineTestError("%s not found: build the installer target first (scripts/build)" % path)
        _packages[bits] = dict(bits=bits, path=path, build=build, exe=os.path.join(build, "TarvikAttributes.exe"),
                               version=args.version, wxs=args.wxs, wixl=args.wixl,
                               shell_dll=os.path.join(args.win64, "explorer_command", SHELL_DLL),
                               msix=os.path.join(build, "installer", SPARSE_PACKAGE))


def on_package(bits, function):
    """A case that installs the package of the ``bits`` build."""
    def run():
        _package.clear()
        _package.update(_packages[bits])
        function()
    return tw.case("%s_%dbit" % (function.__name__, bits), run)


def main():
    parser = argparse.ArgumentParser()
    for name in ("version", "wxs", "wixl", "msi32", "msi64", "win32", "win64"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()

    # A prefix of its own: "nothing left" is judged against a profile no other test has touched.
    env_dir = tw.use_own_environment("package-env")
    try:
        tw.setup(env_dir)
        choose_packages(args)
        reason = tw.why_32bit_cannot_run()
        if reason:
            print("package under test: the x86_64 one built from the same .wxs (%s); %s" % (reason, args.msi64),
                  flush=True)
        else:
            print("package under test: the shipped 32-bit one, %s; the first case also with the x86_64 one"
                  % args.msi32, flush=True)
        bits = 64 if reason else 32
        _runnable_bits.update([64] if reason else [32, 64])
        cases = [
            install_places_everything_and_uninstall_removes_it,
            uninstall_removes_rewritten_keys_and_settings_when_asked,
            uninstall_removes_journals_and_nothing_else,
            upgrade_replaces_and_downgrade_is_refused,
            uninstall_closes_the_running_program,
            uninstall_fails_cleanly_when_the_program_does_not_close,
        ]
        runs = [on_package(bits, case) for case in cases]
        runs += [on_package(b, sparse_package_actions_are_in_place) for b in (32, 64)]
        if bits == 32:
            runs.append(on_package(64, install_places_everything_and_uninstall_removes_it))
        else:
            print("the shipped 32-bit package is checked, not installed: %s" % reason, flush=True)
            runs.append(on_package(32, the_shipped_package_holds_what_it_installs))
        tw.run_cases(*runs)
    finally:
        tw.cleanup(env_dir)


if __name__ == "__main__":
    main()
