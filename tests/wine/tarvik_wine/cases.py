"""Running a test file's cases: each case in turn, started without undo journals in the prefix, its
outcome printed, every program it started ended and the display scale put back to 96 DPI after it
whatever happened; and the skip of the 32-bit runs where 32-bit code cannot run."""

import os
import sys
import time
import traceback

from .environment import build_dir, choose_build, why_32bit_cannot_run
from .errors import WineTestError
from .journals import forget_undo_journals
from .language import back_to_default
from .probe import kill_all_programs, stop_probe
from .scale import reset_display_scale

# The exit code of a test that did not run; harness.cmake gives it to CTest as SKIP_RETURN_CODE.
SKIPPED = 77

def check_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError("%s:\n  expected %r\n  observed %r" % (what, expected, actual))


def case(name, function, *args):
    """A case for run_cases made from a shared function and one row of a table of cases."""
    def run_row():
        function(*args)
    run_row.__name__ = name
    return run_row


def run_cases(*cases):
    """Runs each case (a plain function) in turn, printing its name and outcome. Each starts with no
    undo journal in the prefix (one left by an earlier case would show the program's Undo button), and
    after each one, whatever happened, every Windows program is ended and the prefix is back at 96
    DPI (tw.set_display_scale). Exits with 0 when all passed,
    else 1; a run against the 32-bit build where 32-bit programs cannot run exits with SKIPPED
    instead."""
    reason = why_32bit_cannot_run() if choose_build() == "32" else None
    if reason:
        print("SKIPPED (32-bit build): %s" % reason, flush=True)
        sys.exit(SKIPPED)
    if os.environ.get("TARVIK_WIN64_DIR"):
        print("programs of %s" % build_dir(), flush=True)
    failed = []
    for number, one in enumerate(cases):
        name = one.__name__
        print("[ RUN      ] %s" % name, flush=True)
        started = time.monotonic()
        try:
            if number == 0:
                # A test that CTest ended midway (its timeout) had no case end to put the scale back.
                reset_display_scale()
            forget_undo_journals()
            one()
            outcome = None
        except AssertionError as e:
            outcome = "failed: %s" % e
        except WineTestError as e:
            outcome = "could not run: %s" % e
        except Exception:
            outcome = "error:\n%s" % traceback.format_exc()
        for clean_up in (kill_all_programs, reset_display_scale):
            try:
                clean_up()
            except Exception as e:
                outcome = outcome or "cleanup failed: %s" % e
        seconds = time.monotonic() - started
        if outcome is None:
            print("[       OK ] %s (%.1f s)" % (name, seconds), flush=True)
        else:
            print("[  FAILED  ] %s (%.1f s) %s" % (name, seconds, outcome), flush=True)
            failed.append(name)
    try:
        back_to_default()
    except Exception as e:
        print("could not go back to the run's own language: %s" % e, flush=True)
        failed.append("back_to_default")
    stop_probe()
    print("%d of %d cases passed" % (len(cases) - len(failed), len(cases)), flush=True)
    sys.exit(1 if failed else 0)
