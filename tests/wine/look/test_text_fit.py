"""Every text that the two windows show fits its control, in the font the control asks for, as Wine
resolves it in this prefix. A face that falls back to a wider one ("MS Sans Serif" to DejaVu Sans)
clips captions to "File or Folde" and "ust this one"; this test names the control and both widths.
First, the faces Wine ships resolve to themselves: "MS Sans Serif", and "Marlett", whose "r" is the
About window's close cross (in a fallback face it is a plain letter r, which fits all the same).

One row per control that shows text. The room a control leaves its text is its size less its own
margins and glyph, as the control draws them (look/flat_*.cpp)."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from main_window import MAIN, launch_with_undo_offered  # noqa: E402

ABOUT = "About"
ID = {**tw.main_window_ids(), **tw.about_window_ids()}
ID_BTN_ABOUT = ID["kIdBtnAbout"]

# Fonts as the controls request them: face, height, bold, character set.
WINDOW = ("MS Sans Serif", -11, 0, 1)
WINDOW_BOLD = ("MS Sans Serif", -11, 1, 1)
CROSS = ("Marlett", -13, 1, 2)
NAME = ("Times New Roman", -21, 1, 1)
TITLE = ("Verdana", -35, 1, 1)

EDGES = 2  # a one-pixel edge on each side
BOX = 13 + 5  # a check box's box and the gap before its caption
GROUP_CAPTION = 8 + 2  # a group box caption's left inset and the frame gap after it
GLYPH_GAP = 4  # between a button's glyph and its caption
# The About title bar's close button takes 18 pixels on the right; the centred caption must stay
# clear of it, so as much again is lost on the left.
ABOUT_CLOSE = 2 * 18


class Row:
    """A control showing text. ``text`` None reads the control's own text; a button whose window
    text is its name for screen readers gives the text it paints. ``room`` is the (width, height)
    the control's margins and glyph take; ``wrap`` breaks the text at the control's width.
    ``whole_line``: a status text shown when the Undo button has gone, on the line at its full width,
    which reaches to the Undo button's right edge and the outline beyond it."""

    def __init__(self, name, window, control_id, font, fmt="line", room=(0, 0), text=None, whole_line=False):
        self.name, self.window, self.control_id = name, window, control_id
        self.font, self.fmt, self.room, self.text = font, fmt, room, text
        self.whole_line = whole_line


ROWS = [
    Row("main FlatTitlebar1", MAIN, ID["kIdTitlebar"], WINDOW_BOLD),
    Row("main Label1", MAIN, ID["kIdLabel1"], WINDOW_BOLD),
    Row("main BtnRun", MAIN, ID["kIdBtnRun"], WINDOW, "prefix", (EDGES, EDGES + 32 + GLYPH_GAP)),
    Row("main BtnJust", MAIN, ID["kIdBtnJust"], WINDOW, "prefix", (EDGES + GLYPH_GAP + 16, EDGES)),
    Row("main GroupBox1", MAIN, ID["kIdGroupBox1"], WINDOW, "prefix", (GROUP_CAPTION, 0)),
    Row("main GroupBox2", MAIN, ID["kIdGroupBox2"], WINDOW, "prefix", (GROUP_CAPTION, 0)),
    Row("main faArchiveD", MAIN, ID["kIdFaArchiveD"], WINDOW, "prefix", (BOX, 0)),
    Row("main faReadOnlyD", MAIN, ID["kIdFaReadOnlyD"], WINDOW, "prefix", (BOX, 0)),
    Row("main faHiddenD", MAIN, ID["kIdFaHiddenD"], WINDOW, "prefix", (BOX, 0)),
    Row("main faSysFileD", MAIN, ID["kIdFaSysFileD"], WINDOW, "prefix", (BOX, 0)),
    Row("main faArchiveF", MAIN, ID["kIdFaArchiveF"], WINDOW, "prefix", (BOX, 0)),
    Row("main faReadOnlyF", MAIN, ID["kIdFaReadOnlyF"], WINDOW, "prefix", (BOX, 0)),
    Row("main faHiddenF", MAIN, ID["kIdFaHiddenF"], WINDOW, "prefix", (BOX, 0)),
    Row("main faSysFileF", MAIN, ID["kIdFaSysFileF"], WINDOW, "prefix", (BOX, 0)),
    # 14 pixels high, it leaves 12 inside its frame to the font's 13-pixel cell: the frame's top line
    # may cover the cell's first row, the font's internal leading, which a caption without accents
    # leaves blank (on the screen "&Undo" inks rows 2 to 12 of the cell, underline included).
    Row("main BtnUndo", MAIN, ID["kIdBtnUndo"], WINDOW, "prefix", (EDGES, EDGES - 1)),
    # The status line's end texts, the longest count a run could meet included: cut off, the count
    # or the word that says what it counts would be lost. A command that changed something leaves
    # the Undo button beside them, so they are measured against the line narrowed for it; so are an
    # undo's texts when it leaves its journal on offer (stopped, or not read). An undo run to its end
    # takes the button with it and has the whole line.
    Row("main StatusBar1 done", MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, 0),
        text="  Attributes operation is done."),
    Row("main StatusBar1 not changed", MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, 0),
        text="  Done: 1234567 entries were not changed."),
    # The undo's end texts (engine/attribute_engine_undo.cpp), with counts an undo could meet.
    *[Row("main StatusBar1 undo " + name, MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, 0), text=text,
          whole_line=whole_line)
      for name, text, whole_line in [
          ("put back", "  Undo: 12345 put back.", True),
          ("changed since", "  Undo: 12345 put back, 123 changed since.", True),
          ("failed", "  Undo: 12345 put back, 123 failed.", True),
          ("changed since and failed", "  Undo: 12345 back, 123 changed since, 12 failed.", True),
          ("stopped", "  Undo stopped: 12345 put back.", False),
          ("not opened", "  Undo: the journal could not be opened.", False),
          ("newer", "  Undo: the journal is of a newer version.", False),
          ("nothing", "  Nothing to undo.", True),
      ]],
    Row("About FlatTitlebar1", ABOUT, ID["kIdAboutTitlebar"], WINDOW_BOLD, room=(ABOUT_CLOSE, 0)),
    Row("About BtnSysClose", ABOUT, ID["kIdAboutBtnSysClose"], CROSS, "prefix", (EDGES, EDGES), text="r"),
    Row("About BtnClose", ABOUT, ID["kIdAboutBtnClose"], WINDOW, "prefix", (EDGES, EDGES)),
    Row("About Label1", ABOUT, ID["kIdAboutLabel1"], NAME),
    Row("About Label2", ABOUT, ID["kIdAboutLabel2"], TITLE),
    Row("About Label3", ABOUT, ID["kIdAboutLabel3"], WINDOW),
    Row("About Label4", ABOUT, ID["kIdAboutLabel4"], WINDOW),
    Row("About Label5", ABOUT, ID["kIdAboutLabel5"], WINDOW),
    Row("About Label6", ABOUT, ID["kIdAboutLabel6"], WINDOW),
    Row("About Label7", ABOUT, ID["kIdAboutLabel7"], WINDOW),
    Row("About Label8", ABOUT, ID["kIdAboutLabel8"], WINDOW, "wrap"),
]

_measured = {}
_failure = []


def size_of(values):
    left, top, right, bottom = (int(v) for v in values["rect"].split(","))
    return right - left, bottom - top


def measure_all():
    """Reads every row's control from both windows, then measures all texts in one go; cached, so
    that the rows after the first only compare."""
    if _failure:
        raise _failure[0]
    if _measured:
        return _measured
    try:
        _measure_into(_measured)
    except (AssertionError, tw.WineTestError) as e:
        _failure.append(e)
        raise
    return _measured


def _measure_into(measured):
    # The status line narrowed for the Undo button, as after every Run that changed something.
    launch_with_undo_offered()
    controls = {}
    main_rows = [r for r in ROWS if r.window == MAIN]
    for row, values in zip(main_rows, tw.probe_many([["control", MAIN, r.control_id] for r in main_rows])):
        controls[row.name] = values
    left, top, right, bottom = (int(v) for v in tw.probe("control", MAIN, ID_BTN_ABOUT)["rect"].split(","))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
    tw.probe("window", ABOUT, 10000)
    about_rows = [r for r in ROWS if r.window == ABOUT]
    for row, values in zip(about_rows, tw.probe_many([["control", ABOUT, r.control_id] for r in about_rows])):
        controls[row.name] = values

    # The line at its full width: as far as the main window's right edge.
    line_left = int(controls["main StatusBar1 done"]["rect"].split(",")[0])
    window_right = int(tw.probe("window", MAIN)["rect"].split(",")[2])
    whole_line = window_right - line_left
    for row in ROWS:
        if row.whole_line:
            controls[row.name] = dict(controls[row.name], rect="%d,0,%d,13" % (line_left, line_left + whole_line))

    words = []
    for row in ROWS:
        face, height, bold, charset = row.font
        width, _ = size_of(controls[row.name])
        text = row.text if row.text is not None else controls[row.name]["text"]
        words += [face, height, bold, charset, row.fmt, width - row.room[0], text]
    code, output = tw.run_to_end(tw.program("text_extent.exe"), *words)
    if code != 0:
        raise tw.WineTestError("text_extent failed (%d): %s" % (code, output))
    values = dict(tw.parse_lines(output))
    for n, row in enumerate(ROWS):
        text_width, text_height = (int(v) for v in values["size.%d" % n].split("x"))
        measured[row.name] = (size_of(controls[row.name]), (text_width, text_height), values["face.%d" % n],
                               row.text if row.text is not None else controls[row.name]["text"])


def shortened(text, limit=40):
    return repr(text) if len(text) <= limit else repr(text[:limit]) + "..."


def text_fits(row):
    (width, height), (text_width, text_height), face, text = measure_all()[row.name]
    need_width, need_height = text_width + row.room[0], text_height + row.room[1]
    if need_width > width or need_height > height:
        raise AssertionError(
            "%s: %s in %s %d%s (drawn in %s) needs %dx%d px (text %dx%d + margins and glyph %dx%d); the control is %dx%d"
            % (row.name, shortened(text), row.font[0], -row.font[1], " bold" if row.font[2] else "", face, need_width, need_height,
               text_width, text_height, row.room[0], row.room[1], width, height))


def font_resolves_to(font, expected_face):
    """The font mapper picks Wine's own face for a font Wine ships, not a fallback."""
    code, output = tw.run_to_end(tw.program("text_extent.exe"), *font, "line", 0, "x")
    values = dict(tw.parse_lines(output))
    tw.check_equal((code, values.get("face.0")), (0, expected_face), "face chosen for %s %d%s"
                   % (font[0], -font[1], " bold" if font[2] else ""))


tw.run_cases(
    tw.case("window_font_is_ms_sans_serif", font_resolves_to, WINDOW, "MS Sans Serif"),
    tw.case("bold_window_font_is_ms_sans_serif", font_resolves_to, WINDOW_BOLD, "MS Sans Serif"),
    tw.case("close_cross_font_is_marlett", font_resolves_to, CROSS, "Marlett"),
    *[tw.case(row.name.replace(" ", "_"), text_fits, row) for row in ROWS])
