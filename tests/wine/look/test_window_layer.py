"""The window layer in its own process: window_layer_tests.exe makes real windows and sends them real
messages, case after case in milliseconds (a control's subclass going while another sits above it,
WM_NCDESTROY, notifications reflected to a control's object, a check box's clicks, the focus a form
gives on activation, the form's keyboard, the status line's text, centring, which form the
application's loop asks first, a form whose control cannot be made). It prints one line per case with
its time; each is shown here, and any that failed fails the test with its reason.

Names of cases given on the command line run those alone."""

import sys

import tarvik_wine as tw


def window_layer_in_process():
    code, output = tw.run_to_end(tw.program("window_layer_tests.exe"), *sys.argv[1:], timeout=60)
    lines = tw.parse_lines(output)
    for outcome, text in lines:
        print("    %-6s %s" % (outcome, text), flush=True)
    ran = [text for outcome, text in lines if outcome in ("ok", "failed")]
    failed = [text for outcome, text in lines if outcome not in ("ok", "setup")]
    if failed:
        raise AssertionError("%d of %d in-process cases failed:\n  %s" % (len(failed), len(ran), "\n  ".join(failed)))
    if not ran:
        raise AssertionError("window_layer_tests ran no case (exit code %d)" % code)
    tw.check_equal(code, 0, "exit code of window_layer_tests")


if __name__ == "__main__":
    tw.run_cases(window_layer_in_process)
