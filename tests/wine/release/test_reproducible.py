"""Two builds of the same sources give the same bytes: the shipped program, the custom-action DLL and the
installer package of the normal build (build/win32, scripts/build) against those of one more i686 Release
build made here from a copy of the sources in another folder (its path with blanks and "ü"), with a build
folder outside the sources (named so too), in another time zone, under another umask and with every source
file's time changed. The sparse package of the Explorer command is compared too; its x86_64 COM DLL, where
the sources have its target, is built once more in an x86_64 build elsewhere and compared, and the second
i686 build packs that one. The package's times come from the commit in both (SOURCE_DATE_EPOCH, else git),
so no wait between the builds is needed.

usage: test_reproducible.py --source DIR --win32 DIR --win64 DIR --msi MSI
"""

import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SOURCE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, os.pardir)
sys.path.insert(0, os.path.join(SOURCE_ROOT, "installer"))
import make_package  # noqa: E402

# The PE header's fields that a build's time changes, by their place after the "PE" signature (first, end).
PE_FIELDS = {(8, 12): "TimeDateStamp", (88, 92): "CheckSum"}


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def commit_time(source):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return os.environ["SOURCE_DATE_EPOCH"]
    return subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], check=True, capture_output=True,
                          text=True).stdout.strip()


def copy_sources(source, target):
    """The files the normal build saw: tracked and new ones, without build/ and what .gitignore names."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True).stdout.decode().split("\0")
    for name in sorted(set(n for n in listed if n)):
        path = os.path.join(source, name)
        if not os.path.isfile(path):
            continue  # deleted in the work tree, so not in the normal build either
        os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
        # shutil.copy keeps the mode, not the time: every file here is newer than in the normal build.
        shutil.copy(path, os.path.join(target, name))


def differences(first, second, limit=8):
    """A few lines naming where two files differ."""
    with open(first, "rb") as f, open(second, "rb") as g:
        a, b = f.read(), g.read()
    lines = []
    if len(a) != len(b):
        lines.append("sizes %d and %d" % (len(a), len(b)))
    offsets = [i for i in range(min(len(a), len(b))) if a[i] != b[i]]
    pe = struct.unpack_from("<I", a, 0x3C)[0] if a[:2] == b"MZ" else None
    for offset in offsets[:limit]:
        field = None
        if pe is not None:
            field = next((name for (start, end), name in PE_FIELDS.items() if start <= offset - pe < end), None)
        lines.append("offset %d (0x%x): %02x / %02x%s" % (offset, offset, a[offset], b[offset],
                                                           " in the PE header's %s" % field if field else ""))
    if len(offsets) > limit:
        lines.append("... %d differing bytes in all, the first at %d, the last at %d"
                     % (len(offsets), offsets[0], offsets[-1]))
    if first.endswith(".msi"):
        done = subprocess.run(["msidiff", first, second], capture_output=True, text=True, errors="replace")
        lines += ["msidiff: " + line for line in done.stdout.splitlines() if line[:1] in "+-"][:20]
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--win32", required=True)
    parser.add_argument("--win64", required=True)
    parser.add_argument("--msi", required=True)
    args = parser.parse_args()
    normal = {"TarvikAttributes.exe": os.path.join(args.win32, "TarvikAttributes.exe"),
              "tarvik_setup_actions.dll": os.path.join(args.win32, "installer", "tarvik_setup_actions.dll"),
              "TarvikAttributes.msix": os.path.join(args.win32, "installer", "TarvikAttributes.msix"),
              os.path.basename(args.msi): args.msi}
    shell_dll = os.path.join(args.win64, "explorer_command", "TarvikAttributesShell.dll")
    for path in normal.values():
        if not os.path.isfile(path):
            print("%s not found: build first (scripts/build)" % path)
            return 1

    started = time.monotonic()
    folder = tempfile.mkdtemp(prefix="tarvik-elsewhere.")
    try:
        # Blanks and a letter beyond ASCII in every path: each must reach the tools as one argument, and
        # none may end up in the bytes.
        sources = os.path.join(folder, "Mes projets ü", "another checkout")
        build = os.path.join(folder, "i686 Release ü")
        build64 = os.path.join(folder, "x86_64 Release ü")
        output = os.path.join(folder, "packages ü")
        copy_sources(args.source, sources)
        environment = dict(os.environ, TZ="Pacific/Kiritimati", LC_ALL="C", SOURCE_DATE_EPOCH=commit_time(args.source))
        print("second build: sources in %s, build in %s, TZ=%s, umask 027, SOURCE_DATE_EPOCH=%s"
              % (sources, build, environment["TZ"], environment["SOURCE_DATE_EPOCH"]), flush=True)
        os.umask(0o027)
        with open(os.path.join(folder, "build.log"), "wb") as log:
            packed_dll = shell_dll
            if os.path.isfile(os.path.join(sources, "explorer_command", "CMakeLists.txt")):
                # The COM DLL built again, by its own target, in an x86_64 build elsewhere.
                commands = [["cmake", "-S", sources, "-B", build64, "-DCMAKE_BUILD_TYPE=Release",
                             "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(sources, "cmake", "mingw-x86_64.cmake")],
                            ["cmake", "--build", build64, "-j", str(os.cpu_count() or 2), "--target",
                             "tarvik_explorer_command"]]
                packed_dll = os.path.join(build64, "explorer_command", "TarvikAttributesShell.dll")
                normal["TarvikAttributesShell.dll"] = shell_dll
            else:
                commands = []
            for command in commands + [
                ["cmake", "-S", sources, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                 "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(sources, "cmake", "mingw-i686.cmake"),
                 "-DTARVIK_PACKAGE_DIR=" + output, "-DTARVIK_EXPLORER_COMMAND_DLL=" + packed_dll],
                ["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", "installer"],
            ]:
                if subprocess.run(command, env=environment, stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=subprocess.STDOUT).returncode != 0:
                    log.flush()
                    with open(log.name, "rb") as f:
                        print(f.read()[-4000:].decode(errors="replace"))
                    print("FAILED: the second build (%s)" % " ".join(command))
                    return 1
        print("second build made in %.0f s" % (time.monotonic() - started), flush=True)
        other = {"TarvikAttributes.exe": os.path.join(build, "TarvikAttributes.exe"),
                 "tarvik_setup_actions.dll": os.path.join(build, "installer", "tarvik_setup_actions.dll"),
                 "TarvikAttributes.msix": os.path.join(build, "installer", "TarvikAttributes.msix"),
                 "TarvikAttributesShell.dll": packed_dll,
                 os.path.basename(args.msi): os.path.join(output, os.path.basename(args.msi))}
        failed = []
        for name in normal:
            first, second = sha256(normal[name]), sha256(other[name])
            print("%s  %s  %s" % (first, second, name))
            if first != second:
                failed.append(name)
                for line in differences(normal[name], other[name]):
                    print("    " + line)
        made_at = make_package.created(args.msi)
        if str(made_at) != environment["SOURCE_DATE_EPOCH"]:
            print("note: %s was made at another commit (its time %d, this commit's %s): build again (scripts/build)"
                  % (args.msi, made_at, environment["SOURCE_DATE_EPOCH"]))
        if failed:
            print("FAILED: not the same bytes in the two builds: %s" % ", ".join(failed))
            return 1
        print("the same bytes in both builds: %s" % ", ".join(normal))
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
