"""What a screen reader reads of a window: each control's accessible object, asked from outside the
process through oleacc by accessible_names.exe."""

from .environment import program
from .probe import run_to_end
from .programs import parse_lines


def read_controls(caption):
    """(id, state, role, shortcut, name) of every control of the window, as oleacc gives them."""
    code, output = run_to_end(program("accessible_names.exe"), caption, 10000)
    lines = parse_lines(output)
    if code != 0:
        raise AssertionError("accessible_names %s failed (%d): %r" % (caption, code, lines))
    controls = []
    for key, value in lines:
        if key.startswith("control."):
            control_id, state, role, shortcut, name = value.split("|", 4)
            controls.append((int(control_id), int(state, 16), int(role, 16) if role != "?" else None, shortcut, name))
    return controls
