"""A signed release, checked as a user would check it, then installed under Wine.

A throwaway certificate authority and code-signing certificate (openssl, in a temporary folder) sign a release
that scripts/release makes. osslsigncode runs behind a stand-in that records each call's arguments and
environment before it runs the real one. What is checked:
  - the release says it is signed; its password is nowhere in its output nor in osslsigncode's command lines
    and environments; every signing read the password with -readpass and was dated at the commit (-time);
  - SHA256SUMS lists every other file of the release folder, and sha256sum -c accepts it;
  - osslsigncode verify with the throwaway CA accepts the exe, the custom-action DLL taken out of the package
    and the package; it refuses a copy of the exe with one byte changed, and the exe against another CA;
  - the exe in the package is the release's exe, byte for byte, and without its signature (osslsigncode
    remove-signature) it is the normal build's exe;
  - a second signed release, in another folder and time zone, has the same bytes;
  - with TARVIK_SIGN_TIMESTAMP_URL (here a time-stamp server of the test's own on the loopback address, openssl
    ts), each of the three signatures carries a time stamp that verifies, and no signing time was given;
  - without a certificate the release says it is unsigned, carries no signature and is the normal build's
    bytes;
  - the sparse package in the signed package: read as Windows reads it (sparse_package_check), its publisher
    the signer's subject as Windows writes it, its signature and the Explorer command DLL's accepted by
    osslsigncode verify, and the package with one byte changed refused;
  - under Wine, the signed program starts, and the signed package installs, starts the program from its
    shortcut and uninstalls leaving nothing, as in the package tests (their case, reused).
Where 32-bit code cannot run, as the package tests do: the signed 32-bit package is read, not installed
(the package tests' case for it, given the signed exe), and a signed release of the x86_64 build
(scripts/release x64) is verified, started and installed in its place.

usage: test_release.py --source DIR --version 1.2.3.4 --wxs WXS --wixl WIXL --msi32 MSI --win32 DIR --win64 DIR
"""

import argparse
import http.server
import os
import secrets
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading

import tarvik_wine as tw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "package"))
sys.path.insert(0, os.path.join(HERE, os.pardir, "main"))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, os.pardir, "installer"))
import make_package  # noqa: E402
import sparse_package_check  # noqa: E402
import test_package as package  # noqa: E402
from main_window import ID_CLOSE, click, wait_ready  # noqa: E402

PRODUCT = "TarvikAttributes"
EXE = PRODUCT + ".exe"
# Blanks, quotes and a dollar sign: the password must reach osslsigncode whole and never a shell's expansion.
PASSWORD = "release pass'\"$HOME %s" % secrets.token_hex(6)
# The signer's subject, with a comma in a value: as openssl writes it, and as Windows does, which the sparse
# package's publisher must equal (the last name first, a value with a comma in quotes).
SIGNER_SUBJECT = "/C=DE/O=Tarvik, Test/CN=Tarvik Test Signer"
SIGNER_PUBLISHER = 'CN=Tarvik Test Signer, O="Tarvik, Test", C=DE'
SHELL_DLL = "TarvikAttributesShell.dll"
SPARSE_PACKAGE = "TarvikAttributes.msix"

_run = {}  # what the cases share: folders, the releases made, the commit's time


# ---- the throwaway certificates ----------------------------------------------------------------------

def openssl(*args):
    done = subprocess.run(["openssl"] + list(args), stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        raise tw.WineTestError("openssl %s: %s" % (args[0], done.stderr.strip()))


def make_authority(folder, name):
    """A self-signed CA certificate and its key: (certificate, key)."""
    cert, key = os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".key")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
            "-subj", "/CN=%s" % name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return cert, key


def make_certificate(folder, name, ca, ca_key, serial, usage, subject=None):
    """A certificate with its own key, issued by ``ca`` for ``usage`` (an extendedKeyUsage): (certificate, key)."""
    key, request, cert = (os.path.join(folder, "%s.%s" % (name, kind)) for kind in ("key", "csr", "pem"))
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj",
            subject or "/CN=Tarvik Test " + name)
    extensions = os.path.join(folder, name + ".ext")
    with open(extensions, "w") as f:
        f.write("basicConstraints = critical, CA:FALSE\nkeyUsage = critical, digitalSignature\n"
                "extendedKeyUsage = critical, %s\nsubjectKeyIdentifier = hash\nauthorityKeyIdentifier = keyid\n"
                % usage)
    openssl("x509", "-req", "-in", request, "-CA", ca, "-CAkey", ca_key, "-set_serial", str(serial), "-days", "2",
            "-extfile", extensions, "-out", cert)
    return cert, key


def make_certificates(folder):
    """The CA, another CA, signer.pfx (the code-signing key and certificate with the CA's, under PASSWORD) and
    a time-stamp authority's certificate and key, as a dict."""
    made = {}
    made["ca"], ca_key = make_authority(folder, "Tarvik Test CA")
    made["other_ca"], _ = make_authority(folder, "Another Test CA")
    cert, key = make_certificate(folder, "Signer", made["ca"], ca_key, 2, "codeSigning", SIGNER_SUBJECT)
    made["tsa_cert"], made["tsa_key"] = make_certificate(folder, "TSA", made["ca"], ca_key, 3, "timeStamping")
    # The password from a private file, as on no command line here either.
    password_file = os.path.join(folder, "password")
    with open(os.open(password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
        f.write(PASSWORD + "\n")
    made["pfx"] = os.path.join(folder, "signer.pfx")
    openssl("pkcs12", "-export", "-inkey", key, "-in", cert, "-certfile", made["ca"], "-name", "Tarvik Test Signer",
            "-passout", "file:" + password_file, "-out", made["pfx"])
    os.remove(password_file)
    return made


class TimeStampAuthority:
    """An RFC 3161 time-stamp server on the loopback address, answering through openssl ts -reply with the
    throwaway TSA certificate; counts the time stamps it gave."""

    def __init__(self, folder):
        self.config = os.path.join(folder, "tsa.cnf")
        with open(self.config, "w") as f:
            f.write("[tsa]\ndefault_tsa = tsa_config\n[tsa_config]\n"
                    "serial = %s\nsigner_cert = %s\nsigner_key = %s\ncerts = %s\nsigner_digest = sha256\n"
                    "default_policy = 1.2.3.4.1\ndigests = sha256, sha384, sha512\naccuracy = secs:1\n"
                    "ess_cert_id_alg = sha256\n"
                    % (os.path.join(folder, "tsa.serial"), _run["tsa_cert"], _run["tsa_key"], _run["ca"]))
        self.given = 0
        authority = self

        class Answer(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                with tempfile.TemporaryDirectory(dir=folder) as scratch:
                    query_file, reply_file = os.path.join(scratch, "query"), os.path.join(scratch, "reply")
                    with open(query_file, "wb") as f:
                        f.write(query)
                    done = subprocess.run(["openssl", "ts", "-reply", "-config", authority.config, "-queryfile",
                                           query_file, "-out", reply_file], stdin=subprocess.DEVNULL,
                                          capture_output=True, timeout=60)
                    reply = b""
                    if done.returncode == 0:
                        with open(reply_file, "rb") as f:
                            reply = f.read()
                        authority.given += 1
                self.send_response(200 if reply else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def recording_osslsigncode(folder):
    """A folder for the front of PATH whose osslsigncode records each call, then runs the real one;
    returns (folder, record file)."""
    real = shutil.which("osslsigncode")
    if not real:
        raise tw.WineTestError("osslsigncode is not installed (scripts/setup installs it)")
    bin_dir = os.path.join(folder, "bin")
    os.makedirs(bin_dir)
    record = os.path.join(folder, "osslsigncode-calls.txt")
    with open(os.path.join(bin_dir, "osslsigncode"), "w") as f:
        f.write("#!/bin/sh\n"
                "{ echo call; for word in \"$@\"; do printf 'arg %%s\\n' \"$word\"; done; env | sed 's/^/env /'; }"
                " >>%s\nexec %s \"$@\"\n" % (shlex.quote(record), shlex.quote(real)))
    os.chmod(os.path.join(bin_dir, "osslsigncode"), 0o755)
    return bin_dir, record


def calls(record):
    """The recorded calls as lists of their arguments."""
    found = []
    with open(record, encoding="utf-8", errors="replace") as f:
        for line in f.read().split("\n"):
            if line == "call":
                found.append([])
            elif line.startswith("arg "):
                found[-1].append(line[4:])
    return found


# ---- making and checking releases --------------------------------------------------------------------

def release(folder, platform="x86", signed=True, **environment):
    """Runs scripts/release into ``folder``; returns its whole output (stdout and stderr)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("TARVIK_SIGN_")}
    env.update(TARVIK_RELEASE_DIR=folder, PATH=_run["bin"] + os.pathsep + env["PATH"], **environment)
    if signed:
        env.update(TARVIK_SIGN_PFX=_run["pfx"], TARVIK_SIGN_PASSWORD=PASSWORD)
    command = [os.path.join(_run["source"], "scripts", "release")] + (["x64"] if platform == "x64" else [])
    done = subprocess.run(command, env=env, cwd=_run["work"], stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, errors="replace", timeout=600)
    output = done.stdout + done.stderr
    tw.check_equal(done.returncode, 0, "scripts/release exit code (output tail: %s)" % output[-2000:])
    return output


def last_line(output):
    return output.strip().split("\n")[-1]


def verify(path, ca, tsa_ca=None):
    """(exit code, output) of osslsigncode verify against ``ca`` (and ``tsa_ca`` for a time stamp)."""
    tsa = ["-TSA-CAfile", tsa_ca] if tsa_ca else []
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", ca] + tsa + ["-in", path], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, errors="replace", timeout=120)
    return done.returncode, done.stdout + done.stderr


def verified_lines(output):
    """What a reader of verify's output looks for: the signer, the signing time, the verdict."""
    wanted = ("Subject:", "Signing time", "Timestamp time", "timestamped:", "Signature verification", "Succeeded",
              "Failed", "MISMATCH")
    return [line.strip() for line in output.split("\n") if any(w in line for w in wanted)]


def check_verifies(path, what, time_stamped=False):
    code, output = verify(path, _run["ca"], _run["ca"] if time_stamped else None)
    print("osslsigncode verify -CAfile <test CA> %s (%s):\n    %s" % (what, os.path.basename(path),
                                                                 "\n    ".join(verified_lines(output))))
    tw.check_equal(code, 0, "osslsigncode verify of %s (output: %s)" % (what, output[-1500:]))
    tw.check_equal("Subject: " + SIGNER_SUBJECT in output, True, "the test signer named in %s's signature" % what)
    tw.check_equal("Timestamp Server Signature verification: ok" in output, time_stamped,
                   "a verified time stamp on %s" % what)
    return output


def extract(package_path, folder):
    """(the exe, the custom-action DLL) taken out of a package into ``folder``."""
    os.makedirs(folder)
    done = subprocess.run(["msiextract", "-C", folder, package_path], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=120)
    tw.check_equal(done.returncode, 0, "msiextract exit code (%s)" % done.stderr.decode(errors="replace"))
    found = [os.path.join(d, n) for d, _, names in os.walk(folder) for n in names if n == EXE]
    tw.check_equal(len(found), 1, "the program among the files msiextract took out")
    done = subprocess.run(["msiinfo", "extract", package_path, "Binary.SetupActions"], stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)
    tw.check_equal(done.returncode, 0, "msiinfo extract of the custom actions")
    dll = os.path.join(folder, "tarvik_setup_actions.dll")
    with open(dll, "wb") as f:
        f.write(done.stdout)
    return found[0], dll


def same_bytes(first, second):
    with open(first, "rb") as f, open(second, "rb") as g:
        return f.read() == g.read()


# ---- the cases -----------------------------------------------------------------------------------------

def signed_release_keeps_its_password_out():
    folder = os.path.join(_run["work"], "signed")
    # A caller's exported variables of the names a script might keep the password in: an assignment to one
    # would keep its export and hand the password to every program the release starts; and the signing,
    # which succeeds only with the real password, shows that neither value took its place.
    callers = {name: "the caller's own %s" % name for name in ("password", "tarvik_release_password")}
    output = release(folder, **callers)
    _run["signed"] = folder
    print("scripts/release said: %s" % last_line(output))
    tw.check_equal("signed with signer.pfx at the commit's time" in last_line(output), True,
                   "the last line says the release is signed, at the commit's time (%r)" % last_line(output))
    tw.check_equal(PASSWORD in output, False, "the password in the release's output")
    with open(_run["record"], encoding="utf-8", errors="replace") as f:
        tw.check_equal(PASSWORD in f.read(), False, "the password in osslsigncode's command lines or environments")
    signings = [c for c in calls(_run["record"]) if c[:1] == ["sign"]]
    names = sorted(os.path.basename(c[c.index("-in") + 1]) for c in signings if "-in" in c)
    tw.check_equal(names, sorted([EXE, "tarvik_setup_actions.dll", SHELL_DLL, SPARSE_PACKAGE, package_name("x86")]),
                   "the files signed")
    for call in signings:
        tw.check_equal("-pass" in call, False, "-pass in the signing call %r" % call)
        tw.check_equal("-readpass" in call and "-h" in call and call[call.index("-h") + 1] == "sha256", True,
                       "-readpass and -h sha256 in the signing call %r" % call)
        tw.check_equal(call[call.index("-time") + 1] if "-time" in call else None, _run["epoch"],
                       "the signing time given (the commit's) in %r" % call)


def package_name(platform):
    return "%s-%s%s.msi" % (PRODUCT, _run["version"].rsplit(".", 1)[0], "-x64" if platform == "x64" else "")


def checksums_list_every_file():
    folder = _run["signed"]
    tw.check_equal(sorted(os.listdir(folder)), sorted([EXE, package_name("x86"), "SHA256SUMS"]), "the release's files")
    with open(os.path.join(folder, "SHA256SUMS")) as f:
        listed = sorted(line.split("  ", 1)[1] for line in f.read().split("\n") if line)
    tw.check_equal(listed, sorted([EXE, package_name("x86")]), "the files SHA256SUMS lists")
    done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60)
    print("sha256sum -c SHA256SUMS:\n    %s" % done.stdout.strip().replace("\n", "\n    "))
    tw.check_equal(done.returncode, 0, "sha256sum -c exit code (%s)" % done.stderr)


def signatures_verify_and_a_changed_byte_is_refused():
    folder = _run["signed"]
    exe = os.path.join(folder, EXE)
    msi = os.path.join(folder, package_name("x86"))
    output = check_verifies(exe, "the program")
    signing_time = next((l for l in output.split("\n") if "Signing time" in l), "")
    tw.check_equal(_run["epoch_text"] in signing_time, True,
                   "the signing time is the commit's, %s (%r)" % (_run["epoch_text"], signing_time))
    packed_exe, packed_dll = extract(msi, os.path.join(_run["work"], "unpacked"))
    check_verifies(packed_dll, "the custom-action DLL from the package")
    check_verifies(msi, "the package")
    tw.check_equal(same_bytes(packed_exe, exe), True, "the exe in the package is the release's signed exe")
    # Signing added a signature and nothing else: without it, the exe is the normal build's, which anyone can
    # build again from the commit to check a signed release.
    stripped = os.path.join(_run["work"], "signature-removed.exe")
    done = subprocess.run(["osslsigncode", "remove-signature", "-in", exe, "-out", stripped], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=120)
    tw.check_equal(done.returncode, 0, "osslsigncode remove-signature exit code (%s)" % done.stderr)
    tw.check_equal(same_bytes(stripped, os.path.join(_run["win32"], EXE)), True,
                   "the signed exe without its signature is the normal build's exe")

    changed = os.path.join(_run["work"], "changed.exe")
    with open(exe, "rb") as f:
        data = bytearray(f.read())
    data[len(data) // 3] ^= 0x01  # inside the code, which the signature covers
    with open(changed, "wb") as f:
        f.write(data)
    code, output = verify(changed, _run["ca"])
    print("the exe with one byte changed: exit code %d; %s" % (code, "; ".join(verified_lines(output))))
    tw.check_equal(code != 0, True, "osslsigncode verify of the exe with one byte changed refused it")
    code, output = verify(exe, _run["other_ca"])
    print("the exe against another CA: exit code %d; %s" % (code, "; ".join(verified_lines(output))))
    tw.check_equal(code != 0, True, "osslsigncode verify of the exe against another CA refused it")


def packed(package_path, folder, name):
    """The file ``name`` taken out of an installer package into ``folder``."""
    os.makedirs(folder, exist_ok=True)
    done = subprocess.run(["msiextract", "-C", folder, package_path], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=120)
    tw.check_equal(done.returncode, 0, "msiextract exit code (%s)" % done.stderr.decode(errors="replace"))
    found = [os.path.join(d, n) for d, _, names in os.walk(folder) for n in names if n == name]
    tw.check_equal(len(found), 1, "%s among the files msiextract took out" % name)
    return found[0]


def the_sparse_package_is_signed_for_its_publisher():
    msi = os.path.join(_run["signed"], package_name("x86"))
    msix = packed(msi, os.path.join(_run["work"], "unpacked-sparse"), SPARSE_PACKAGE)
    dll = packed(msi, os.path.join(_run["work"], "unpacked-sparse"), SHELL_DLL)
    clsid = sparse_package_check.clsid_from_header(os.path.join(_run["source"], "explorer_command",
                                                                "explorer_command_id.h"))
    failures = sparse_package_check.check_package(msix, _run["version"], clsid, SIGNER_PUBLISHER)
    tw.check_equal(failures, [], "what reading the signed sparse package found (publisher %s)" % SIGNER_PUBLISHER)
    check_verifies(msix, "the sparse package")
    check_verifies(dll, "the Explorer command DLL")
    with open(msix, "rb") as f:
        data = bytearray(f.read())
    # A byte of the logo, stored as it is: its block hash in the block map no longer matches.
    data[data.index(b"IHDR") + 4] ^= 0x01
    changed = os.path.join(_run["work"], "changed.msix")
    with open(changed, "wb") as f:
        f.write(data)
    code, output = verify(changed, _run["ca"])
    print("the sparse package with one byte changed: exit code %d; %s" % (code, "; ".join(verified_lines(output))))
    tw.check_equal(code != 0, True, "osslsigncode verify of the sparse package with one byte changed refused it")


def a_second_signed_release_elsewhere_is_the_same():
    folder = os.path.join(_run["work"], "elsewhere", "signed again")
    release(folder, TZ="America/St_Johns")
    for name in (EXE, package_name("x86"), "SHA256SUMS"):
        tw.check_equal(same_bytes(os.path.join(folder, name), os.path.join(_run["signed"], name)), True,
                       "%s of a second signed release is the same bytes" % name)


def a_time_stamped_release_verifies():
    folder = os.path.join(_run["work"], "time-stamped")
    authority = TimeStampAuthority(os.path.join(_run["work"], "pki"))
    before = len(calls(_run["record"]))
    try:
        output = release(folder, TARVIK_SIGN_TIMESTAMP_URL=authority.url, no_proxy="127.0.0.1")
    finally:
        authority.stop()
    print("scripts/release said: %s" % last_line(output))
    tw.check_equal(("time-stamped by " + authority.url) in last_line(output), True,
                   "the last line names the time-stamp server")
    tw.check_equal(authority.given, 5, "time stamps the server gave (exe, the two DLLs, sparse package, package)")
    for call in [c for c in calls(_run["record"])[before:] if c[:1] == ["sign"]]:
        tw.check_equal(("-ts" in call and call[call.index("-ts") + 1] == authority.url, "-time" in call), (True, False),
                       "(-ts with the server, -time) in the signing call %r" % call)
    check_verifies(os.path.join(folder, EXE), "the time-stamped program", time_stamped=True)
    _, dll = extract(os.path.join(folder, package_name("x86")), os.path.join(_run["work"], "unpacked-time-stamped"))
    check_verifies(dll, "the time-stamped custom-action DLL from the package", time_stamped=True)
    check_verifies(os.path.join(folder, package_name("x86")), "the time-stamped package", time_stamped=True)


def without_a_certificate_the_release_is_unsigned():
    folder = os.path.join(_run["work"], "unsigned")
    output = release(folder, signed=False)
    print("scripts/release said: %s" % last_line(output))
    tw.check_equal("UNSIGNED" in last_line(output), True, "the last line says the release is unsigned")
    code, _ = verify(os.path.join(folder, EXE), _run["ca"])
    tw.check_equal(code != 0, True, "osslsigncode verify of the unsigned exe refused it")
    tw.check_equal(same_bytes(os.path.join(folder, EXE), os.path.join(_run["win32"], EXE)), True,
                   "the unsigned release's exe is the normal build's")
    made_at = make_package.created(_run["msi32"])
    stale = "" if str(made_at) == _run["epoch"] else "; it was made at another commit: build again (scripts/build)"
    tw.check_equal(same_bytes(os.path.join(folder, package_name("x86")), _run["msi32"]), True,
                   "the unsigned release's package is the normal build's (%s%s)" % (_run["msi32"], stale))


def signed_x64_release_verifies():
    folder = os.path.join(_run["work"], "signed-x64")
    output = release(folder, platform="x64")
    print("scripts/release x64 said: %s" % last_line(output))
    check_verifies(os.path.join(folder, EXE), "the x86_64 program")
    check_verifies(os.path.join(folder, package_name("x64")), "the x86_64 package")
    _run["signed_x64"] = folder


def signed_program_starts(bits):
    folder = _run["signed"] if bits == 32 else _run["signed_x64"]
    tw.start_program(os.path.join(folder, EXE))
    wait_ready()
    click(ID_CLOSE)
    tw.probe("gone", PRODUCT, 20000)


def use_signed_package(bits):
    folder = _run["signed"] if bits == 32 else _run["signed_x64"]
    platform = "x86" if bits == 32 else "x64"
    msi = os.path.join(folder, package_name(platform))
    unpacked = os.path.join(_run["work"], "unpacked-signed-%d" % bits)
    signed = dict(bits=bits, path=msi, exe=os.path.join(folder, EXE),
                  build=_run["win32"] if bits == 32 else _run["win64"], version=_run["version"], wxs=_run["wxs"],
                  wixl=_run["wixl"], shell_dll=packed(msi, unpacked, SHELL_DLL),
                  msix=packed(msi, unpacked, SPARSE_PACKAGE))
    package._packages.clear()
    package._packages[bits] = signed
    package._package.clear()
    package._package.update(signed)


def signed_package_installs_and_uninstalls(bits):
    use_signed_package(bits)
    package.install_places_everything_and_uninstall_removes_it()


def signed_32bit_package_holds_the_signed_files():
    use_signed_package(32)
    package.the_shipped_package_holds_what_it_installs()


# ---- the run -------------------------------------------------------------------------------------------

def commit_time(source):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return os.environ["SOURCE_DATE_EPOCH"]
    return subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"], check=True, capture_output=True,
                          text=True, timeout=60).stdout.strip()


def main():
    parser = argparse.ArgumentParser()
    for name in ("source", "version", "wxs", "wixl", "msi32", "win32", "win64"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    # A prefix of its own, as the package tests have: "nothing left" is judged against an untouched profile.
    env_dir = tw.use_own_environment("release-env")
    work = tempfile.mkdtemp(prefix="tarvik-release-test.")
    try:
        _run.update(source=os.path.abspath(args.source), version=args.version, wxs=args.wxs, wixl=args.wixl,
                    msi32=args.msi32, win32=args.win32, win64=args.win64, work=work)
        epoch = commit_time(args.source)
        _run.update(epoch=epoch, epoch_text=subprocess.run(
            ["date", "-u", "-d", "@" + epoch, "+%b %e %H:%M:%S %Y"], check=True, capture_output=True,
            text=True).stdout.strip())
        pki = os.path.join(work, "pki")
        os.makedirs(pki)
        _run.update(make_certificates(pki))
        _run["bin"], _run["record"] = recording_osslsigncode(work)
        tw.setup(env_dir)
        reason = tw.why_32bit_cannot_run()
        package._runnable_bits.clear()
        package._runnable_bits.update([64] if reason else [32, 64])
        runs = [signed_release_keeps_its_password_out, checksums_list_every_file,
                signatures_verify_and_a_changed_byte_is_refused, the_sparse_package_is_signed_for_its_publisher,
                a_second_signed_release_elsewhere_is_the_same,
                a_time_stamped_release_verifies, without_a_certificate_the_release_is_unsigned]
        if reason:
            print("the signed 32-bit program and package are checked, not run: %s; a signed release of the x86_64 "
                  "build is started and installed instead" % reason, flush=True)
            runs += [signed_32bit_package_holds_the_signed_files, signed_x64_release_verifies]
            bits = 64
        else:
            bits = 32
        runs += [tw.case("signed_program_starts_%dbit" % bits, signed_program_starts, bits),
                 tw.case("signed_package_installs_and_uninstalls_%dbit" % bits, signed_package_installs_and_uninstalls,
                         bits)]
        tw.run_cases(*runs)
    finally:
        tw.cleanup(env_dir)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
