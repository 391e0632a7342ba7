"""Builds TarvikAttributes.msix, the sparse package that puts the Explorer command on Windows 11's first menu.

A sparse package ("packaging with external location") holds a manifest and the logo it names, and points at
files installed elsewhere: the installer registers it with the install folder as its external location, and
Explorer then runs our COM class (TarvikAttributesShell.dll beside the exe) in a surrogate. No Windows SDK is
needed: an MSIX package is a zip with
  - the payload: AppxManifest.xml and Assets/Logo.png (the program icon's 64-pixel picture);
  - AppxBlockMap.xml: every payload file's size, local header size and the SHA-256 of each 64 KiB block;
  - [Content_Types].xml: the content type of every part, stored deflated (osslsigncode rewrites it when it
    signs, and writes deflated bytes).
The same inputs give the same bytes: fixed order, fixed times (SOURCE_DATE_EPOCH, else the commit's), fixed
compression.

The manifest's Publisher must equal the subject of the certificate that signs the package, as Windows writes
it ("CN=..., O=..., C=..."); --certificate names that certificate (PEM or DER). Without one the publisher is
the form Windows 11 gives unsigned packages.

usage: make_sparse_package.py --version 1.2.3.4 --clsid-header explorer_command_id.h --icon TarvikAttributes.ico
                              --output TarvikAttributes.msix [--certificate CERT] [--source-dir DIR]
       make_sparse_package.py --certificate CERT --print-publisher
       make_sparse_package.py --date-entries SIGNED.msix [--source-dir DIR]
"""

import argparse
import base64
import hashlib
import os
import re
import struct
import sys
import zlib
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_package import PackageError, source_date_epoch  # noqa: E402

PACKAGE_NAME = "Tarvik.TarvikAttributes"
# The publisher of a package no certificate signs: Windows 11 takes it with Add-AppxPackage -AllowUnsigned.
UNSIGNED_PUBLISHER = "CN=Tarvik, OID.2.25.311729368913984317654407730594956997722=1"
SHELL_DLL = "TarvikAttributesShell.dll"
LOGO = "Assets/Logo.png"
# Windows 11 (build 22000) and later: on Windows 10 the package's command would show beside the classic one.
MIN_VERSION = "10.0.22000.0"
MAX_VERSION_TESTED = "10.0.26100.0"
BLOCK_SIZE = 65536
LOCAL_HEADER_SIZE = 30

# Which payload files are deflated: the logo is a PNG, compressed already.
DEFLATED = {"AppxManifest.xml": True, LOGO: False}

MANIFEST = """<?xml version="1.0" encoding="utf-8"?>
<Package xmlns="http://schemas.microsoft.com/appx/manifest/foundation/windows10"
         xmlns:uap="http://schemas.microsoft.com/appx/manifest/uap/windows10"
         xmlns:uap10="http://schemas.microsoft.com/appx/manifest/uap/windows10/10"
         xmlns:rescap="http://schemas.microsoft.com/appx/manifest/foundation/windows10/restrictedcapabilities"
         xmlns:desktop4="http://schemas.microsoft.com/appx/manifest/desktop/windows10/4"
         xmlns:desktop5="http://schemas.microsoft.com/appx/manifest/desktop/windows10/5"
         xmlns:desktop10="http://schemas.microsoft.com/appx/manifest/desktop/windows10/10"
         xmlns:com="http://schemas.microsoft.com/appx/manifest/com/windows10"
         IgnorableNamespaces="uap uap10 rescap desktop4 desktop5 desktop10 com">
  <Identity Name="{name}" Publisher={publisher} Version="{version}" ProcessorArchitecture="x64"/>
  <Properties>
    <uap10:AllowExternalContent>true</uap10:AllowExternalContent>
    <DisplayName>TarvikAttributes</DisplayName>
    <PublisherDisplayName>Tarvik</PublisherDisplayName>
    <Logo>{logo}</Logo>
  </Properties>
  <Resources>
    <Resource Language="en-us"/>
  </Resources>
  <Dependencies>
    <TargetDeviceFamily Name="Windows.Desktop" MinVersion="{min_version}" MaxVersionTested="{max_version}"/>
  </Dependencies>
  <Capabilities>
    <rescap:Capability Name="runFullTrust"/>
    <rescap:Capability Name="unvirtualizedResources"/>
  </Capabilities>
  <Applications>
    <Application Id="TarvikAttributes" Executable="TarvikAttributes.exe" uap10:TrustLevel="mediumIL"
                 uap10:RuntimeBehavior="win32App">
      <uap:VisualElements DisplayName="TarvikAttributes" Description="Sets file attributes on a folder tree"
                          BackgroundColor="transparent" Square150x150Logo="{logo}" Square44x44Logo="{logo}"
                          AppListEntry="none"/>
      <Extensions>
        <desktop4:Extension Category="windows.fileExplorerContextMenus">
          <desktop4:FileExplorerContextMenus>
            <desktop5:ItemType Type="Directory">
              <desktop5:Verb Id="TarvikAttributes" Clsid="{clsid}"/>
            </desktop5:ItemType>
            <desktop5:ItemType Type="Directory\\Background">
              <desktop5:Verb Id="TarvikAttributes" Clsid="{clsid}"/>
            </desktop5:ItemType>
            <desktop10:ItemType Type="Drive">
              <desktop10:Verb Id="TarvikAttributes" Clsid="{clsid}"/>
            </desktop10:ItemType>
          </desktop4:FileExplorerContextMenus>
        </desktop4:Extension>
        <com:Extension Category="windows.comServer">
          <com:ComServer>
            <com:SurrogateServer DisplayName="TarvikAttributes">
              <com:Class Id="{clsid}" Path="{dll}" ThreadingModel="STA"/>
            </com:SurrogateServer>
          </com:ComServer>
        </com:Extension>
      </Extensions>
    </Application>
  </Applications>
</Package>
"""


# ---- the publisher: a certificate's subject as Windows writes it -----------------------------------------

# The names Windows gives attribute types in a distinguished name; any other type is "OID.<dotted>".
ATTRIBUTE_NAMES = {
    "2.5.4.3": "CN", "2.5.4.4": "SN", "2.5.4.5": "SERIALNUMBER", "2.5.4.6": "C", "2.5.4.7": "L", "2.5.4.8": "S",
    "2.5.4.9": "STREET", "2.5.4.10": "O", "2.5.4.11": "OU", "2.5.4.12": "T", "2.5.4.42": "G", "2.5.4.43": "I",
    "0.9.2342.19200300.100.1.25": "DC", "1.2.840.113549.1.9.1": "E", "2.5.4.17": "PostalCode",
    "2.5.4.13": "Description", "2.5.4.18": "POBox", "2.5.4.20": "Phone", "2.5.4.46": "dnQualifier",
}
# A value with one of these, or with a blank at either end, is put in double quotes (inner quotes doubled).
QUOTED_IF_IN = set(",+=\"\n\r<>#;")


def der_items(data, start=0, end=None):
    """The (tag, content start, content end) of each DER item from start to end."""
    end = len(data) if end is None else end
    at = start
    while at < end:
        tag = data[at]
        length = data[at + 1]
        at += 2
        if length & 0x80:
            count = length & 0x7F
            length = int.from_bytes(data[at:at + count], "big")
            at += count
        if at + length > end:
            raise PackageError("the certificate is not DER")
        yield tag, at, at + length
        at += length


def dotted(oid):
    first = oid[0]
    parts = [first // 40 if first < 80 else 2, first % 40 if first < 80 else first - 80]
    value = 0
    for byte in oid[1:]:
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            parts.append(value)
            value = 0
    return ".".join(str(p) for p in parts)


def value_text(tag, raw):
    if tag == 0x1E:  # BMPString
        return raw.decode("utf-16-be")
    if tag == 0x1C:  # UniversalString
        return raw.decode("utf-32-be")
    if tag == 0x14:  # TeletexString, taken as Latin-1 as Windows does
        return raw.decode("latin-1")
    return raw.decode("utf-8")  # UTF8String, PrintableString, IA5String


def windows_value(text):
    if not text or text[0] in " \t" or text[-1] in " \t" or QUOTED_IF_IN & set(text):
        return '"%s"' % text.replace('"', '""')
    return text


def subject_of(certificate):
    """The subject of a DER certificate as Windows shows it: the last relative name first, ", " between
    them, " + " inside a multi-valued one."""
    _, cert_start, cert_end = next(der_items(certificate))
    _, tbs_start, tbs_end = next(der_items(certificate, cert_start, cert_end))
    fields = list(der_items(certificate, tbs_start, tbs_end))
    if fields and fields[0][0] == 0xA0:  # the version, when not v1
        fields = fields[1:]
    # serial number, signature algorithm, issuer, validity, subject
    _, name_start, name_end = fields[4]
    names = []
    for _, set_start, set_end in der_items(certificate, name_start, name_end):
        parts = []
        for _, pair_start, pair_end in der_items(certificate, set_start, set_end):
            (_, oid_start, oid_end), (tag, value_start, value_end) = list(der_items(certificate, pair_start,
                                                                                   pair_end))[:2]
            oid = dotted(certificate[oid_start:oid_end])
            name = ATTRIBUTE_NAMES.get(oid, "OID." + oid)
            parts.append("%s=%s" % (name, windows_value(value_text(tag, certificate[value_start:value_end]))))
        names.append(" + ".join(parts))
    return ", ".join(reversed(names))


def read_certificate(path):
    with open(path, "rb") as f:
        data = f.read()
    if b"-----BEGIN CERTIFICATE-----" in data:
        body = data.split(b"-----BEGIN CERTIFICATE-----", 1)[1].split(b"-----END CERTIFICATE-----", 1)[0]
        data = base64.b64decode(b"".join(body.split()))
    return data


# ---- the parts ----------------------------------------------------------------------------------------

def logo_from_icon(path):
    """The 64-pixel PNG picture of the program's icon (resources/generate_resources.py stores it as PNG)."""
    with open(path, "rb") as f:
        icon = f.read()
    _, kind, count = struct.unpack_from("<HHH", icon, 0)
    if kind != 1:
        raise PackageError("%s is no icon" % path)
    for n in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * n)
        blob = icon[offset:offset + size]
        if (width, height) == (64, 64) and blob.startswith(b"\x89PNG\r\n\x1a\n"):
            return blob
    raise PackageError("%s has no 64-pixel PNG picture" % path)


def clsid_from_header(path):
    with open(path, encoding="utf-8") as f:
        found = re.search(r'#define\s+TARVIK_EXPLORER_COMMAND_CLSID_TEXT\s+"\{([0-9A-Fa-f-]{36})\}"', f.read())
    if not found:
        raise PackageError("no TARVIK_EXPLORER_COMMAND_CLSID_TEXT in %s" % path)
    return found.group(1).upper()


def manifest(version, publisher, clsid):
    if not re.fullmatch(r"\d+\.\d+\.\d+\.\d+", version):
        raise PackageError("the package's version must have four numbers, not %r" % version)
    return MANIFEST.format(name=PACKAGE_NAME, publisher=quoteattr(publisher), version=version,
                           logo=LOGO.replace("/", "\\"), min_version=MIN_VERSION, max_version=MAX_VERSION_TESTED,
                           clsid=clsid, dll=SHELL_DLL).encode("utf-8")


def deflated_blocks(data):
    """The raw deflate stream of data, made one 64 KiB block at a time (each block ends on a full flush, as
    the block map needs), and each block's compressed size."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    out, sizes = b"", []
    blocks = [data[i:i + BLOCK_SIZE] for i in range(0, len(data), BLOCK_SIZE)] or [b""]
    for n, block in enumerate(blocks):
        piece = compressor.compress(block)
        piece += compressor.flush(zlib.Z_FINISH if n == len(blocks) - 1 else zlib.Z_FULL_FLUSH)
        out += piece
        sizes.append(len(piece))
    return out, sizes


def block_map(payload):
    """AppxBlockMap.xml for the payload, a list of (name, data, deflated, block sizes)."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<BlockMap xmlns="http://schemas.microsoft.com/appx/2010/blockmap" '
             'HashMethod="http://www.w3.org/2001/04/xmlenc#sha256">']
    for name, data, deflated, sizes in payload:
        lines.append('<File Name=%s Size="%d" LfhSize="%d">' % (quoteattr(name.replace("/", "\\")), len(data),
                                                              LOCAL_HEADER_SIZE + len(name.encode("utf-8"))))
        for n in range(0, max(len(data), 1), BLOCK_SIZE):
            digest = base64.b64encode(hashlib.sha256(data[n:n + BLOCK_SIZE]).digest()).decode("ascii")
            size = ' Size="%d"' % sizes[n // BLOCK_SIZE] if deflated else ""
            lines.append('<Block Hash="%s"%s/>' % (digest, size))
        lines.append("</File>")
    lines.append("</BlockMap>")
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def content_types():
    return ('<?xml version="1.0" encoding="UTF-8"?>\r\n'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="png" ContentType="image/png"/>'
            '<Override PartName="/AppxManifest.xml" ContentType="application/vnd.ms-appx.manifest+xml"/>'
            '<Override PartName="/AppxBlockMap.xml" ContentType="application/vnd.ms-appx.blockmap+xml"/>'
            '</Types>\r\n').encode("utf-8")


# ---- the zip ------------------------------------------------------------------------------------------

def dos_time(epoch):
    """(time, date) of a zip entry for seconds since 1970, in UTC; the zip format starts in 1980."""
    import time
    t = time.gmtime(max(epoch, 315532800))
    return (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2), ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday


def zip_archive(entries, epoch):
    """A zip of (name, data, stored bytes, method) entries in this order: no extra fields, no data
    descriptors, every local header 30 bytes and the name (the block map's LfhSize)."""
    time_field, date_field = dos_time(epoch)
    out, directory = b"", b""
    for name, data, stored, method in entries:
        encoded = name.encode("utf-8")
        crc = zlib.crc32(data) & 0xFFFFFFFF
        fields = struct.pack("<HHHHHIIIHH", 20, 0, method, time_field, date_field, crc, len(stored), len(data),
                             len(encoded), 0)
        directory += (b"PK\x01\x02" + struct.pack("<H", 20) + fields + struct.pack("<HHHII", 0, 0, 0, 0, len(out))
                      + encoded)
        out += b"PK\x03\x04" + fields + encoded + stored
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(out), 0)
    return out + directory + end


def date_entries(path, epoch):
    """Gives every entry of the zip at path the time of epoch. osslsigncode dates the signature's entry at
    the time it signs; no signed hash covers an entry's time, so this keeps a signed package reproducible."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    end = data.rfind(b"PK\x05\x06")
    if end < 0:
        raise PackageError("%s is no zip" % path)
    count, size, start = struct.unpack_from("<HII", data, end + 10)
    time_field, date_field = dos_time(epoch)
    at = start
    for _ in range(count):
        if data[at:at + 4] != b"PK\x01\x02":
            raise PackageError("%s: broken central directory" % path)
        struct.pack_into("<HH", data, at + 12, time_field, date_field)
        local = struct.unpack_from("<I", data, at + 42)[0]
        if data[local:local + 4] != b"PK\x03\x04":
            raise PackageError("%s: broken local header" % path)
        struct.pack_into("<HH", data, local + 10, time_field, date_field)
        at += 46 + sum(struct.unpack_from("<HHH", data, at + 28))
    with open(path, "wb") as f:
        f.write(data)


def sparse_package(version, publisher, clsid, logo, epoch):
    payload = []
    for name, data in (("AppxManifest.xml", manifest(version, publisher, clsid)), (LOGO, logo)):
        if DEFLATED[name]:
            stored, sizes = deflated_blocks(data)
            payload.append((name, data, True, sizes, stored))
        else:
            payload.append((name, data, False, None, data))
    entries = [(name, data, stored, 8 if deflated else 0) for name, data, deflated, _, stored in payload]
    for name, data in (("AppxBlockMap.xml", block_map([p[:4] for p in payload])),
                       ("[Content_Types].xml", content_types())):
        entries.append((name, data, deflated_blocks(data)[0], 8))
    return zip_archive(entries, epoch)


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the sparse package of the Explorer command.")
    parser.add_argument("--version")
    parser.add_argument("--clsid-header")
    parser.add_argument("--icon")
    parser.add_argument("--output")
    parser.add_argument("--certificate", help="the signing certificate (PEM or DER); its subject is the publisher")
    parser.add_argument("--print-publisher", action="store_true", help="print the publisher and make nothing")
    parser.add_argument("--date-entries", metavar="PACKAGE", help="date every entry of a signed package at the "
                        "commit's time and make nothing")
    parser.add_argument("--source-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
    args = parser.parse_args(argv[1:])
    try:
        publisher = subject_of(read_certificate(args.certificate)) if args.certificate else UNSIGNED_PUBLISHER
        if args.print_publisher:
            print(publisher)
            return 0
        if args.date_entries:
            date_entries(args.date_entries, source_date_epoch(args.source_dir))
            return 0
        missing = [n for n in ("version", "clsid_header", "icon", "output") if not getattr(args, n)]
        if missing:
            parser.error("needs --" + ", --".join(n.replace("_", "-") for n in missing))
        package = sparse_package(args.version, publisher, clsid_from_header(args.clsid_header),
                                 logo_from_icon(args.icon), source_date_epoch(args.source_dir))
        if os.path.isfile(args.output):
            with open(args.output, "rb") as f:
                if f.read() == package:
                    return 0  # an unchanged package keeps its file and time
        os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
        partial = args.output + ".partial"
        with open(partial, "wb") as f:
            f.write(package)
        os.replace(partial, args.output)
    except (PackageError, OSError, ValueError, StopIteration, UnicodeDecodeError) as e:
        print("make_sparse_package: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
