"""The windows in the user's language: for each language of texts/languages, chosen by LC_ALL for the
Wine session (tarvik_wine.language), the main window's and the About window's captions are that
language's texts, read back from outside; a Run and an Undo reached by that language's access keys
end with its status texts. English is today's wording to the character, held here as it was written
before the texts had files; a locale the program has no texts for (Swahili) gets English. Every
other language's Read-only is the word Windows itself uses there.

One wineserver per language (the prefix stays), one program start per window."""

import os

import tarvik_wine as tw
from tarvik_wine.language import LOCALES, languages, text_of, use_language, use_locale
from main_window import (HIDDEN, ID_JUST, ID_READ_ONLY_D, ID_RUN, ID_STATUS, ID_UNDO, MAIN, click, control, dos_bits,
                         launch, rect, set_dos_bits, wait_status)

ID = {**tw.main_window_ids(), **tw.about_window_ids()}
VERSION = "1.9"

# (window, control id, key of its text): a button, "just this one", a check box, a group title, the
# path label; the About window's title, a label and its button.
CONTROLS = [
    ("main", ID_RUN, "main.run.caption"),
    ("main", ID_JUST, "main.just.caption"),
    ("main", ID_READ_ONLY_D, "main.read_only"),
    ("main", ID["kIdGroupBox1"], "main.directory_box"),
    ("main", ID["kIdGroupBox2"], "main.file_box"),
    ("main", ID["kIdLabel1"], "main.path.label"),
    ("about", ID["kIdAboutTitlebar"], "about.caption"),
    ("about", ID["kIdAboutLabel3"], "about.version"),
    ("about", ID["kIdAboutLabel6"], "about.memory_label"),
    ("about", ID["kIdAboutBtnClose"], "about.ok"),
]
# Today's English captions of those controls, as users have always seen them.
ENGLISH = ["&Run", "just this one", "Read-only", "Directory Attributes", "File Attributes", "File or Folder:",
           "About", "Version 1.9", "Memory available to Windows:", "OK"]
ENGLISH_DONE, ENGLISH_UNDONE = "  Attributes operation is done.", "  Undo: 1 put back."
# Read-only as Explorer's Properties and attrib's help name it in each language.
WINDOWS_READ_ONLY = {
    "en": "Read-only", "de": "Schreibgeschützt", "fr": "Lecture seule", "es": "Solo lectura", "it": "Sola lettura",
    "pt-BR": "Somente leitura", "pl": "Tylko do odczytu", "ru": "Только чтение", "zh-CN": "只读", "ja": "読み取り専用",
}
UNKNOWN_LOCALE = "sw_KE.UTF-8"
# The designed widths at 96 DPI of the controls that may grow for a translation.
DESIGNED_WIDTHS = {ID["kIdLabel1"]: 79, **{ID[n]: 81 for n in ("kIdFaArchiveD", "kIdFaReadOnlyD", "kIdFaHiddenD",
                                                                 "kIdFaSysFileD", "kIdFaArchiveF", "kIdFaReadOnlyF",
                                                                 "kIdFaHiddenF", "kIdFaSysFileF")}}


def expected_captions(tag):
    if tag == "en":
        return ENGLISH
    return [text_of(tag, key, version=VERSION) for _, _, key in CONTROLS]


def captions_are(tag, locale=None):
    """The windows under ``locale`` (the language's own by default) show ``tag``'s texts: the main
    window's controls, then those of the About window, opened by a click."""
    locale = locale or LOCALES[tag]
    use_locale(locale)
    expected = expected_captions(tag)
    launch()
    on_main = [c for w, c, _ in CONTROLS if w == "main"]
    shown = [values["text"] for values in tw.probe_many([["control", MAIN, c] for c in on_main])]
    tw.check_equal(shown, expected[:len(on_main)], "the main window's captions under LC_ALL=%s" % locale)
    if tag != "en":
        tw.check_equal(shown[2].replace("&", ""), WINDOWS_READ_ONLY[tag], "Read-only in Windows' own word")
    else:
        # A control grows for a translation that needs it, never for English.
        widths = [right - left for left, _, right, _ in (rect(control(c)) for c in DESIGNED_WIDTHS)]
        tw.check_equal(widths, list(DESIGNED_WIDTHS.values()), "the widths of the path label and the boxes")
    about = expected[len(on_main)]
    click(ID["kIdBtnAbout"])
    tw.probe("window", about, 10000)
    shown += [values["text"] for values in
              tw.probe_many([["control", about, c] for w, c, _ in CONTROLS if w == "about"])]
    tw.check_equal(shown, expected, "both windows' captions under LC_ALL=%s" % locale)


def access_letter(caption):
    marked = caption.replace("&&", "").find("&")
    if marked < 0:
        raise AssertionError("%r marks no access key" % caption)
    return caption.replace("&&", "")[marked + 1].lower()


def run_and_undo_end_in(tag):
    """Alt and the Run caption's letter runs over a hidden folder, Alt and the Undo caption's letter
    undoes it: each ends with the language's status text."""
    use_language(tag)
    top = os.path.join(tw.work_dir("language"), "top")
    os.mkdir(top)
    set_dos_bits(top, HIDDEN)
    launch('"%s"' % tw.wine_path(top))
    done = ENGLISH_DONE if tag == "en" else text_of(tag, "status.done")
    tw.xdo("key", "alt+" + access_letter(control(ID_RUN)["text"]))
    wait_status(done)
    tw.check_equal(dos_bits(top) & HIDDEN, 0, "Hidden after the Run")
    undo = control(ID_UNDO)
    tw.check_equal((undo["visible"], undo["text"]), ("1", "&Undo" if tag == "en" else text_of(tag, "main.undo.caption")),
                   "the Undo button after the Run")
    undone = ENGLISH_UNDONE if tag == "en" else text_of(tag, "undo.status.long", count=1, rest="")
    tw.xdo("key", "alt+" + access_letter(undo["text"]))
    wait_status(undone)
    tw.check_equal(dos_bits(top) & HIDDEN, HIDDEN, "Hidden after the Undo")
    tw.check_equal(control(ID_STATUS)["text"], undone, "the status line at the end")


tw.run_cases(
    *[one for tag in languages() for one in (
        tw.case("captions_in_%s" % tag, captions_are, tag),
        tw.case("run_and_undo_end_in_%s" % tag, run_and_undo_end_in, tag))],
    tw.case("an_unknown_language_gets_english", captions_are, "en", UNKNOWN_LOCALE),
)
