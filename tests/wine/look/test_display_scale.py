"""Both windows at a display scale other than 96 DPI: every size and place is its 96-DPI value times
DPI/96 (the program scales a place's edges, so a width or height may be a pixel off its own value
scaled), a control's place taken within its parent. The 96-DPI layout is read from the program
itself, so the test follows the program's tables. Labels whose width the program fits to their text
keep only their place: their size follows the text in the scaled font. A window moved to a monitor of
another scale is told so by WM_DPICHANGED (Wine has one DPI for all monitors, so the probe sends it):
the window takes the suggested rectangle and lays its controls out anew."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from main_window import HEIGHT, ID_ABOUT, MAIN, WIDTH, click, launch, launch_with_a_box_as_it_is, rect  # noqa: E402

ABOUT = "About"
ABOUT_SIZE = (350, 345)
# The usual scales and those between and beyond them (175, 250 and 300 %), where the pictures are drawn at
# sizes no resource has.
SCALES = (144, 168, 192, 240, 288)
# A length between two rounded edges may differ by a pixel from the length rounded on its own.
SLACK = 1
# Where the suggested rectangle of a move to another monitor puts the window: anywhere on the
# 1024x768 screen the scaled window fits, away from where it was centred.
MOVED_TO = (16, 24)

# Each window's controls by the names of their ids, read from the headers that fix them.
CONTROLS = {MAIN: tw.main_window_ids(), ABOUT: tw.about_window_ids()}
WHOLE = ("left", "top", "width", "height")
# Labels the program fits to their text: only their place scales. Label7 grows to the left from its
# right edge. Label8, the description, takes its panel's whole width but for its margins above 96 DPI,
# where the face standing in for the bitmap one is a little wider in places: its width is checked apart.
FITTED = {**{"kIdAboutLabel%d" % n: ("left", "top") for n in range(1, 7)}, "kIdAboutLabel7": ("top", "right"),
          "kIdAboutLabel8": ("left", "top", "height")}


def place_of(values, origin):
    left, top, right, bottom = rect(values)
    return {"left": left - origin[0], "top": top - origin[1], "right": right - origin[0],
            "width": right - left, "height": bottom - top}


def origin_of(values):
    return tuple(int(v) for v in values["client_origin"].split(","))


def read_layout(caption):
    """The window's size and every control's place within its parent's client area, by id name."""
    names = sorted(CONTROLS[caption], key=CONTROLS[caption].get)
    answers = tw.probe_many([["window", caption]] + [["control", caption, CONTROLS[caption][n]] for n in names])
    window, controls = answers[0], answers[1:]
    origins = {"0": origin_of(window), **{c["id"]: origin_of(c) for c in controls}}
    layout = {"window": place_of(window, (0, 0))}
    for name, values in zip(names, controls):
        layout[name] = place_of(values, origins[values["parent_id"]])
    return layout


def open_about():
    click(ID_ABOUT)
    tw.wait_keyboard(ABOUT)


def read_both_windows():
    layouts = {MAIN: read_layout(MAIN)}
    open_about()
    layouts[ABOUT] = read_layout(ABOUT)
    return layouts


def start_at(dpi):
    tw.set_display_scale(dpi)
    # A box "as it is" keeps the layout of every other state.
    launch_with_a_box_as_it_is(launch)


_layouts = {}


def layouts_at(dpi):
    """Both windows' layouts of a program started at ``dpi``; read once, by the first case that asks."""
    if dpi not in _layouts:
        start_at(dpi)
        _layouts[dpi] = read_both_windows()
    return _layouts[dpi]


def base_layout(caption):
    """The window's layout at 96 DPI, which the first case read."""
    if tw.BASE_DPI not in _layouts:
        raise tw.WineTestError("the layout at 96 DPI, which every other case scales, could not be read")
    return _layouts[tw.BASE_DPI][caption]


def label(caption, name):
    return "%s %s" % (caption, name.replace("kIdAbout", "").replace("kId", ""))


def layout_mismatches(caption, observed, dpi):
    """Each length of the window and its controls that is not its 96-DPI value scaled to ``dpi``."""
    base = base_layout(caption)
    found = []
    if caption == ABOUT:
        panel, description = base["kIdAboutPanel2"], base["kIdAboutLabel8"]
        expected = tw.mul_div(panel["width"] - 2 * description["left"], dpi)
        if abs(observed["kIdAboutLabel8"]["width"] - expected) > SLACK:
            found.append("About Label8 width: its panel's less the margins, %d at %d DPI; observed %d"
                         % (expected, dpi, observed["kIdAboutLabel8"]["width"]))
    for name, place in base.items():
        fields = ("width", "height") if name == "window" else FITTED.get(name, WHOLE)
        for field in fields:
            expected = tw.mul_div(place[field], dpi)
            if abs(observed[name][field] - expected) > SLACK:
                found.append("%s %s: %d at 96 DPI, so %d at %d DPI; observed %d"
                             % (label(caption, name), field, place[field], expected, dpi, observed[name][field]))
    return found


def check_layout(caption, observed, dpi, what):
    found = layout_mismatches(caption, observed, dpi)
    if found:
        raise AssertionError("%s: %d of its lengths are not scaled:\n  %s" % (what, len(found), "\n  ".join(found)))


def base_sizes():
    """The base every other case scales: the program at 96 DPI, at the sizes its tables give."""
    layouts = layouts_at(tw.BASE_DPI)
    sizes = {caption: (layouts[caption]["window"]["width"], layouts[caption]["window"]["height"])
             for caption in (MAIN, ABOUT)}
    tw.check_equal(sizes, {MAIN: (WIDTH, HEIGHT), ABOUT: ABOUT_SIZE}, "the windows' sizes at 96 DPI")


def scaled_layout(caption, dpi):
    check_layout(caption, layouts_at(dpi)[caption], dpi, "%s started at %d DPI" % (caption, dpi))


def moved_to_another_scale(caption):
    """At 144 DPI, the window is told it now sits on a monitor of 192 DPI, with a suggested rectangle of
    its size there: it takes that rectangle, and every control its place at 192 DPI."""
    base = base_layout(caption)["window"]
    start_at(144)
    if caption == ABOUT:
        open_about()
    left, top = MOVED_TO
    suggested = [left, top, left + tw.mul_div(base["width"], 192), top + tw.mul_div(base["height"], 192)]
    # A window that handles the message answers 0.
    answer = tw.probe("dpi-changed", caption, 192, *suggested, 20000)["result"]
    tw.check_equal(answer, "0", "%s's answer to WM_DPICHANGED" % caption)
    tw.wait_for("%s to take the suggested rectangle %r" % (caption, suggested),
                lambda: rect(tw.probe("window", caption)) == suggested,
                observe=lambda: rect(tw.probe("window", caption)))
    tw.settle(caption)
    check_layout(caption, read_layout(caption), 192, "%s after WM_DPICHANGED to 192 DPI" % caption)


tw.run_cases(
    tw.case("window_sizes_at_96dpi", base_sizes),
    *[tw.case("%s_at_%ddpi" % (window, dpi), scaled_layout, caption, dpi)
      for dpi in SCALES for window, caption in (("main_window", MAIN), ("about_window", ABOUT))],
    tw.case("main_window_moved_from_144_to_192dpi", moved_to_another_scale, MAIN),
    tw.case("about_window_moved_from_144_to_192dpi", moved_to_another_scale, ABOUT))
