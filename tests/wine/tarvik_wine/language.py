"""The language the programs of a case see, and the texts each language file gives.

Wine 8 takes the user's UI language (GetUserDefaultUILanguage, GetUserPreferredUILanguages) from the
locale of its processes' environment, LC_ALL (LANG alone is not enough), and a wineserver keeps the
language of the session it began with: so a change of language ends the wineserver, and the probe
with it, and starts a new persistent one with LC_ALL set for it and every Wine process started from
here after it; the probe starts the programs under test, which inherit it. The prefix stays. When a
test file's cases have run, run_cases goes back to the locale the run began with (back_to_default),
so that the other tests of the CTest run see the language they always saw."""

import os
import subprocess

from .environment import env, wine_environment
from .errors import WineTestError
from .ids import SOURCE_ROOT
from .probe import probe, stop_probe

LANGUAGES_DIR = os.path.join(SOURCE_ROOT, "texts", "languages")
# The locale each language is chosen by, as a user of Wine would set it.
LOCALES = {
    "en": "en_US.UTF-8", "de": "de_DE.UTF-8", "fr": "fr_FR.UTF-8", "es": "es_ES.UTF-8", "it": "it_IT.UTF-8",
    "pt-BR": "pt_BR.UTF-8", "pl": "pl_PL.UTF-8", "ru": "ru_RU.UTF-8", "zh-CN": "zh_CN.UTF-8", "ja": "ja_JP.UTF-8",
}
# The locale the run began with (None: LC_ALL unset); saved at the first switch.
_default = []
_current = [None]


def languages():
    """The tags of the language files in texts/languages, English first."""
    tags = sorted(os.path.splitext(n)[0] for n in os.listdir(LANGUAGES_DIR) if n.endswith(".txt"))
    return ["en"] + [t for t in tags if t != "en"]


def _restart_wineserver(locale):
    stop_probe()
    state = env()
    if locale is None:
        os.environ.pop("LC_ALL", None)
    else:
        os.environ["LC_ALL"] = locale
    quiet = wine_environment(state, display=False)
    log_path = os.path.join(state["env_dir"], "language.log")
    with open(log_path, "ab") as out:
        # -k answers 1 when no server runs; -w waits until it has ended; -p makes the new one persistent.
        for command, allowed in ((["-k"], (0, 1)), (["-w"], (0, 1)), (["-p"], (0,))):
            code = subprocess.run([state["wineserver"], *command], env=quiet, stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=out, timeout=60).returncode
            if code not in allowed:
                raise WineTestError("wineserver %s answered %d, see %s" % (command[0], code, log_path))
    _current[0] = locale


def use_locale(locale):
    """The programs started from now on run with LC_ALL=``locale`` (a new wineserver where it differs
    from the one running); ``locale`` None is the run's own environment."""
    if not _default:
        _default.append(os.environ.get("LC_ALL"))
        _current[0] = _default[0]
    if locale == _current[0]:
        return
    _restart_wineserver(locale)
    # The first Wine process of the new session starts the desktop process and loads the fonts.
    probe("list")


def use_language(tag):
    use_locale(LOCALES[tag])


def back_to_default():
    """The wineserver of the run's own locale again, where a case changed it."""
    if _default and _current[0] != _default[0]:
        _restart_wineserver(_default[0])


def _unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append("\n" if text[i + 1] == "n" else text[i + 1])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


_files = {}


def language_texts(tag):
    """The texts of texts/languages/<tag>.txt by key, each falling back to English where the file
    has none, as the program's lookup does."""
    if tag not in _files:
        texts = {}
        with open(os.path.join(LANGUAGES_DIR, tag + ".txt"), encoding="utf-8-sig") as f:
            for line in f.read().split("\n"):
                line = line.rstrip("\r")
                if line.strip() and not line.lstrip().startswith("#") and " = " in line:
                    key, text = line.split(" = ", 1)
                    texts[key] = _unescape(text)
        _files[tag] = texts if tag == "en" else {**language_texts("en"), **texts}
    return _files[tag]


# The plural forms each language's files write (texts/plural_rule.cpp), for the counts the tests use.
def plural_form(tag, count):
    if tag in ("zh-CN", "ja"):
        return "other"
    if tag in ("pl", "ru"):
        ones, tens = count % 10, count % 100
        if tag == "ru" and ones == 1 and tens != 11:
            return "one"
        if tag == "pl" and count == 1:
            return "one"
        if 2 <= ones <= 4 and not 12 <= tens <= 14:
            return "few"
        return "many"
    if tag in ("fr", "pt-BR"):
        return "one" if count in (0, 1) else "other"
    return "one" if count == 1 else "other"


def text_of(tag, key, counted=None, **values):
    """One text of language ``tag``, its placeholders filled in; for a counted text its form for the
    count ``counted``, which fills {count}."""
    texts = language_texts(tag)
    if counted is not None:
        key = "%s.%s" % (key, plural_form(tag, counted))
        values["count"] = counted
    text = texts[key]
    for name, value in values.items():
        text = text.replace("{%s}" % name, str(value))
    return text
