"""The sparse package (TarvikAttributes.msix) read as Windows reads it, with nothing of the code that writes it:
the zip's own records, the block map's hashes recomputed block by block, the content types, the manifest's
identity, capabilities and Explorer command, and the installer packages that carry it (msiinfo, msiextract).

As a test (CTest sparse_package): the x86_64 build's package, unsigned, and the two installer packages.
test_release.py uses check_package for the signed one.

usage: sparse_package_check.py --msix MSIX --version 1.2.3.4 --clsid-header H --msi MSI [--msi MSI ...]
"""

import argparse
import base64
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile
import zlib

BLOCK = 65536
NS = {
    "m": "http://schemas.microsoft.com/appx/manifest/foundation/windows10",
    "uap": "http://schemas.microsoft.com/appx/manifest/uap/windows10",
    "uap10": "http://schemas.microsoft.com/appx/manifest/uap/windows10/10",
    "rescap": "http://schemas.microsoft.com/appx/manifest/foundation/windows10/restrictedcapabilities",
    "desktop4": "http://schemas.microsoft.com/appx/manifest/desktop/windows10/4",
    "desktop5": "http://schemas.microsoft.com/appx/manifest/desktop/windows10/5",
    "desktop10": "http://schemas.microsoft.com/appx/manifest/desktop/windows10/10",
    "com": "http://schemas.microsoft.com/appx/manifest/com/windows10",
    "b": "http://schemas.microsoft.com/appx/2010/blockmap",
    "ct": "http://schemas.openxmlformats.org/package/2006/content-types",
}
# The footprint files: in the package, not in the block map.
FOOTPRINT = {"AppxBlockMap.xml", "[Content_Types].xml", "AppxSignature.p7x", "AppxMetadata/CodeIntegrity.cat"}
UNSIGNED_OID = "OID.2.25.311729368913984317654407730594956997722=1"
SHELL_DLL = "TarvikAttributesShell.dll"
PACKAGE_FILE = "TarvikAttributes.msix"


class Failures:
    def __init__(self):
        self.lines = []

    def equal(self, got, expected, what):
        if got != expected:
            self.lines.append("%s: got %r, expected %r" % (what, got, expected))

    def true(self, condition, what):
        if not condition:
            self.lines.append(what)


def clsid_from_header(path):
    with open(path, encoding="utf-8") as f:
        return re.search(r'TARVIK_EXPLORER_COMMAND_CLSID_TEXT\s+"\{([0-9A-F-]+)\}"', f.read()).group(1)


def valid_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    at = 8
    while at + 12 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != struct.unpack_from(">I", data, at + 8 + length)[0]:
            return False
        if kind == b"IEND":
            return True
        at += 12 + length
    return False


def check_zip_and_block_map(package, f):
    """The block map against the zip: every payload file, its size, local header size and each block."""
    with open(package, "rb") as raw:
        data = raw.read()
    archive = zipfile.ZipFile(package)
    f.equal(archive.testzip(), None, "the first damaged entry (zip CRC)")
    entries = {info.filename: info for info in archive.infolist()}
    f.equal(entries["[Content_Types].xml"].compress_type, zipfile.ZIP_DEFLATED, "[Content_Types].xml deflated")
    root = ET.fromstring(archive.read("AppxBlockMap.xml"))
    f.equal(root.get("HashMethod"), "http://www.w3.org/2001/04/xmlenc#sha256", "the block map's hash method")
    listed = {}
    for file in root.findall("b:File", NS):
        name = file.get("Name")
        f.true("/" not in name, "block map name %r with forward slashes" % name)
        listed[name.replace("\\", "/")] = file
    f.equal(sorted(listed), sorted(n for n in entries if n not in FOOTPRINT), "the files the block map lists")
    for name, file in listed.items():
        info = entries.get(name)
        if info is None:
            continue
        content = archive.read(name)
        f.equal(int(file.get("Size")), len(content), "%s: Size" % name)
        name_length, extra_length = struct.unpack_from("<HH", data, info.header_offset + 26)
        f.equal(int(file.get("LfhSize")), 30 + name_length + extra_length, "%s: LfhSize (the local header)" % name)
        blocks = file.findall("b:Block", NS)
        f.equal(len(blocks), max(1, -(-len(content) // BLOCK)), "%s: number of 64 KiB blocks" % name)
        for n, block in enumerate(blocks):
            expected = base64.b64encode(hashlib.sha256(content[n * BLOCK:(n + 1) * BLOCK]).digest()).decode()
            f.equal(block.get("Hash"), expected, "%s: hash of block %d" % (name, n))
        sizes = [block.get("Size") for block in blocks]
        if info.compress_type == zipfile.ZIP_STORED:
            f.equal(sizes, [None] * len(blocks), "%s: a stored file's blocks carry no Size" % name)
        else:
            f.equal(sum(int(s or 0) for s in sizes), info.compress_size,
                    "%s: the blocks' sizes add up to its compressed size" % name)
    return archive


def check_content_types(archive, f):
    root = ET.fromstring(archive.read("[Content_Types].xml"))
    defaults = {d.get("Extension").lower(): d.get("ContentType") for d in root.findall("ct:Default", NS)}
    overrides = {o.get("PartName"): o.get("ContentType") for o in root.findall("ct:Override", NS)}
    f.equal(overrides.get("/AppxManifest.xml"), "application/vnd.ms-appx.manifest+xml", "the manifest's type")
    f.equal(overrides.get("/AppxBlockMap.xml"), "application/vnd.ms-appx.blockmap+xml", "the block map's type")
    for name in archive.namelist():
        if name == "[Content_Types].xml":
            continue
        kind = overrides.get("/" + name) or defaults.get(name.rsplit(".", 1)[-1].lower())
        f.true(kind is not None, "no content type for %s" % name)
        if name.lower().endswith(".png"):
            f.equal(kind, "image/png", "%s: content type" % name)


def check_manifest(archive, version, clsid, publisher, f):
    root = ET.fromstring(archive.read("AppxManifest.xml"))
    identity = root.find("m:Identity", NS)
    f.equal(identity.get("Name"), "Tarvik.TarvikAttributes", "Identity Name")
    f.equal(identity.get("Version"), version, "Identity Version")
    f.equal(identity.get("ProcessorArchitecture"), "x64", "Identity ProcessorArchitecture (the DLL's)")
    if publisher is None:
        f.true(UNSIGNED_OID in identity.get("Publisher", ""), "the unsigned publisher form in %r"
               % identity.get("Publisher"))
    else:
        f.equal(identity.get("Publisher"), publisher, "Identity Publisher (the signing certificate's subject)")
    properties = root.find("m:Properties", NS)
    f.equal(properties.findtext("uap10:AllowExternalContent", namespaces=NS), "true", "AllowExternalContent")
    names = [properties.findtext("m:Logo", namespaces=NS)]
    family = root.find("m:Dependencies/m:TargetDeviceFamily", NS)
    f.equal((family.get("Name"), family.get("MinVersion")), ("Windows.Desktop", "10.0.22000.0"),
            "TargetDeviceFamily (Windows 11 and later)")
    numbers = lambda text: tuple(int(n) for n in text.split("."))  # noqa: E731
    f.true(numbers(family.get("MaxVersionTested")) >= numbers(family.get("MinVersion")),
           "MaxVersionTested %s below MinVersion" % family.get("MaxVersionTested"))
    capabilities = sorted(c.get("Name") for c in root.findall("m:Capabilities/rescap:Capability", NS))
    f.equal(capabilities, ["runFullTrust", "unvirtualizedResources"], "restricted capabilities")
    applications = root.findall("m:Applications/m:Application", NS)
    f.equal(len(applications), 1, "applications")
    application = applications[0]
    f.equal(application.get("Executable"), "TarvikAttributes.exe", "the application's exe (external location)")
    f.equal((application.get("{%s}TrustLevel" % NS["uap10"]), application.get("{%s}RuntimeBehavior" % NS["uap10"])),
            ("mediumIL", "win32App"), "trust level and runtime behaviour")
    visual = application.find("uap:VisualElements", NS)
    f.equal(visual.get("AppListEntry"), "none", "AppListEntry")
    names += [visual.get("Square150x150Logo"), visual.get("Square44x44Logo")]
    for name in set(names):
        path = (name or "").replace("\\", "/")
        f.true(path in archive.namelist() and valid_png(archive.read(path)), "the logo %r is no PNG in the package"
               % name)

    menus = application.findall("m:Extensions/desktop4:Extension[@Category='windows.fileExplorerContextMenus']/"
                                "desktop4:FileExplorerContextMenus", NS)
    f.equal(len(menus), 1, "FileExplorerContextMenus")
    types, verbs = [], set()
    for item in (menus[0] if menus else []):
        namespace, _, local = item.tag[1:].partition("}")
        types.append((namespace, item.get("Type")))
        for verb in item:
            verbs.add((verb.get("Id"), verb.get("Clsid").strip("{}").upper()))
    f.equal(sorted(types), sorted([(NS["desktop5"], "Directory"), (NS["desktop5"], "Directory\\Background"),
                                   (NS["desktop10"], "Drive")]), "the item types (no files)")
    classes = application.findall("m:Extensions/com:Extension[@Category='windows.comServer']/com:ComServer/"
                                  "com:SurrogateServer/com:Class", NS)
    f.equal([(c.get("Id").strip("{}").upper(), c.get("Path"), c.get("ThreadingModel")) for c in classes],
            [(clsid, SHELL_DLL, "STA")], "the surrogate class (id, path from the install folder, threading)")
    f.equal(verbs, {("TarvikAttributes", clsid)}, "the verb's Id and Clsid (the surrogate class's id)")


def check_package(package, version, clsid, publisher=None):
    """The failures found in the package at ``package``; publisher None means the unsigned form."""
    f = Failures()
    try:
        archive = check_zip_and_block_map(package, f)
        check_content_types(archive, f)
        check_manifest(archive, version, clsid, publisher, f)
    except (KeyError, AttributeError, ET.ParseError, zipfile.BadZipFile, struct.error) as e:
        f.lines.append("cannot read the package: %r" % e)
    return f.lines


def msi_rows(msi, table):
    done = subprocess.run(["msiinfo", "export", msi, table], capture_output=True, check=True, timeout=60)
    return [line.split("\t") for line in done.stdout.decode().replace("\r", "").split("\n")[3:] if line]


def packed_files(msi, folder):
    """{name: bytes} of the files msiextract takes out of an installer package."""
    subprocess.run(["msiextract", "-C", folder, msi], capture_output=True, check=True, timeout=120)
    found = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(directory, name), "rb") as g:
                found[name] = g.read()
    return found


def check_installer_package(msi, package, f):
    """The installer package puts the DLL and this sparse package into the exe's folder."""
    files = {row[2].split("|")[-1]: row for row in msi_rows(msi, "File")}
    for name in ("TarvikAttributes.exe", SHELL_DLL, PACKAGE_FILE):
        f.true(name in files, "%s: no %s in the File table" % (msi, name))
    if all(n in files for n in ("TarvikAttributes.exe", SHELL_DLL, PACKAGE_FILE)):
        components = {row[0]: row for row in msi_rows(msi, "Component")}
        directories = {components[files[n][1]][2] for n in ("TarvikAttributes.exe", SHELL_DLL, PACKAGE_FILE)}
        f.equal(len(directories), 1, "%s: folders of the exe, the DLL and the sparse package" % msi)
    with tempfile.TemporaryDirectory() as folder:
        found = packed_files(msi, folder)
    with open(package, "rb") as g:
        f.true(found.get(PACKAGE_FILE) == g.read(), "%s: the packed %s is not %s" % (msi, PACKAGE_FILE, package))
    dll = found.get(SHELL_DLL, b"")
    machine = struct.unpack_from("<H", dll, struct.unpack_from("<I", dll, 0x3C)[0] + 4)[0] if len(dll) > 64 else 0
    f.equal(machine, 0x8664, "%s: the machine of the packed %s (x86_64)" % (msi, SHELL_DLL))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msix", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--clsid-header", required=True)
    parser.add_argument("--msi", action="append", default=[])
    args = parser.parse_args()
    for path in [args.msix] + args.msi:
        if not os.path.isfile(path):
            print("%s not found: build the installer target first (scripts/build)" % path)
            return 1
    clsid = clsid_from_header(args.clsid_header)
    failures = check_package(args.msix, args.version, clsid)
    print("%s: %s" % (args.msix, "read as Windows reads it, all well" if not failures else "FAILED"))
    f = Failures()
    for msi in args.msi:
        check_installer_package(msi, args.msix, f)
        print("%s: holds the DLL and the sparse package" % msi)
    failures += f.lines
    for line in failures:
        print("FAILED: " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
