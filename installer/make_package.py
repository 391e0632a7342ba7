"""Builds the Windows Installer package with wixl so that the same inputs always give the same bytes.

wixl on its own writes three things that change from one run to the next: a random product code (the
.wxs says Id="*" for builds that pass none), a random package code, and the time of the run as the
package's creation and save times; the cabinet also keeps each packed file's modification time. Here:
  - the product code is a name-based UUID of the version and platform (the upgrade code as namespace), so
    one version always has one product code and every other version another, as a major upgrade needs;
  - the package code is a name-based UUID of a hash over everything wixl reads (the .wxs, the packed files,
    the version and platform): another package gets another code, the same package the same one;
  - the times are SOURCE_DATE_EPOCH, else the time of the source folder's last commit, written into the
    summary information in place, and given to the packed files' copies as their modification time.

usage: make_package.py --wixl WIXL --wxs WXS --version 1.2.3.4 --platform x86|x64 --exe EXE --actions DLL
                       --icon ICO --sparse-package MSIX --explorer-command-dll DLL | --explorer-command-dll-from FILE
                       --output MSI [--source-dir DIR]
"""

import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

# The .wxs's UpgradeCode: the namespace of the name-based codes, so that they belong to this product alone.
CODE_NAMESPACE = uuid.UUID("5B0E6C3A-2D7F-4E1B-9A64-7C1D3F28B590")
# The names wixl is given, relative to its working folder (it takes no absolute source paths).
STAGED_NAMES = {"exe": "TarvikAttributes.exe", "actions": "tarvik_setup_actions.dll", "icon": "TarvikAttributes.ico",
                "explorer_command_dll": "TarvikAttributesShell.dll", "sparse_package": "TarvikAttributes.msix"}
# The .wxs's variable for each staged file.
WXS_VARIABLES = {"exe": "ProgramExe", "actions": "SetupActions", "icon": "ProgramIcon",
                 "explorer_command_dll": "ExplorerCommandDll", "sparse_package": "SparsePackage"}
PE_MACHINE_X86_64 = 0x8664

SUMMARY_STREAM = "\x05SummaryInformation"
PID_REVNUMBER = 9  # the package code
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64
# FILETIME counts 100 ns steps from 1601-01-01 UTC.
FILETIME_OF_UNIX_EPOCH = 116444736000000000

FREE_SECTOR = 0xFFFFFFFF
END_OF_CHAIN = 0xFFFFFFFE


class PackageError(Exception):
    pass


def source_date_epoch(source_dir):
    """SOURCE_DATE_EPOCH when set, else the commit time of the source folder's HEAD."""
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given:
        if not given.isdigit():
            raise PackageError("SOURCE_DATE_EPOCH must be a count of seconds, not %r" % given)
        return int(given)
    try:
        done = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
    except OSError as e:
        raise PackageError("no SOURCE_DATE_EPOCH and no git to read the commit time (%s)" % e)
    if done.returncode != 0 or not done.stdout.strip().isdigit():
        raise PackageError("no SOURCE_DATE_EPOCH and %s is no git checkout with a commit: set SOURCE_DATE_EPOCH "
                           "(%s)" % (source_dir, done.stderr.strip()))
    return int(done.stdout.strip())


def codes(version, platform, wxs, staged):
    """(product code, package code) as the uppercase braced GUIDs Windows Installer reads."""
    product = uuid.uuid5(CODE_NAMESPACE, "product %s %s" % (platform, version))
    digest = hashlib.sha256()
    for part in [version.encode(), platform.encode(), wxs] + [staged[k] for k in sorted(staged)]:
        # Each part with its length first, so that no two lists of parts hash alike.
        digest.update(struct.pack("<Q", len(part)))
        digest.update(part)
    package = uuid.uuid5(CODE_NAMESPACE, "package " + digest.hexdigest())
    return "{%s}" % str(product).upper(), "{%s}" % str(package).upper()


# ---- the compound file: where a stream's bytes lie ---------------------------------------------------------

class CompoundFile:
    """Just enough of the compound file format (the container of an .msi) to find the file offsets of one
    stream's bytes, so that the stream can be rewritten in place at the same size."""

    def __init__(self, data):
        if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
            raise PackageError("not a compound file")
        self.data = data
        self.sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_sector_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
        self.mini_cutoff = struct.unpack_from("<I", data, 0x38)[0]
        fat_sectors = self._difat()
        self.fat = []
        for sector in fat_sectors:
            self.fat += struct.unpack_from("<%dI" % (self.sector_size // 4), data, self._offset(sector))
        directory = b"".join(self._sector_bytes(s) for s in self._chain(struct.unpack_from("<I", data, 0x30)[0]))
        self.entries = [directory[i:i + 128] for i in range(0, len(directory), 128)]
        minifat_start = struct.unpack_from("<I", data, 0x3C)[0]
        self.minifat = []
        if minifat_start not in (END_OF_CHAIN, FREE_SECTOR):
            for sector in self._chain(minifat_start):
                self.minifat += struct.unpack_from("<%dI" % (self.sector_size // 4), data, self._offset(sector))
        root_start, _ = self._entry_start_size(self.entries[0])
        self.mini_stream_sectors = list(self._chain(root_start)) if root_start != END_OF_CHAIN else []

    def _offset(self, sector):
        return (sector + 1) * self.sector_size

    def _sector_bytes(self, sector):
        return self.data[self._offset(sector):self._offset(sector) + self.sector_size]

    def _difat(self):
        count = struct.unpack_from("<I", self.data, 0x2C)[0]
        listed = list(struct.unpack_from("<109I", self.data, 0x4C))
        sector = struct.unpack_from("<I", self.data, 0x44)[0]
        per_sector = self.sector_size // 4 - 1
        while sector not in (END_OF_CHAIN, FREE_SECTOR) and len(listed) < count + per_sector:
            values = struct.unpack_from("<%dI" % (per_sector + 1), self.data, self._offset(sector))
            listed += values[:per_sector]
            sector = values[per_sector]
        return listed[:count]

    def _chain(self, start, table=None):
        table = self.fat if table is None else table
        seen = set()
        sector = start
        while sector != END_OF_CHAIN:
            if sector >= len(table) or sector in seen:
                raise PackageError("broken sector chain in the compound file")
            seen.add(sector)
            yield sector
            sector = table[sector]

    @staticmethod
    def _entry_start_size(entry):
        start, size = struct.unpack_from("<IQ", entry, 0x74)
        return start, size & 0xFFFFFFFF

    def stream_offsets(self, name):
        """The file offset of each byte of the stream ``name`` (an entry's name, as stored)."""
        for entry in self.entries:
            length = struct.unpack_from("<H", entry, 0x40)[0]
            if entry[0x42] != 2 or length < 2 or entry[:length - 2].decode("utf-16-le") != name:
                continue
            start, size = self._entry_start_size(entry)
            offsets = []
            if size < self.mini_cutoff:
                for mini in self._chain(start, self.minifat):
                    position = mini * self.mini_sector_size
                    sector = self.mini_stream_sectors[position // self.sector_size]
                    base = self._offset(sector) + position % self.sector_size
                    offsets += range(base, base + self.mini_sector_size)
            else:
                for sector in self._chain(start):
                    offsets += range(self._offset(sector), self._offset(sector) + self.sector_size)
            if len(offsets) < size:
                raise PackageError("stream %r is shorter than its entry says" % name)
            return offsets[:size]
        raise PackageError("no stream %r in the package" % name)


# ---- the summary information ---------------------------------------------------------------------------

def summary_properties(stream):
    """{property id: (type, offset of the value within ``stream``)} of the summary information's section."""
    if struct.unpack_from("<H", stream, 0)[0] != 0xFFFE:
        raise PackageError("the summary information is no property set")
    section = struct.unpack_from("<I", stream, 28 + 16)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    found = {}
    for n in range(count):
        property_id, offset = struct.unpack_from("<II", stream, section + 8 + 8 * n)
        kind = struct.unpack_from("<I", stream, section + offset)[0] & 0xFFFF
        found[property_id] = (kind, section + offset + 4)
    return found


def rewrite_summary(stream, package_code, filetime):
    """The summary information with ``package_code`` and the creation and save times ``filetime``; each
    value keeps its place and size."""
    stream = bytearray(stream)
    found = summary_properties(stream)
    for property_id in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        kind, at = found.get(property_id, (None, None))
        if kind != VT_FILETIME:
            raise PackageError("summary property %d is not the time wixl writes" % property_id)
        struct.pack_into("<Q", stream, at, filetime)
    kind, at = found.get(PID_REVNUMBER, (None, None))
    text = package_code.encode("ascii") + b"\0"
    if kind != VT_LPSTR or struct.unpack_from("<I", stream, at)[0] != len(text):
        raise PackageError("the package code in the summary information is not a GUID string")
    stream[at + 4:at + 4 + len(text)] = text
    return bytes(stream)


def created(path):
    """The creation time of a package made here, in seconds since 1970."""
    with open(path, "rb") as f:
        data = f.read()
    stream = bytes(data[o] for o in CompoundFile(data).stream_offsets(SUMMARY_STREAM))
    kind, at = summary_properties(stream).get(PID_CREATE_DTM, (None, None))
    if kind != VT_FILETIME:
        raise PackageError("%s has no creation time" % path)
    return (struct.unpack_from("<Q", stream, at)[0] - FILETIME_OF_UNIX_EPOCH) // 10**7


def set_summary(path, package_code, epoch):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    offsets = CompoundFile(bytes(data)).stream_offsets(SUMMARY_STREAM)
    stream = bytes(data[o] for o in offsets)
    changed = rewrite_summary(stream, package_code, FILETIME_OF_UNIX_EPOCH + epoch * 10**7)
    for offset, byte in zip(offsets, changed):
        data[offset] = byte
    with open(path, "wb") as f:
        f.write(data)


# ---- the package ---------------------------------------------------------------------------------------

def explorer_command_dll(args):
    """The COM DLL of the Explorer command: given, or named in the file the build writes; an x86_64 DLL."""
    path = args.explorer_command_dll
    if not path and args.explorer_command_dll_from:
        with open(args.explorer_command_dll_from, encoding="utf-8") as f:
            path = f.read().strip()
    if not path:
        raise PackageError("no Explorer command DLL for the package: configure this build with "
                           "-DTARVIK_EXPLORER_COMMAND_DLL=<the x86_64 build>/explorer_command/TarvikAttributesShell.dll "
                           "(scripts/build does)")
    if not os.path.isfile(path):
        raise PackageError("the Explorer command DLL %s is missing: build the x86_64 build's target "
                           "tarvik_explorer_command first (scripts/build does)" % path)
    with open(path, "rb") as f:
        head = f.read(4096)
    pe = struct.unpack_from("<I", head, 0x3C)[0] if head[:2] == b"MZ" and len(head) >= 0x40 else None
    if pe is None or head[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", head, pe + 4)[0] != PE_MACHINE_X86_64:
        raise PackageError("%s is no x86_64 DLL: Explorer's surrogate on 64-bit Windows loads only those" % path)
    return path


def make_package(args):
    epoch = source_date_epoch(args.source_dir)
    args.explorer_command_dll = explorer_command_dll(args)
    with open(args.wxs, "rb") as f:
        wxs = f.read()
    staged = {}
    with tempfile.TemporaryDirectory(prefix="tarvik-package.") as folder:
        for key, name in STAGED_NAMES.items():
            path = os.path.join(folder, name)
            shutil.copyfile(getattr(args, key), path)
            # The cabinet keeps each file's time and attributes: the commit's time, and one mode for every umask.
            os.chmod(path, 0o644)
            os.utime(path, (epoch, epoch))
            with open(path, "rb") as f:
                staged[key] = f.read()
        product_code, package_code = codes(args.version, args.platform, wxs, staged)
        built = os.path.join(folder, "package.msi")
        command = [args.wixl, "-a", args.platform, "-D", "Version=" + args.version, "-D", "Platform=" + args.platform,
                   "-D", "ProductCode=" + product_code]
        for key in sorted(STAGED_NAMES):
            command += ["-D", "%s=%s" % (WXS_VARIABLES[key], STAGED_NAMES[key])]
        command += ["-o", built, os.path.abspath(args.wxs)]
        done = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=300)
        if done.returncode != 0:
            raise PackageError("wixl failed (%d): %s" % (done.returncode, (done.stderr + done.stdout).strip()))
        set_summary(built, package_code, epoch)
        with open(built, "rb") as f:
            package = f.read()
    # An unchanged package keeps its file and time.
    if os.path.isfile(args.output):
        with open(args.output, "rb") as f:
            if f.read() == package:
                return
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    partial = args.output + ".partial"
    with open(partial, "wb") as f:
        f.write(package)
    os.replace(partial, args.output)


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the installer package reproducibly with wixl.")
    parser.add_argument("--wixl", default="wixl")
    parser.add_argument("--wxs", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--platform", required=True, choices=["x86", "x64"])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--actions", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--sparse-package", required=True, help="TarvikAttributes.msix (make_sparse_package.py)")
    parser.add_argument("--explorer-command-dll", help="TarvikAttributesShell.dll, the x86_64 COM DLL")
    parser.add_argument("--explorer-command-dll-from", help="a file naming it (the build writes one)")
    parser.add_argument("--source-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
    args = parser.parse_args(argv[1:])
    try:
        make_package(args)
    except (PackageError, OSError, subprocess.SubprocessError) as e:
        print("make_package: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
