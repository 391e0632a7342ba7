"""The one way the Wine tests wait for something: poll a condition until it holds or a deadline
passes, and on a timeout say what was seen last."""

import time

POLL_INTERVAL = 0.05


def wait_for(what, test, timeout=10.0, interval=POLL_INTERVAL, observe=None):
    """Polls ``test()`` until it returns a true value and returns that value.

    Fails with an AssertionError naming ``what`` and the last value seen when ``timeout`` seconds
    pass first: ``observe()`` when given, else the last false value ``test()`` returned (unless it
    was just False or None). The test is always tried at least once, and once more after the
    deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() >= deadline:
            value = test()
            if value:
                return value
            seen = observe() if observe else value
            last = "" if seen is None or seen is False else "; last seen: %r" % (seen,)
            raise AssertionError("timed out after %.1f s waiting for %s%s" % (timeout, what, last))
        time.sleep(interval)
