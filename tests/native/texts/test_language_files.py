#!/usr/bin/env python3
"""Checks the language files and the checks of the generator that compiles them.

Every file in texts/languages must have every key of en.txt, every plural form its language's rule uses,
the English text's placeholders and no key en.txt lacks; and the generator must refuse each kind of
fault, shown by one small fixture each, naming the file, the line and the key.

Usage: test_language_files.py PATH/TO/compile_texts.py PATH/TO/texts/languages
"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None
LANGUAGES = None
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
MASTER = os.path.join(FIXTURES, "en.txt")


def run(*args):
    return subprocess.run([sys.executable, GENERATOR, *args], capture_output=True, text=True)


class RealFiles(unittest.TestCase):
    def test_every_language_has_every_key_and_the_english_placeholders(self):
        files = sorted(glob.glob(os.path.join(LANGUAGES, "*.txt")))
        self.assertIn(os.path.join(LANGUAGES, "en.txt"), files)
        result = run("--check", "--complete", *files)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_the_tables_compile_from_the_real_files(self):
        files = sorted(glob.glob(os.path.join(LANGUAGES, "*.txt")))
        with tempfile.TemporaryDirectory() as out:
            result = run("--out", out, *files)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(out, "texts", "text_ids.h"), encoding="utf-8") as ids:
                self.assertIn("kStatusDone", ids.read())


class Faults(unittest.TestCase):
    # (fixture, --complete, the message's text: file:line: and what it names)
    CASES = [
        ("unknown_key", False, ":3: key farewell is not in en.txt"),
        ("placeholder", False, ":1: key greeting: placeholders {person}, English has {name}"),
        ("duplicate", False, ":3: key greeting twice (first on line 1)"),
        ("malformed", False, ':2: not "key = text"'),
        ("plural_form", False, ":4: key counted.few: de counts with one, other only"),
        ("bad_escape", False, ":1: unknown escape \\t"),
        ("empty_text", False, ":1: key greeting has no text"),
        ("missing_key", True, ":-: de lacks key status.indented"),
    ]

    def test_each_fault_fails_with_file_line_and_key(self):
        for fixture, complete, message in self.CASES:
            with self.subTest(fixture=fixture):
                language = os.path.join(FIXTURES, fixture, "de.txt")
                result = run("--check", *(["--complete"] if complete else []), MASTER, language)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(language + message, result.stderr)
                with tempfile.TemporaryDirectory() as out:
                    built = run("--out", out, *(["--complete"] if complete else []), MASTER, language)
                    self.assertEqual(built.returncode, 1)
                    self.assertFalse(os.path.exists(os.path.join(out, "text_tables.cpp")))

    def test_a_missing_key_only_fails_the_complete_check(self):
        # The build lets a missing text fall back to English; the complete check, this test's, does not.
        language = os.path.join(FIXTURES, "missing_key", "de.txt")
        self.assertEqual(run("--check", MASTER, language).returncode, 0)

    def test_a_slavic_language_needs_one_few_and_many(self):
        language = os.path.join(FIXTURES, "complete", "pl.txt")
        self.assertEqual(run("--check", "--complete", MASTER, language).returncode, 0)
        with tempfile.TemporaryDirectory() as folder:
            shortened = os.path.join(folder, "pl.txt")
            with open(language, encoding="utf-8") as full, open(shortened, "w", encoding="utf-8") as short:
                short.write("".join(line for line in full if not line.startswith("counted.few")))
            result = run("--check", "--complete", MASTER, shortened)
            self.assertEqual(result.returncode, 1)
            self.assertIn("pl lacks key counted.few", result.stderr)

    def test_blanks_after_the_separator_are_part_of_the_text(self):
        sys.path.insert(0, os.path.dirname(GENERATOR))
        import compile_texts

        entries = compile_texts.read_language(MASTER, compile_texts.Faults())
        self.assertIn(("status.indented", "  Two blanks first", 3), entries)

if __name__ == "__main__":
    GENERATOR, LANGUAGES = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
