"""Every time the harness does something a second time because Wine failed it (a program Wine never
started, a probe that died), it is counted here, in one file per CTest run, and printed in the run's
summary. A run that needs more than RETRY_BUDGET of them fails: flakiness is shown, not hidden."""

import os
import time

RETRY_BUDGET = 3
RETRY_LOG_NAME = "retries.log"


def retry_log(env_dir=None):
    """The run's retry log: TARVIK_WINE_RETRY_LOG (set by harness.cmake), else beside the state."""
    path = os.environ.get("TARVIK_WINE_RETRY_LOG")
    if path:
        return path
    if env_dir is None:
        state = os.environ.get("TARVIK_WINE_STATE")
        if not state:
            return None
        env_dir = os.path.dirname(state)
    return os.path.join(env_dir, RETRY_LOG_NAME)


def count_retry(what, why):
    """Records one retry (``what`` is done once more because of ``why``) and says so in the test's output."""
    line = "%s: %s once more: %s" % (os.environ.get("TARVIK_WINE_TEST", "wine"), what, why)
    print("(retry) %s" % line, flush=True)
    path = retry_log()
    if path:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as f:
            f.write("%s %s\n" % (time.strftime("%H:%M:%S"), line))


def recorded(env_dir=None):
    """The retries recorded so far in this run, one line each."""
    path = retry_log(env_dir)
    if not path or not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def summary_lines(env_dir=None):
    lines = recorded(env_dir)
    head = "Wine retries in this run: %d (budget %d)" % (len(lines), RETRY_BUDGET)
    return [head] + ["  " + line for line in lines]


def over_budget(env_dir=None):
    return len(recorded(env_dir)) > RETRY_BUDGET
