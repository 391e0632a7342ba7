"""Every text that the two windows show fits its control, in the font the control asks for, as Wine
resolves it in this prefix, at 96, 120, 144, 168, 192, 240 and 288 DPI. A face that falls back to a
wider one ("MS Sans Serif" to DejaVu Sans) clips captions to "File or Folde" and "ust this one"; this
test names the control and both widths. First, at each scale, the faces resolve to themselves: "MS Sans
Serif" at 96 DPI and, above it, where the bitmap face has no size for the scaled height, "Microsoft Sans
Serif" (Carlito standing in, see tarvik_wine.setup), asked for by the height of the bitmap face's
13-pixel line scaled (and lower where that line is higher than the smallest control of it there); and
"Marlett", whose "r" is the About window's close cross (in a fallback face it is a plain letter r, which
fits all the same).

One row per control that shows text. The room a control leaves its text is its size less its own
margins and glyph, as the control draws them (look/controls/flat_*.cpp); each of those is a 96-DPI length that
the control scales on its own, so a room is a list of terms, scaled one by one. Font heights are in
pixels, scaled the same way; text_extent measures in the prefix at the scale the program ran at.

Every language of texts/languages too, at 96 and 240 DPI: the program started with that language's
LC_ALL (tarvik_wine.language), its status texts taken from the language's file, and text_extent run
in the same locale, which chooses the language and so the face as the program does (a CJK locale
draws some texts wider). English is measured at every scale."""

import os
import sys

import tarvik_wine as tw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "main"))
from main_window import ID_ARCHIVE_D, MAIN, launch_with_a_box_as_it_is, launch_with_undo_offered  # noqa: E402
from tarvik_wine.language import languages, text_of, use_language  # noqa: E402

ABOUT = "About"
ID = {**tw.main_window_ids(), **tw.about_window_ids()}
ID_BTN_ABOUT = ID["kIdBtnAbout"]

SCALES = (96, 120, 144, 168, 192, 240, 288)
# The other languages at 100 % and 250 %.
LANGUAGE_SCALES = (96, 240)
# The face each language's windows ask for where it is not "MS Sans Serif" (look/lettering/window_face.cpp); a
# stand-in answers to the name asked for.
LANGUAGE_FACES = {"pl": "Microsoft Sans Serif", "ru": "Microsoft Sans Serif", "zh-CN": "SimSun",
                  "ja": "MS UI Gothic"}


class Font:
    """A font as the controls request it: face, height at 96 DPI, bold, character set. ``face`` None
    is the window font's face."""

    def __init__(self, face, height, bold, charset):
        self.face, self.height, self.bold, self.charset = face, height, bold, charset

    def at(self, dpi):
        """The request at ``dpi``: (face, height, bold, charset). The window font is the program's
        own, made by text_extent through the program's code ("@window") at the scale it runs at."""
        if not self.face:
            return "@window", self.height, self.bold, self.charset
        return self.face, tw.mul_div(self.height, dpi), self.bold, self.charset

    def named(self, dpi, tag="en"):
        """The face the font is expected to resolve to at ``dpi`` in language ``tag``."""
        if self.face:
            return self.face
        if tag in LANGUAGE_FACES:
            return LANGUAGE_FACES[tag]
        return "MS Sans Serif" if dpi == tw.BASE_DPI else "Microsoft Sans Serif"


WINDOW = Font(None, -11, 0, 1)
WINDOW_BOLD = Font(None, -11, 1, 1)
CROSS = Font("Marlett", -13, 1, 2)
NAME = Font("Times New Roman", -21, 1, 1)
TITLE = Font("Verdana", -35, 1, 1)

# The terms of a room, in pixels at 96 DPI.
EDGES = (1, 1)  # a one-pixel edge on each side
BOX = (13, 5)  # a check box's box and the gap before its caption
GROUP_CAPTION = (8, 2)  # a group box caption's left inset and the frame gap after it
GLYPH_GAP = 4  # between a button's glyph and its caption
BIG_GLYPH, SMALL_GLYPH = 32, 16
# The About title bar's close button takes 18 pixels on the right; the centred caption must stay
# clear of it, so as much again is lost on the left.
ABOUT_CLOSE = (18, 18)


def room_at(terms, dpi):
    return sum(tw.mul_div(term, dpi) for term in terms)


class Row:
    """A control showing text. ``text`` None reads the control's own text; a button whose window
    text is its name for screen readers gives the text it paints. ``room`` is what the control's
    margins and glyph take, (terms of the width, terms of the height); ``wrap`` breaks the text at the
    control's width.
    ``whole_line``: a status text shown when the Undo button has gone, on the line at its full width,
    which reaches to the Undo button's right edge and the outline beyond it."""

    def __init__(self, name, window, control_id, font, fmt="line", room=((), ()), text=None, whole_line=False):
        self.name, self.window, self.control_id = name, window, control_id
        self.font, self.fmt, self.room, self.text = font, fmt, room, text
        self.whole_line = whole_line


def rows_of(tag):
    """The rows, the status texts in language ``tag``."""
    def status(key, **values):
        return text_of(tag, key, **values)

    return [
        Row("main FlatTitlebar1", MAIN, ID["kIdTitlebar"], WINDOW_BOLD),
        Row("main Label1", MAIN, ID["kIdLabel1"], WINDOW_BOLD),
        Row("main BtnRun", MAIN, ID["kIdBtnRun"], WINDOW, "prefix", (EDGES, EDGES + (BIG_GLYPH, GLYPH_GAP))),
        Row("main BtnJust", MAIN, ID["kIdBtnJust"], WINDOW, "prefix", (EDGES + (GLYPH_GAP, SMALL_GLYPH), EDGES)),
        Row("main GroupBox1", MAIN, ID["kIdGroupBox1"], WINDOW, "prefix", (GROUP_CAPTION, ())),
        Row("main GroupBox2", MAIN, ID["kIdGroupBox2"], WINDOW, "prefix", (GROUP_CAPTION, ())),
        Row("main faArchiveD", MAIN, ID["kIdFaArchiveD"], WINDOW, "prefix", (BOX, ())),
        Row("main faReadOnlyD", MAIN, ID["kIdFaReadOnlyD"], WINDOW, "prefix", (BOX, ())),
        Row("main faHiddenD", MAIN, ID["kIdFaHiddenD"], WINDOW, "prefix", (BOX, ())),
        Row("main faSysFileD", MAIN, ID["kIdFaSysFileD"], WINDOW, "prefix", (BOX, ())),
        Row("main faArchiveF", MAIN, ID["kIdFaArchiveF"], WINDOW, "prefix", (BOX, ())),
        Row("main faReadOnlyF", MAIN, ID["kIdFaReadOnlyF"], WINDOW, "prefix", (BOX, ())),
        Row("main faHiddenF", MAIN, ID["kIdFaHiddenF"], WINDOW, "prefix", (BOX, ())),
        Row("main faSysFileF", MAIN, ID["kIdFaSysFileF"], WINDOW, "prefix", (BOX, ())),
        # 14 pixels high at 96 DPI, it leaves 12 inside its frame to the font's 13-pixel cell: the frame's
        # top line may cover the cell's first rows, the font's internal leading, which a caption without
        # accents leaves blank (on the screen "&Undo" inks rows 2 to 12 of the cell, underline included).
        # Only the bottom edge counts.
        Row("main BtnUndo", MAIN, ID["kIdBtnUndo"], WINDOW, "prefix", (EDGES, EDGES[1:])),
        # The status line's end texts, the longest count a run could meet included: cut off, the count
        # or the word that says what it counts would be lost. A command that changed something leaves
        # the Undo button beside them, so they are measured against the line narrowed for it; so are an
        # undo's texts when it leaves its journal on offer (stopped, or not read). An undo run to its end
        # takes the button with it and has the whole line.
        Row("main StatusBar1 done", MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, ()),
            text=status("status.done")),
        Row("main StatusBar1 not changed", MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, ()),
            text=status("status.not_changed", counted=1234567)),
        # A command stopped by its undo journal keeps the Undo button for what it changed before.
        Row("main StatusBar1 journal not written", MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, ()),
            text=status("status.journal_stopped")),
        # The undo's end texts (engine/attribute_engine_undo.cpp), with counts an undo could meet.
        *[Row("main StatusBar1 undo " + name, MAIN, ID["kIdStatusBar1"], WINDOW, room=(EDGES, ()), text=text,
              whole_line=whole_line)
          for name, text, whole_line in [
              ("put back", status("undo.status.long", count=12345, rest=""), True),
              ("changed since", status("undo.status.long", count=12345,
                                       rest=status("undo.status.changed_since", count=123)), True),
              ("failed", status("undo.status.long", count=12345, rest=status("undo.status.failed", count=123)),
               True),
              ("changed since and failed", status("undo.status.short", count=12345, rest=status(
                  "undo.status.changed_since", count=123) + status("undo.status.failed", count=12)), True),
              ("stopped", status("undo.status.stopped", counted=12345), False),
              ("not opened", status("undo.status.open_failed"), False),
              ("newer", status("undo.status.newer"), False),
              ("nothing", status("status.nothing_to_undo"), True),
          ]],
        Row("About FlatTitlebar1", ABOUT, ID["kIdAboutTitlebar"], WINDOW_BOLD, room=(ABOUT_CLOSE, ())),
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


ROW_NAMES = [row.name for row in rows_of("en")]
_measured = {}
_failures = {}


def size_of(values):
    left, top, right, bottom = (int(v) for v in values["rect"].split(","))
    return right - left, bottom - top


def measure_all(tag, dpi):
    """Reads every row's control from both windows of the program started in language ``tag`` at
    ``dpi``, then measures all texts in one go; cached, so that the rows after the first at a scale
    only compare."""
    if (tag, dpi) in _failures:
        raise _failures[tag, dpi]
    if (tag, dpi) not in _measured:
        try:
            _measured[tag, dpi] = _measure(tag, dpi)
        except (AssertionError, tw.WineTestError) as e:
            _failures[tag, dpi] = e
            raise
    return _measured[tag, dpi]


def _measure(tag, dpi):
    use_language(tag)
    tw.set_display_scale(dpi)
    rows = rows_of(tag)
    about = text_of(tag, "about.caption")
    run_letter = text_of(tag, "main.run.caption").replace("&&", "").split("&")[1][0].lower()
    # The status line narrowed for the Undo button, as after every Run that changed something; a box
    # "as it is", whose caption must fit beside its mark as beside a tick.
    # The folder Archive box: the Run still takes the folder's Hidden, and so offers Undo.
    launch_with_a_box_as_it_is(lambda: launch_with_undo_offered("alt+" + run_letter, text_of(tag, "status.done")),
                               "faArchiveD_AsItIs", ID_ARCHIVE_D)
    controls = {}
    main_rows = [r for r in rows if r.window == MAIN]
    for row, values in zip(main_rows, tw.probe_many([["control", MAIN, r.control_id] for r in main_rows])):
        controls[row.name] = values
    left, top, right, bottom = (int(v) for v in tw.probe("control", MAIN, ID_BTN_ABOUT)["rect"].split(","))
    tw.xdo("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "1")
    tw.probe("window", about, 10000)
    about_rows = [r for r in rows if r.window == ABOUT]
    for row, values in zip(about_rows, tw.probe_many([["control", about, r.control_id] for r in about_rows])):
        controls[row.name] = values

    # The line at its full width: as far as the main window's right edge.
    line_left = int(controls["main StatusBar1 done"]["rect"].split(",")[0])
    window_right = int(tw.probe("window", MAIN)["rect"].split(",")[2])
    for row in rows:
        if row.whole_line:
            _, top, _, bottom = controls[row.name]["rect"].split(",")
            controls[row.name] = dict(controls[row.name], rect="%d,%s,%d,%s" % (line_left, top, window_right, bottom))

    words = []
    for row in rows:
        width, _ = size_of(controls[row.name])
        text = row.text if row.text is not None else controls[row.name]["text"]
        words += [*row.font.at(dpi), row.fmt, width - room_at(row.room[0], dpi), text]
    code, output = tw.run_to_end(tw.program("text_extent.exe"), *words)
    if code != 0:
        raise tw.WineTestError("text_extent failed (%d): %s" % (code, output))
    values = dict(tw.parse_lines(output))
    measured = {}
    for n, row in enumerate(rows):
        text_width, text_height = (int(v) for v in values["size.%d" % n].split("x"))
        measured[row.name] = (size_of(controls[row.name]), (text_width, text_height), values["face.%d" % n],
                              row.text if row.text is not None else controls[row.name]["text"])
    return measured


def shortened(text, limit=40):
    return repr(text) if len(text) <= limit else repr(text[:limit]) + "..."


def font_text(font, dpi, tag="en"):
    _, height, bold, _ = font.at(dpi)
    if not font.face:
        return "the window font%s (%s)" % (" bold" if bold else "", font.named(dpi, tag))
    return "%s %d%s" % (font.face, -height, " bold" if bold else "")


def text_fits(tag, number, dpi):
    row = rows_of(tag)[number]
    (width, height), (text_width, text_height), face, text = measure_all(tag, dpi)[row.name]
    room_width, room_height = (room_at(terms, dpi) for terms in row.room)
    need_width, need_height = text_width + room_width, text_height + room_height
    if need_width > width or need_height > height:
        raise AssertionError(
            "%s at %d DPI in %s: %s in %s (drawn in %s) needs %dx%d px (text %dx%d + margins and glyph %dx%d); "
            "the control is %dx%d" % (row.name, dpi, tag, shortened(text), font_text(row.font, dpi, tag), face, need_width,
                                      need_height, text_width, text_height, room_width, room_height, width, height))


def font_resolves_to_itself(tag, font, dpi):
    """The font mapper answers the face asked for: Wine's own for a font Wine ships, the stand-in's
    for one it lacks (which answers to the name asked for), never a fallback."""
    use_language(tag)
    tw.set_display_scale(dpi)
    request = font.at(dpi)
    code, output = tw.run_to_end(tw.program("text_extent.exe"), *request, "line", 0, "x")
    values = dict(tw.parse_lines(output))
    tw.check_equal((code, values.get("face.0")), (0, font.named(dpi, tag)),
                   "face chosen for %s in %s" % (font_text(font, dpi, tag), tag))


def case_name(tag, words, dpi):
    return "%s%s_%ddpi" % ("" if tag == "en" else tag + "_", words.replace(" ", "_"), dpi)


tw.run_cases(*[one for tag in languages() for dpi in (SCALES if tag == "en" else LANGUAGE_SCALES) for one in [
    *[tw.case(case_name(tag, "%s_is_%s" % (name, font.named(dpi, tag).lower()), dpi), font_resolves_to_itself, tag,
              font, dpi)
      for name, font in (("window_font", WINDOW), ("bold_window_font", WINDOW_BOLD), ("close_cross_font", CROSS))],
    *[tw.case(case_name(tag, name, dpi), text_fits, tag, number, dpi) for number, name in enumerate(ROW_NAMES)]]])
