#!/usr/bin/env python3
"""Checks the files generate_resources.py writes, the way Windows will read them.

Usage: test_generate_resources.py PATH/TO/generate_resources.py
"""

import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

GENERATOR = None  # set from the command line

KEY = (255, 0, 255)

# The keyed pictures: name, size, and the SHA-256 (first 16 digits) of its top-down RGB pixels, which the program
# has shown at 100 % all along; a deliberate change of a picture changes its digest here too. At the other scales
# the program draws them itself (tests/native/look/drawn_pictures_test.cpp checks those drawings).
PICTURES = [
    ("glyph_about", 32, "9077c6ea03594aca"),
    ("glyph_run", 32, "a547c0ece8e1430f"),
    ("glyph_close", 32, "bca34deae5fa95b3"),
    ("glyph_run2", 32, "aa0fa1139522f95a"),
    ("glyph_browse", 16, "91530e44989b2c6a"),
    ("glyph_just", 16, "4908d686f16ea726"),
    ("logo", 48, "6aa99cffe125019d"),
]

# (file name, pixel size) of every keyed bitmap.
BITMAPS = [(name + ".bmp", size) for name, size, _digest in PICTURES]

# The hand's one size in the cursor file, with its hot spot: the top pixel of the index fingertip.
CURSOR_SIZE, CURSOR_HOT_SPOT = 32, (13, 8)


def read_bitmap(data):
    """(bits per pixel, palette, top-down rows of (r, g, b)) of a bottom-up BI_RGB BMP of 8 or 24 bits; checks its
    headers on the way."""
    magic, file_size, _r1, _r2, offset = struct.unpack_from("<2sIHHI", data, 0)
    assert (magic, file_size) == (b"BM", len(data)), (magic, file_size)
    header_size, width, height, planes, bits, compression = parse_dib_header(data[14:])
    # A positive height is what makes the rows bottom-up.
    assert (header_size, planes, compression) == (40, 1, 0) and width > 0 and height > 0
    palette = []
    if bits == 8:
        used = struct.unpack_from("<I", data, 46)[0]
        assert 0 < used <= 256 and offset == 54 + 4 * used, (used, offset)
        palette = [(r, g, b) for b, g, r, _zero in struct.iter_unpack("<4B", data[54:offset])]
    else:
        assert bits == 24 and offset == 54, (bits, offset)
    stride = (width * bits // 8 + 3) & ~3
    assert len(data) == offset + stride * height, len(data)
    rows = []
    for y in range(height):
        line = data[offset + (height - 1 - y) * stride:offset + (height - y) * stride]
        if bits == 8:
            rows.append([palette[i] for i in line[:width]])
        else:
            rows.append([(line[x + 2], line[x + 1], line[x]) for x in range(0, width * 3, 3)])
    return bits, palette, rows


def pixels_digest(rows):
    return hashlib.sha256(bytes(v for row in rows for pixel in row for v in pixel)).hexdigest()[:16]


def run_generator(out_dir):
    return subprocess.run([sys.executable, GENERATOR, out_dir], capture_output=True, text=True)


def read_all(folder):
    result = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            result[name] = f.read()
    return result


def parse_dib_header(blob):
    """(header size, width, height, planes, bits per pixel, compression) of a BITMAPINFOHEADER."""
    return struct.unpack_from("<IiiHHI", blob, 0)


def icon_pixels(blob, size):
    """Top-down rows of (b, g, r, a, and_bit) from a 32-bit icon/cursor DIB of size x size."""
    colour_start = 40
    mask_start = colour_start + size * size * 4
    mask_stride = (size + 31) // 32 * 4
    rows = []
    for y in range(size):
        src_row = size - 1 - y  # bottom-up
        row = []
        for x in range(size):
            b, g, r, a = blob[colour_start + (src_row * size + x) * 4:colour_start + (src_row * size + x) * 4 + 4]
            bit = (blob[mask_start + src_row * mask_stride + x // 8] >> (7 - x % 8)) & 1
            row.append((b, g, r, a, bit))
        rows.append(row)
    return rows


def png_rows(blob):
    """The unfiltered scanlines of an 8-bit RGBA PNG with filter 0 on every row, as this generator writes
    it; fails on anything else."""
    assert blob[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, header, compressed = 8, None, b""
    while pos < len(blob):
        length, kind = struct.unpack_from(">I4s", blob, pos)
        body = blob[pos + 8:pos + 8 + length]
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == struct.unpack_from(">I", blob, pos + 8 + length)[0], kind
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _c, _f, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), header
    raw = zlib.decompress(compressed)
    stride = 1 + width * 4
    assert len(raw) == stride * height
    rows = [raw[y * stride:(y + 1) * stride] for y in range(height)]
    assert all(row[0] == 0 for row in rows), "a filtered row"
    return [row[1:] for row in rows]


def rows_alpha(rows):
    return [row[x] for row in rows for x in range(3, len(row), 4)]


def icon_directory(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    entries = [struct.unpack_from("<BBBBHHII", data, 6 + 16 * n) for n in range(count)]
    return reserved, kind, entries


class GeneratedResources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # A folder that does not exist yet, as in a fresh build tree.
        cls.out = os.path.join(cls.tmp.name, "generated")
        done = run_generator(cls.out)
        if done.returncode != 0:
            raise RuntimeError("generator failed: " + done.stderr)
        cls.files = read_all(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_writes_exactly_the_files_the_resource_script_names(self):
        expected = {name for name, _size in BITMAPS} | {"TarvikAttributes.ico", "cursor_1.cur", "click.wav"}
        self.assertEqual(set(self.files), expected)
        with open(os.path.join(os.path.dirname(GENERATOR), "TarvikAttributes.rc"), encoding="utf-8") as f:
            script = f.read()
        named = re.findall(r'^(\w+) (\w+) "([^"]+)"$', script, re.MULTILINE)
        generated = {file for _name, _kind, file in named if not file.endswith(".manifest")}
        self.assertEqual(generated, expected)
        # Each bitmap's resource is named as its file, in capitals.
        bitmaps = {name: file for name, kind, file in named if kind == "BITMAP"}
        self.assertEqual(bitmaps, {file[:-4].upper(): file for file, _size in BITMAPS})

    def test_click_is_16_bit_mono_pcm_with_4862_bytes_of_sound(self):
        data = self.files["click.wav"]
        self.assertEqual(len(data), 44 + 4862)
        riff, riff_size, wave, fmt, fmt_size = struct.unpack_from("<4sI4s4sI", data, 0)
        self.assertEqual((riff, riff_size, wave, fmt, fmt_size), (b"RIFF", len(data) - 8, b"WAVE", b"fmt ", 16))
        tag, channels, rate, byte_rate, align, bits = struct.unpack_from("<HHIIHH", data, 20)
        self.assertEqual((tag, channels, rate, byte_rate, align, bits), (1, 1, 22050, 44100, 2, 16))
        chunk, chunk_size = struct.unpack_from("<4sI", data, 36)
        self.assertEqual((chunk, chunk_size), (b"data", 4862))

    def test_click_is_soft_short_and_starts_and_ends_without_a_pop(self):
        samples = struct.unpack_from("<2431h", self.files["click.wav"], 44)
        peak = max(abs(s) for s in samples)
        self.assertGreater(peak, 0.1 * 32767, "inaudible")
        self.assertLess(peak, 0.8 * 32767, "too loud or clipped")
        self.assertLess(abs(samples[0]), 0.05 * 32767)
        self.assertEqual(samples[-1], 0)

        def energy(part):
            return sum(s * s for s in part)

        # Nearly all of it in the first quarter: a click, not a beep.
        self.assertGreater(energy(samples[:608]), 0.95 * energy(samples))

    def test_bitmaps_are_bottom_up_keyed_on_their_bottom_left_pixel_and_8_bit_where_they_can_be(self):
        for file, size in BITMAPS:
            with self.subTest(file):
                bits, palette, rows = read_bitmap(self.files[file])
                self.assertEqual((len(rows), len(rows[0])), (size, size))
                self.assertEqual(rows[-1][0], KEY)
                pixels = [p for row in rows for p in row]
                # 8 bits with a palette of exactly the picture's colours, each once, wherever that is possible:
                # every bitmap costs the program's file its bytes.
                colours = set(pixels)
                if len(colours) <= 256:
                    self.assertEqual((bits, len(palette), set(palette)), (8, len(colours), colours))
                else:
                    self.assertEqual(bits, 24)
                drawn = [p for p in pixels if p != KEY]
                self.assertGreater(len(drawn), 0.15 * len(pixels), "picture is (nearly) all background")
                # Soft edges must be blended onto the light background, never onto the key: pinkish fringes
                # would show around every button.
                fringe = [p for p in drawn if p[0] > 180 and p[1] < 120 and p[2] > 180]
                self.assertEqual(fringe, [])

    def test_pictures_at_100_percent_are_the_ones_the_program_has_always_shown(self):
        for name, _size, digest in PICTURES:
            with self.subTest(name):
                self.assertEqual(pixels_digest(read_bitmap(self.files[name + ".bmp"])[2]), digest)

    def test_folder_outline_is_whole_pixels(self):
        # Across a row through the folder's front, a pixel is key colour, the outline's brown or the yellow inside:
        # an edge between pixels would leave blends of brown and yellow or of brown and key. (The logo's 1.5-pixel
        # outline is soft by design. The program's drawings at other scales keep both on whole pixels, which
        # tests/native/look/drawn_outline_test.cpp checks.)
        rows = read_bitmap(self.files["glyph_browse.bmp"])[2]
        row = rows[10]
        blends = [(x, pixel) for x, pixel in enumerate(row) if pixel not in (KEY, (140, 100, 20)) and pixel[0] < 235]
        self.assertEqual(blends, [])
        self.assertIn((140, 100, 20), row)

    def test_icon_holds_every_size_windows_asks_for_the_two_largest_as_png(self):
        data = self.files["TarvikAttributes.ico"]
        reserved, kind, entries = icon_directory(data)
        self.assertEqual((reserved, kind), (0, 1))
        # A directory entry writes 256 as 0.
        self.assertEqual(sorted((e[0] or 256, e[1] or 256) for e in entries),
                         [(n, n) for n in (16, 20, 24, 32, 48, 64, 256)])
        end_of_directory = 6 + 16 * len(entries)
        for width, height, colours, _res, planes, bits, length, offset in entries:
            width, height = width or 256, height or 256
            with self.subTest(size=width):
                self.assertEqual((colours, planes, bits), (0, 1, 32))
                self.assertGreaterEqual(offset, end_of_directory)
                self.assertLessEqual(offset + length, len(data))
                blob = data[offset:offset + length]
                if width in (64, 256):
                    rows = png_rows(blob)
                    self.assertEqual((len(rows), len(rows[0])), (width, width * 4))
                    alphas = rows_alpha(rows)
                    opaque = sum(1 for a in alphas if a == 255)
                    self.assertGreater(opaque, 0.4 * len(alphas))
                    self.assertLess(opaque, len(alphas))
                    continue
                self.assertEqual(parse_dib_header(blob), (40, width, 2 * height, 1, 32, 0))
                self.assertEqual(length, 40 + width * height * 4 + (width + 31) // 32 * 4 * height)
                pixels = [p for row in icon_pixels(blob, width) for p in row]
                for b, g, r, a, bit in pixels:
                    self.assertEqual(bit, 1 if a == 0 else 0)
                opaque = sum(1 for p in pixels if p[3] == 255)
                self.assertGreater(opaque, 0.4 * len(pixels))
                self.assertLess(opaque, len(pixels))
        spans = sorted((e[7], e[7] + e[6]) for e in entries)
        for (_s1, e1), (s2, _e2) in zip(spans, spans[1:]):
            self.assertLessEqual(e1, s2, "pictures overlap")

    def cursor_images(self):
        """Size -> (hot spot, top-down rows of (b, g, r, a, and_bit)) of every image of the cursor file, after
        checking its directory and headers."""
        data = self.files["cursor_1.cur"]
        reserved, kind, entries = icon_directory(data)
        self.assertEqual((reserved, kind), (0, 2))
        images = {}
        for width, height, colours, res, hot_x, hot_y, length, offset in entries:
            self.assertEqual((height, colours, res), (width, 0, 0))
            blob = data[offset:offset + length]
            self.assertEqual(parse_dib_header(blob), (40, width, 2 * width, 1, 32, 0))
            self.assertEqual(length, 40 + width * width * 4 + (width + 31) // 32 * 4 * width)
            images[width] = ((hot_x, hot_y), icon_pixels(blob, width))
        return images

    def test_cursor_holds_the_hand_with_its_hot_spot_on_the_fingertip(self):
        images = self.cursor_images()
        # One size: at other scales the program draws the hand itself.
        self.assertEqual(sorted(images), [CURSOR_SIZE])
        found, rows = images[CURSOR_SIZE]
        self.assertEqual(found, CURSOR_HOT_SPOT)
        x, y = CURSOR_HOT_SPOT
        # Inside the hand's black outline, and nothing of the hand above the tip's row.
        self.assertEqual(rows[y][x][:4], (0, 0, 0, 255))
        self.assertTrue(all(p[3] == 0 for row in rows[:y] for p in row))
        for p in (p for row in rows for p in row):
            # The AND mask leaves out exactly the fully transparent pixels.
            self.assertEqual(p[4], 1 if p[3] == 0 else 0)
            if p[3] == 0:
                self.assertEqual(p[:3], (0, 0, 0))

    def test_cursor_is_crisp(self):
        rows = self.cursor_images()[CURSOR_SIZE][1]
        for row in rows:
            for b, g, r, a, bit in row:
                self.assertIn((b, g, r, a, bit), [(0, 0, 0, 255, 0), (255, 255, 255, 255, 0), (0, 0, 0, 0, 1)])
        self.assertEqual(hashlib.sha256(bytes(v for row in rows for p in row for v in p)).hexdigest()[:16],
                         "c61ac9c9aee351b5")

    def test_output_is_identical_on_every_run(self):
        with tempfile.TemporaryDirectory() as other:
            done = run_generator(other)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(read_all(other), self.files)

    def test_refuses_to_run_without_an_output_folder(self):
        done = subprocess.run([sys.executable, GENERATOR], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("usage", done.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    GENERATOR = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
