"""The control identifiers of our windows, read from the C++ headers that fix them, so that the tests
and the program cannot drift apart."""

import os
import re

from .errors import WineTestError

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir, os.pardir, os.pardir))
_ENUMERATOR = re.compile(r"^\s*(k\w+)\s*=\s*(0[xX][0-9a-fA-F]+|\d+)\s*,", re.MULTILINE)


def control_ids(header):
    """The enumerators ``kName = number,`` of a header below the source root, as {name: int}."""
    path = os.path.join(SOURCE_ROOT, header)
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise WineTestError("cannot read the control ids: %s" % e)
    found = {name: int(value, 0) for name, value in _ENUMERATOR.findall(text)}
    if not found:
        raise WineTestError("no control ids in %s" % path)
    return found


def main_window_ids():
    return control_ids(os.path.join("app", "control_ids.h"))


def about_window_ids():
    return control_ids(os.path.join("about", "about_control_ids.h"))
