#!/usr/bin/env python3
"""Draws TarvikAttributes' button glyphs, logo, icon and cursor, and synthesises its click sound.

Usage: generate_resources.py OUTDIR

Everything is computed here from simple geometry, so the pictures can be changed by editing this file and the
build always reproduces the same bytes.

The program draws the glyphs, the logo and the hand at every display scale other than 100 % itself, from the same
shapes ported to C++ (look/pictures/drawn_glyphs.cpp, look/pictures/drawn_logo.cpp, look/pictures/drawn_cursor.cpp: tables of steps that
look/pictures/recipe.cpp plays onto look/pictures/canvas.h).
A change to a picture here is made there too: the native test drawn_pictures_test compares every drawing at 96 DPI
with the file this script writes, pixel for pixel.
"""

import math
import os
import struct
import sys
import zlib

# Each pixel is sampled SS x SS times; the share of samples a shape covers gives soft edges. Large
# pictures need fewer samples for the same smoothness, and would take long to draw with as many.
SS = 4
LARGE_SS = 2

# The program draws glyphs and the logo transparently, keyed on the colour of their bottom-left pixel.
KEY = (255, 0, 255)

# Soft edges are blended against a tone between the two beige backgrounds the pictures sit on (215,215,200 and
# 239,233,224), because the key colour must stay either fully in or fully out.
MATTE = (227, 224, 212)

# Below this coverage a pixel becomes key colour rather than a faint halo.
KEY_THRESHOLD = 0.3


# ---------------------------------------------------------------------------------------------------------------
# Shapes. Coordinates are in pixels with y growing downwards; (0, 0) is the top-left corner of the top-left pixel.


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return dx * dx + dy * dy <= self.r * self.r


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)

    def contains(self, x, y):
        dx, dy = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        return dx * dx + dy * dy <= 1.0


class Rect:
    """Axis-aligned rectangle, optionally with rounded corners of the given radius."""

    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.x0, self.y0, self.x1, self.y1, self.radius = x0, y0, x1, y1, radius

    def bbox(self):
        return (self.x0, self.y0, self.x1, self.y1)

    def contains(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        r = self.radius
        if r <= 0:
            return True
        nx = min(max(x, self.x0 + r), self.x1 - r)
        ny = min(max(y, self.y0 + r), self.y1 - r)
        return (x - nx) ** 2 + (y - ny) ** 2 <= r * r

    def inset(self, d):
        return Rect(self.x0 + d, self.y0 + d, self.x1 - d, self.y1 - d, max(0.0, self.radius - d))


class Polygon:
    def __init__(self, points):
        self.points = list(points)

    def bbox(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class Capsule:
    """A thick line segment with round ends."""

    def __init__(self, p, q, r):
        self.p, self.q, self.r = p, q, r

    def bbox(self):
        (px, py), (qx, qy), r = self.p, self.q, self.r
        return (min(px, qx) - r, min(py, qy) - r, max(px, qx) + r, max(py, qy) + r)

    def contains(self, x, y):
        (px, py), (qx, qy) = self.p, self.q
        dx, dy = qx - px, qy - py
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - px) * dx + (y - py) * dy) / length2))
        ex, ey = px + t * dx - x, py + t * dy - y
        return ex * ex + ey * ey <= self.r * self.r


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes

    def bbox(self):
        boxes = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                max(b[3] for b in boxes))

    def contains(self, x, y):
        return any(s.contains(x, y) for s in self.shapes)


class Minus:
    def __init__(self, shape, cut):
        self.shape, self.cut = shape, cut

    def bbox(self):
        return self.shape.bbox()

    def contains(self, x, y):
        return self.shape.contains(x, y) and not self.cut.contains(x, y)


def polyline(points, r):
    return Union(*[Capsule(points[i], points[i + 1], r) for i in range(len(points) - 1)])


def rounded_polygon(points, r):
    """The polygon grown outwards by r, which rounds its corners."""
    closed = list(points) + [points[0]]
    return Union(Polygon(points), polyline(closed, r))


def shrink_convex(points, d):
    """Moves every edge of a convex polygon (any winding) inwards by d."""
    n = len(points)
    area2 = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1.0 if area2 > 0 else -1.0
    lines = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length * sign, (bx - ax) / length * sign  # inward normal
        lines.append(((ax + nx * d, ay + ny * d), (bx - ax, by - ay)))
    result = []
    for i in range(n):
        (p, r), (q, s) = lines[i - 1], lines[i]
        cross = r[0] * s[1] - r[1] * s[0]
        t = ((q[0] - p[0]) * s[1] - (q[1] - p[1]) * s[0]) / cross
        result.append((p[0] + t * r[0], p[1] + t * r[1]))
    return result


# ---------------------------------------------------------------------------------------------------------------
# Paint.


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical_gradient(top_colour, bottom_colour, y0, y1):
    def paint(_x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return mix(top_colour, bottom_colour, t)

    return paint


class Canvas:
    """A picture of width x height pixels, each sampled ss x ss times at the samples' centres."""

    def __init__(self, width, height, ss=SS):
        self.width, self.height, self.ss = width, height, ss
        # Samples per pixel on each axis.
        self.unit = ss
        self.sub_width, self.sub_height = self.width * ss, self.height * ss
        self.samples = [None] * (self.sub_width * self.sub_height)

    def fill(self, shape, paint, opacity=1.0):
        """Paints the shape; with opacity below 1 it only tints what is already drawn (highlights, shadows)."""
        x0, y0, x1, y1 = shape.bbox()
        unit = self.unit
        i0, i1 = max(0, math.floor(x0 * unit)), min(self.sub_width, math.ceil(x1 * unit))
        j0, j1 = max(0, math.floor(y0 * unit)), min(self.sub_height, math.ceil(y1 * unit))
        for j in range(j0, j1):
            y = (j + 0.5) / unit
            row = j * self.sub_width
            for i in range(i0, i1):
                x = (i + 0.5) / unit
                if not shape.contains(x, y):
                    continue
                colour = paint(x, y) if callable(paint) else paint
                if opacity < 1.0:
                    old = self.samples[row + i]
                    if old is None:
                        continue
                    colour = mix(old, colour, opacity)
                self.samples[row + i] = colour

    def pixel_art(self, x, y, rows, colours, cell=1):
        """Draws the cells of a small bitmap, each cell pixels square, with its top-left corner at (x, y).
        colours maps a cell's character to its colour; characters it lacks are left undrawn."""
        for dy, line in enumerate(rows):
            for dx, char in enumerate(line):
                if char in colours:
                    self.fill(Rect(x + dx * cell, y + dy * cell, x + (dx + 1) * cell, y + (dy + 1) * cell),
                              colours[char])

    def pixels(self):
        """Top-down rows of (r, g, b, coverage) with colour components as floats and coverage in 0..1."""
        rows = []
        ss = self.ss
        full = ss * ss
        for py in range(self.height):
            row = []
            for px in range(self.width):
                r = g = b = 0.0
                n = 0
                for j in range(py * ss, py * ss + ss):
                    base = j * self.sub_width + px * ss
                    for c in self.samples[base:base + ss]:
                        if c is not None:
                            r += c[0]
                            g += c[1]
                            b += c[2]
                            n += 1
                row.append((0.0, 0.0, 0.0, 0.0) if n == 0 else (r / n, g / n, b / n, n / full))
            rows.append(row)
        return rows


def clamp_byte(v):
    return max(0, min(255, int(round(v))))


def keyed(pixels):
    """Opaque top-down RGB rows: soft edges blended onto MATTE, uncovered pixels set to KEY."""
    out = []
    for row in pixels:
        line = []
        for r, g, b, a in row:
            if a < KEY_THRESHOLD:
                line.append(KEY)
            else:
                line.append(tuple(clamp_byte(v) for v in mix(MATTE, (r, g, b), a)))
        out.append(line)
    return out


def with_alpha(pixels):
    """Top-down RGBA rows in bytes, for the icon."""
    return [[(clamp_byte(r), clamp_byte(g), clamp_byte(b), clamp_byte(a * 255)) for r, g, b, a in row]
            for row in pixels]


# ---------------------------------------------------------------------------------------------------------------
# Pictures.

WHITE = (255, 255, 255)


def draw_about():
    c = Canvas(32, 32)
    c.fill(Circle(16, 16, 14.6), (22, 58, 138))
    c.fill(Circle(16, 16, 13.2), vertical_gradient((120, 180, 245), (28, 92, 196), 3, 29))
    c.fill(Ellipse(16, 10.5, 9, 6), WHITE, opacity=0.22)
    c.fill(Circle(16, 8.6, 2.5), WHITE)
    # A serifed "i": a slab on the top left of the stem and a foot across its base.
    c.fill(Rect(13.9, 13, 18.1, 24.5, 0.6), WHITE)
    c.fill(Rect(11.9, 13, 16, 14.8, 0.5), WHITE)
    c.fill(Rect(11.6, 22.7, 20.4, 24.5, 0.5), WHITE)
    return c


def draw_run():
    c = Canvas(32, 32)
    triangle = [(8, 5), (8, 27), (26.5, 16)]
    c.fill(rounded_polygon(triangle, 1.9), (20, 100, 32))
    inner = shrink_convex(triangle, 1.1)
    c.fill(rounded_polygon(inner, 1.1), vertical_gradient((140, 225, 100), (36, 150, 44), 5, 27))
    c.fill(Polygon([(9.5, 8), (9.5, 16), (23.5, 16)]), WHITE, opacity=0.25)
    return c


def draw_run2():
    c = Canvas(32, 32)
    c.fill(Circle(16, 16, 14.6), (20, 100, 32))
    c.fill(Circle(16, 16, 13.2), vertical_gradient((140, 225, 100), (30, 140, 40), 3, 29))
    c.fill(Ellipse(16, 10.5, 9, 6), WHITE, opacity=0.2)
    c.fill(rounded_polygon([(12.5, 9.5), (12.5, 22.5), (23.5, 16)], 1.0), WHITE)
    return c


def draw_close():
    c = Canvas(32, 32)
    a = ((9, 9), (23, 23))
    b = ((23, 9), (9, 23))
    c.fill(Union(Capsule(*a, 4.7), Capsule(*b, 4.7)), (130, 18, 18))
    c.fill(Union(Capsule(*a, 3.2), Capsule(*b, 3.2)), vertical_gradient((250, 110, 95), (190, 30, 28), 5, 27))
    return c


def draw_browse():
    """A folder of whole-pixel edges and a whole-pixel outline (the program keeps them on whole pixels at every
    scale)."""
    c = Canvas(16, 16)
    brown = (140, 100, 20)
    yellow = (226, 172, 48)
    tab = (1, 2, 7, 5)
    back = (1, 3, 15, 14)
    front = (1, 6, 15, 14)
    line = 1
    c.fill(Rect(*tab, 0.8), brown)
    c.fill(Rect(*back, 0.8), brown)
    c.fill(Rect(tab[0] + line, tab[1] + line, tab[2] - line, tab[3]), yellow)
    c.fill(Rect(back[0] + line, back[1] + line, back[2] - line, back[3] - line), yellow)
    c.fill(Rect(*front, 0.8), brown)
    c.fill(Rect(front[0] + line, front[1] + line, front[2] - line, front[3] - line),
           vertical_gradient((255, 232, 130), (244, 192, 64), front[1] + line, front[3] - line))
    return c


def draw_just():
    c = Canvas(16, 16)
    tick = [(3, 8.5), (6.5, 12), (13, 4.5)]
    c.fill(polyline(tick, 2.3), (20, 100, 32))
    c.fill(polyline(tick, 1.2), (70, 190, 60))
    return c


LETTERS_5X7 = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
}

LETTERS_3X5 = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."],
}

TILE_COLOURS = {"A": (40, 90, 200), "R": (200, 50, 40), "H": (100, 100, 120), "S": (30, 140, 60)}

# Each size is laid out on whole pixels so that its edges stay crisp: the folder's tab, back and front as
# (left, top, right, bottom), its outline width and corner radius, then the row of attribute tiles as
# (left, top, width, height, gap) and the letter font (none at 16 pixels, where letters cannot be read).
LOGO_LAYOUTS = {
    16: dict(tab=(1, 2, 7, 5), back=(1, 3, 15, 14), front=(1, 6, 15, 14), outline=1.0, radius=0.8,
             tiles=(2, 8, 3, 4, 0), font=None),
    20: dict(tab=(1, 2.5, 9, 6), back=(1, 4, 19, 18), front=(1, 7.5, 19, 18), outline=1.0, radius=1.0,
             tiles=(2, 10, 4, 6, 0), font=None),
    24: dict(tab=(1.5, 3, 10.5, 7), back=(1.5, 5, 22.5, 21), front=(1, 8, 23, 22), outline=1.0, radius=1.2,
             tiles=(2.5, 11, 4, 7, 1), font=None),
    32: dict(tab=(2, 4, 14, 10), back=(2, 7, 30, 28), front=(1, 11, 31, 29), outline=1.0, radius=1.5,
             tiles=(3, 15, 5, 7, 2), font=LETTERS_3X5),
    48: dict(tab=(2.5, 6, 20.5, 14), back=(2.5, 10, 44.5, 42), front=(1.5, 17, 45.5, 43), outline=1.5, radius=2.0,
             tiles=(4, 24, 9, 11, 1), font=LETTERS_5X7),
    64: dict(tab=(3.5, 8, 27.5, 19), back=(3.5, 13, 59.5, 56), front=(2, 22.5, 61, 57.5), outline=2.0, radius=2.5,
             tiles=(5, 32, 13, 15, 1.5), font=LETTERS_5X7, tile_radius=1.5),
    256: dict(tab=(13, 32, 109, 75), back=(13, 53, 237, 224), front=(8, 90, 243, 229), outline=8.0, radius=10.0,
              tiles=(21, 128, 50, 60, 5), font=LETTERS_5X7, letter_scale=6, tile_radius=5.0),
}

# The icon holds every size Windows asks for (lists, title bars, Explorer's views). The largest goes
# in PNG form, as Windows expects of a 256-pixel picture; the 64-pixel one too, which Windows reads
# since Vista and which as PNG takes about a twentieth of its 16,936 bytes as a DIB.
ICON_SIZES = (16, 20, 24, 32, 48, 64, 256)
PNG_ICON_SIZES = (64, 256)


def draw_logo(size):
    """A yellow folder carrying the four attribute letters, drawn for the sizes of LOGO_LAYOUTS."""
    layout = LOGO_LAYOUTS[size]
    outline, radius = layout["outline"], layout["radius"]
    c = Canvas(size, size, SS if size <= 64 else LARGE_SS)
    brown = (130, 92, 18)
    tab = Rect(*layout["tab"], radius)
    back = Rect(*layout["back"], radius)
    c.fill(Union(tab, back), brown)
    c.fill(Union(tab.inset(outline), back.inset(outline)), (222, 165, 45))
    front = Rect(*layout["front"], radius)
    c.fill(front, brown)
    c.fill(front.inset(outline), vertical_gradient((255, 230, 128), (240, 184, 58), front.y0, front.y1))
    tile_x, tile_y, tile_w, tile_h, gap = layout["tiles"]
    font, cell = layout["font"], layout.get("letter_scale", 1)
    for n, letter in enumerate("ARHS"):
        x = tile_x + n * (tile_w + gap)
        corner = layout.get("tile_radius", 1.0) if font else 0.0
        c.fill(Rect(x, tile_y, x + tile_w, tile_y + tile_h, corner), TILE_COLOURS[letter])
        if not font:
            continue
        glyph = font[letter]
        c.pixel_art(x + (tile_w - len(glyph[0]) * cell) // 2, tile_y + (tile_h - len(glyph) * cell) // 2, glyph,
                    {"#": WHITE}, cell)
    return c


# A pointing hand of 32x32 pixels; its index fingertip (the hot spot) is the top pixel of column 13, row 8.
CURSOR_HOTSPOT = (13, 8)
CURSOR_ROWS = {
    8: "............BBB",
    9: "...........BWWWB",
    10: "...........BWWWB",
    11: "...........BWWWB",
    12: "...........BWWWB",
    13: "...........BWWWBBBB",
    14: "...........BWWWBWWWBBBB",
    15: "...........BWWWBWWWBWWWBBBB",
    16: "...........BWWWBWWWBWWWBWWWB",
    17: "...........BWWWBWWWBWWWBWWWB",
    18: ".......BBBBBWWWBWWWBWWWBWWWB",
    19: "......BWWWWWWWWBWWWBWWWBWWWB",
    20: "......BWWWWWWWWWWWWWWWWWWWWB",
    21: ".......BWWWWWWWWWWWWWWWWWWWB",
    22: "........BWWWWWWWWWWWWWWWWWWB",
    23: ".........BWWWWWWWWWWWWWWWWWB",
    24: "..........BWWWWWWWWWWWWWWWWB",
    25: "...........BWWWWWWWWWWWWWWB",
    26: "............BWWWWWWWWWWWWWB",
    27: "............BWWWWWWWWWWWWWB",
    28: "............BBBBBBBBBBBBBBB",
}


def draw_cursor():
    """The hand, crisp: each of its cells one pixel."""
    c = Canvas(32, 32)
    c.pixel_art(0, 0, [CURSOR_ROWS.get(y, "") for y in range(32)], {"B": (0, 0, 0), "W": (255, 255, 255)})
    return c


# ---------------------------------------------------------------------------------------------------------------
# File formats.


def bitmap(rows):
    """A bottom-up BMP of top-down RGB rows. One of at most 256 colours is written with 8 bits a pixel and a
    palette of exactly its colours, in about a third of the bytes: Windows hands the program the same colours
    either way (GetPixel and TransparentBlt read them through the palette). Others take 24 bits a pixel."""
    height, width = len(rows), len(rows[0])
    colours = sorted({pixel for row in rows for pixel in row})
    if len(colours) <= 256:
        palette, bits = colours, 8
        encoded = {colour: bytes((n,)) for n, colour in enumerate(colours)}
    else:
        palette, bits = [], 24
        encoded = {colour: bytes(reversed(colour)) for colour in colours}
    stride = (width * bits // 8 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        for pixel in row:
            data += encoded[pixel]
        data += bytes(stride - width * bits // 8)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, len(palette), 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + table + data


def icon_image(rows):
    """The DIB stored in an icon or cursor: 32-bit BGRA colour plus an AND mask set where alpha is zero."""
    height, width = len(rows), len(rows[0])
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask_stride = (width + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_r, _g, _b, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return info + colour + mask


def png_image(rows):
    """An 8-bit RGBA PNG of top-down RGBA rows, every row unfiltered."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon_file(images, kind=1, hotspots=None, png_sizes=PNG_ICON_SIZES):
    """ICO (kind 1) or CUR (kind 2) holding the given RGBA pictures; cursors keep their hot spot in the entry.
    A picture of one of png_sizes is stored as PNG, the others as DIBs."""
    blobs = [png_image(rows) if len(rows) in png_sizes else icon_image(rows) for rows in images]
    out = struct.pack("<HHH", 0, kind, len(blobs))
    offset = 6 + 16 * len(blobs)
    for n, (rows, blob) in enumerate(zip(images, blobs)):
        height, width = len(rows), len(rows[0])
        if kind == 2:
            field1, field2 = hotspots[n]
        else:
            field1, field2 = 1, 32  # colour planes, bits per pixel
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, field1, field2, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


SAMPLE_RATE = 22050
CLICK_SAMPLES = 2431  # 4,862 bytes of 16-bit mono sound


def click_samples():
    """A soft click: a 2 kHz tone and a burst of noise, both rising within half a millisecond and dying fast."""
    seed = 0x2468ACE
    samples = []
    for n in range(CLICK_SAMPLES):
        # A fixed linear congruential generator keeps the noise, and so the file, identical on every build.
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise = seed / 0x3FFFFFFF - 1.0
        t = n / SAMPLE_RATE
        attack = min(1.0, t / 0.0005)
        tone = math.sin(2 * math.pi * 2000 * t) * math.exp(-t / 0.012)
        burst = noise * math.exp(-t / 0.003)
        fade = min(1.0, (CLICK_SAMPLES - 1 - n) / 200.0)  # end exactly on silence
        value = 0.45 * attack * fade * (0.7 * tone + 0.3 * burst)
        samples.append(int(round(value * 32767)))
    return samples


def wav_file(samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


# ---------------------------------------------------------------------------------------------------------------


# The keyed pictures: file name without extension -> its drawing.
PICTURES = {
    "glyph_about": draw_about,
    "glyph_run": draw_run,
    "glyph_close": draw_close,
    "glyph_run2": draw_run2,
    "glyph_browse": draw_browse,
    "glyph_just": draw_just,
    # The program draws its 48-pixel layout at the other scales too, not the icon's 64-pixel one, so that it
    # looks the same at every scale.
    "logo": lambda: draw_logo(48),
}


def outputs():
    """File name -> bytes for everything the resource script embeds."""
    files = {}
    for name, draw in PICTURES.items():
        files[name + ".bmp"] = bitmap(keyed(draw().pixels()))
    files["TarvikAttributes.ico"] = icon_file([with_alpha(draw_logo(size).pixels()) for size in ICON_SIZES])
    # The hand at 32 pixels, the system's cursor size at 100 %. As a DIB: a PNG image in a cursor is less widely
    # read than in an icon.
    files["cursor_1.cur"] = icon_file([with_alpha(draw_cursor().pixels())], kind=2, hotspots=[CURSOR_HOTSPOT],
                                      png_sizes=())
    files["click.wav"] = wav_file(click_samples())
    return files


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: generate_resources.py OUTDIR\n")
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, data in outputs().items():
        path = os.path.join(out_dir, name)
        # Write beside the target and rename, so an interrupted build never leaves half a file behind.
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
