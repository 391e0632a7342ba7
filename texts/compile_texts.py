#!/usr/bin/env python3
"""Compiles the language files of texts/languages into the program's text tables, and checks them.

    compile_texts.py --out FOLDER LANGUAGE_FILE...   writes FOLDER/texts/text_ids.h and
                                                      FOLDER/text_tables.cpp
    compile_texts.py --check [--complete] LANGUAGE_FILE...   checks only

The file named en.txt is the master: its keys are the keys the code has (TextId, in file order). Every
file is checked: each line is "key = text", a comment or blank; no key twice; no key en.txt lacks, no
plural form the language does not use; the same placeholders as the English text. With --complete, a
language must also have every key and every plural form its rule uses (the native test asks that; the
build lets a missing text fall back to English). Each fault is printed as FILE:LINE: message; the exit
code is 1 when there was one.
"""

import argparse
import os
import re
import struct
import sys
import zlib

PLURAL_FORMS = ("one", "few", "many", "other")
# Each language's plural rule (texts/plural_rule.cpp) and the forms it chooses among.
PLURAL_RULES = {
    "en": "kOneOther",
    "de": "kOneOther",
    "es": "kOneOther",
    "it": "kOneOther",
    "fr": "kZeroOneOther",
    "pt-BR": "kZeroOneOther",
    "pl": "kPolish",
    "ru": "kRussian",
    "zh-CN": "kOther",
    "ja": "kOther",
}
RULE_FORMS = {
    "kOneOther": ("one", "other"),
    "kZeroOneOther": ("one", "other"),
    "kPolish": ("one", "few", "many"),
    "kRussian": ("one", "few", "many"),
    "kOther": ("other",),
}
MASTER = "en"
KEY = re.compile(r"^[a-z][a-z0-9_]*(\.[a-z0-9_]+)*$")
PLACEHOLDER = re.compile(r"\{([a-z_]+)\}")


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, path, line, message):
        self.lines.append("%s:%s: %s" % (path, line, message))


def unescape(text, path, number, faults):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            following = text[i + 1 : i + 2]
            if following == "n":
                out.append("\n")
            elif following == "\\":
                out.append("\\")
            else:
                faults.add(path, number, "unknown escape \\%s (only \\n and \\\\)" % following)
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def read_language(path, faults):
    """The (key, text, line) entries of one file, in order; faults for malformed lines and duplicates."""
    entries = []
    seen = {}
    with open(path, encoding="utf-8", newline="") as source:
        content = source.read()
    if content.startswith("\ufeff"):
        content = content[1:]
    for number, raw in enumerate(content.split("\n"), 1):
        line = raw[:-1] if raw.endswith("\r") else raw
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if " = " not in line:
            faults.add(path, number, "not \"key = text\": %r" % line)
            continue
        key, text = line.split(" = ", 1)
        if not KEY.match(key):
            faults.add(path, number, "malformed key %r" % key)
            continue
        if key in seen:
            faults.add(path, number, "key %s twice (first on line %d)" % (key, seen[key]))
            continue
        seen[key] = number
        entries.append((key, unescape(text, path, number, faults), number))
    return entries


def split_plural(key):
    base, _, form = key.rpartition(".")
    return (base, form) if base and form in PLURAL_FORMS else (key, None)


def tag_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def enum_name(key):
    return "k" + "".join(part[:1].upper() + part[1:] for part in re.split(r"[._]", key))


def placeholders(text):
    return set(PLACEHOLDER.findall(text))


class Master:
    """The ids en.txt defines: each plain key one slot, each plural group four (one, few, many, other)."""

    def __init__(self, path, faults):
        self.ids = []  # (base key, plural?, first slot)
        self.texts = {}  # base key -> text, or {form: text}
        self.placeholders = {}
        slot = 0
        for key, text, number in read_language(path, faults):
            base, form = split_plural(key)
            if form is None:
                if base in self.texts:
                    faults.add(path, number, "key %s is also a plural group" % key)
                    continue
                self.ids.append((base, False, slot))
                slot += 1
                self.texts[base] = text
            else:
                if base not in self.texts:
                    self.ids.append((base, True, slot))
                    slot += len(PLURAL_FORMS)
                    self.texts[base] = {}
                elif not isinstance(self.texts[base], dict):
                    faults.add(path, number, "key %s is also a plain text" % key)
                    continue
                if form not in RULE_FORMS[PLURAL_RULES[MASTER]]:
                    faults.add(path, number, "English has no plural form %s" % form)
                self.texts[base][form] = text
            if not text:
                faults.add(path, number, "key %s has no English text" % key)
            found = placeholders(text)
            if base in self.placeholders and self.placeholders[base] != found:
                faults.add(path, number, "the forms of %s differ in their placeholders" % base)
            self.placeholders.setdefault(base, found)
        for base, plural, _ in self.ids:
            if plural:
                lacking = set(RULE_FORMS[PLURAL_RULES[MASTER]]) - set(self.texts[base])
                if lacking:
                    faults.add(path, "-", "%s lacks the form %s" % (base, ", ".join(sorted(lacking))))
        self.slot_count = slot
        self.slot_of = {base: first for base, _, first in self.ids}
        self.plural = {base: plural for base, plural, _ in self.ids}


def check_language(path, master, faults, complete):
    """The language's texts by slot; faults for keys, forms and placeholders that do not match English."""
    tag = tag_of(path)
    rule = PLURAL_RULES.get(tag)
    if rule is None:
        faults.add(path, "-", "no plural rule for %s: add it to PLURAL_RULES here and in texts/plural_rule.cpp" % tag)
        rule = PLURAL_RULES[MASTER]
    forms = RULE_FORMS[rule]
    slots = {}
    for key, text, number in read_language(path, faults):
        base, form = split_plural(key)
        if base not in master.plural:
            faults.add(path, number, "key %s is not in en.txt" % key)
            continue
        if master.plural[base] != (form is not None):
            faults.add(path, number, "key %s: en.txt has %s" % (key, "a counted text" if master.plural[base] else "a plain text"))
            continue
        if form is not None and form not in forms:
            faults.add(path, number, "key %s: %s counts with %s only" % (key, tag, ", ".join(forms)))
            continue
        if not text:
            faults.add(path, number, "key %s has no text (leave the line out to show the English one)" % key)
            continue
        if placeholders(text) != master.placeholders[base]:
            faults.add(
                path,
                number,
                "key %s: placeholders {%s}, English has {%s}"
                % (key, ", ".join(sorted(placeholders(text))), ", ".join(sorted(master.placeholders[base]))),
            )
            continue
        slot = master.slot_of[base] + (PLURAL_FORMS.index(form) if form else 0)
        slots[slot] = text
    if complete:
        for base, plural, first in master.ids:
            wanted = [(base + "." + form, first + PLURAL_FORMS.index(form)) for form in forms] if plural else [(base, first)]
            for key, slot in wanted:
                if slot not in slots:
                    faults.add(path, "-", "%s lacks key %s" % (tag, key))
    return tag, rule, slots


def c_string(data):
    """`data` (bytes) as a C string literal: printable ASCII as it is, the rest as octal escapes."""
    out = ['"']
    for byte in data:
        c = chr(byte)
        if c in '"\\':
            out.append("\\" + c)
        elif 32 <= byte < 127 and c != "?":
            out.append(c)
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8", newline="") as old:
            if old.read() == text:
                return
    with open(path, "w", encoding="utf-8", newline="\n") as new:
        new.write(text)


def ids_header(master):
    lines = [
        "#pragma once",
        "// Written by texts/compile_texts.py from texts/languages/en.txt: one id a key, in its order.",
        "",
        "#include <cstdint>",
        "",
        "namespace tarvik {",
        "",
        "// A counted text's id names its group; its four forms (one, few, many, other) follow it.",
        "enum class TextId : uint16_t {",
    ]
    for base, plural, slot in master.ids:
        lines.append("    %s = %d,%s" % (enum_name(base), slot, "  // counted" if plural else ""))
    lines += [
        "};",
        "",
        "inline constexpr uint16_t kTextSlotCount = %d;" % master.slot_count,
        "",
        "}  // namespace tarvik",
        "",
    ]
    return "\n".join(lines)


def language_texts(master, slots):
    """One language as the program inflates it: its texts in slot order, each ended by a NUL; an empty
    one where it has no text."""
    return b"".join(slots.get(slot, "").encode("utf-8") + b"\0" for slot in range(master.slot_count))


def deflated(data, dictionary=None):
    """`data` deflated raw (zlib, wbits -15), with `dictionary` as its preset dictionary when given."""
    if dictionary:
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9, zlib.Z_DEFAULT_STRATEGY, dictionary)
    else:
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush()


def tables_source(master, languages):
    lines = [
        "// Written by texts/compile_texts.py from texts/languages: each language's texts in slot order,",
        "// each ended by a NUL (empty where the language has none), deflated; every language but English",
        "// with the English texts as its preset dictionary.",
        "",
        '#include "texts/text_tables.h"',
        "",
        "namespace tarvik::texts {",
        "",
        "namespace {",
    ]
    sizes = []
    english = language_texts(master, languages[0][2])
    for index, (tag, rule, slots) in enumerate(languages):
        packed = deflated(english) if index == 0 else deflated(language_texts(master, slots), english)
        sizes.append(len(packed))
        lines.append("// %s" % tag)
        lines.append("const char kPacked%d[] =" % index)
        for start in range(0, len(packed), 48):
            lines.append("    " + c_string(packed[start : start + 48]))
        lines[-1] += ";"
    lines += ["}  // namespace", "", "const LanguageTable kLanguages[] = {"]
    for index, (tag, rule, _) in enumerate(languages):
        lines.append('    {"%s", PluralRule::%s, kPacked%d, %d},' % (tag, rule, index, sizes[index]))
    lines += [
        "};",
        "const size_t kLanguageCount = %d;" % len(languages),
        "",
        "}  // namespace tarvik::texts",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--out")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--complete", action="store_true")
    args = parser.parse_args()
    masters = [f for f in args.files if tag_of(f) == MASTER]
    if len(masters) != 1:
        print("compile_texts.py: name exactly one %s.txt among the files" % MASTER, file=sys.stderr)
        return 1
    faults = Faults()
    master = Master(masters[0], faults)
    others = sorted((f for f in args.files if f != masters[0]), key=tag_of)
    languages = [(MASTER, PLURAL_RULES[MASTER], check_language(masters[0], master, Faults(), False)[2])]
    for path in others:
        languages.append(check_language(path, master, faults, args.complete))
    for line in faults.lines:
        print(line, file=sys.stderr)
    if faults.lines:
        return 1
    if args.out and not args.check:
        os.makedirs(os.path.join(args.out, "texts"), exist_ok=True)
        write_if_changed(os.path.join(args.out, "texts", "text_ids.h"), ids_header(master))
        write_if_changed(os.path.join(args.out, "text_tables.cpp"), tables_source(master, languages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
