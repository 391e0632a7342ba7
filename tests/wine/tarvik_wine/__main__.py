"""python3 -m tarvik_wine setup|cleanup ENV_DIR | fonts|font-replacements WINEPREFIX | 32bit-summary |
retries ENV_DIR"""

import subprocess
import sys

from . import retries
from .cases import why_32bit_cannot_run
from .errors import WineTestError
from .setup import cleanup, install_wine_fonts, replace_missing_fonts, setup

USAGE = ("usage: python3 -m tarvik_wine setup|cleanup ENV_DIR, fonts WINEPREFIX, font-replacements WINEPREFIX "
         "(booted), 32bit-summary, or retries ENV_DIR")


def main(argv):
    if argv[1:] == ["32bit-summary"]:
        # For scripts/test, ahead of the CTest run: CTest lists skipped tests but not why they were skipped.
        reason = why_32bit_cannot_run()
        print("32-bit program: %s" % ("the Wine GUI tests run the shipped build/win32 program" if reason is None
                                      else "build/win64 stands in for it in the Wine GUI tests, the 32-bit runs "
                                           "are skipped: " + reason))
        return 0
    if len(argv) == 3 and argv[1] == "retries":
        print("\n".join(retries.summary_lines(argv[2])))
        return 1 if retries.over_budget(argv[2]) else 0
    verbs = {"setup": setup, "cleanup": lambda d: cleanup(d, check_retries=True), "fonts": install_wine_fonts,
             "font-replacements": replace_missing_fonts}
    if len(argv) != 3 or argv[1] not in verbs:
        print(USAGE, file=sys.stderr)
        return 2
    try:
        verbs[argv[1]](argv[2])
    except (WineTestError, AssertionError, OSError, subprocess.SubprocessError) as e:
        print("[wine-env] FAILED: %s" % e, file=sys.stderr, flush=True)
        return 1
    return 0


sys.exit(main(sys.argv))
