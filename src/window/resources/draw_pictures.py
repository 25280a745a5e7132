#!/usr/bin/env python3
"""Draws the program's pictures with the standard library alone and writes them beside this file:
about.bmp (the About picture, 441 x 350, 8 bits per pixel, run-length encoded), the two
32 x 32 icons of 16 colours, icon_small.png and icon_large.png, that the window shows, and in
icons/ the desktop's icon at 16, 32, 48, 64, 128 and 256 pixels (avilowin_SIZE.png, smoothed,
with an alpha channel) and as avilowin.svg. Run it again after changing it; the results are
committed."""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, width, height, fill=0):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.pixels[y]
            for x in range(max(left, 0), min(right, self.width)):
                row[x] = colour

    def polygon(self, points, colour):
        # Even-odd fill sampled at pixel centres.
        ys = [p[1] for p in points]
        for y in range(max(int(min(ys)), 0), min(int(max(ys)) + 1, self.height)):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                x1, y1 = points[i]
                x2, y2 = points[(i + 1) % len(points)]
                if (y1 <= cy < y2) or (y2 <= cy < y1):
                    xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(int(a + 0.5), 0), min(int(b + 0.5), self.width)):
                    self.pixels[y][x] = colour

    def line(self, x1, y1, x2, y2, colour, width=1):
        if width > 1:
            self.thick_line(x1, y1, x2, y2, colour, width)
            return
        x1, y1, x2, y2 = int(round(x1)), int(round(y1)), int(round(x2)), int(round(y2))
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
        err = dx + dy
        while True:
            self.put(x1, y1, colour)
            if x1 == x2 and y1 == y2:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x1 += sx
            if e2 <= dx:
                err += dx
                y1 += sy

    def thick_line(self, x1, y1, x2, y2, colour, width):
        # A line of pixel centres widened into a band with round ends, so that a drawing scaled
        # up keeps the proportions of its one-pixel lines.
        x1, y1, x2, y2 = x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5
        length = math.hypot(x2 - x1, y2 - y1)
        if length > 0:
            nx, ny = (y1 - y2) / length * width / 2, (x2 - x1) / length * width / 2
            self.polygon([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)], colour)
        self.disc(x1, y1, width / 2, colour)
        self.disc(x2, y2, width / 2, colour)

    def outline(self, points, colour, width=1):
        for i in range(len(points)):
            self.line(*points[i], *points[(i + 1) % len(points)], colour, width)

    def shape(self, points, fill, edge, width=1):
        self.polygon(points, fill)
        self.outline(points, edge, width)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def disc_below(self, cx, cy, r, top, colour):
        """The part of a disc from row top downwards."""
        for y in range(max(int(cy - r), int(top)), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)


# A 5 x 7 font for the few letters the pictures use.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "l": ["01100", "00100", "00100", "00100", "00100", "00100", "01110"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "a": ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    "d": ["00001", "00001", "01101", "10011", "10001", "10011", "01101"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "f": ["00110", "01001", "01000", "11100", "01000", "01000", "01000"],
    "g": ["00000", "01111", "10001", "10001", "01111", "00001", "01110"],
    "h": ["10000", "10000", "10110", "11001", "10001", "10001", "10001"],
    "m": ["00000", "00000", "11010", "10101", "10101", "10001", "10001"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    "s": ["00000", "00000", "01110", "10000", "01110", "00001", "11110"],
    "t": ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    "u": ["00000", "00000", "10001", "10001", "10001", "10011", "01101"],
    "c": ["00000", "00000", "01110", "10000", "10000", "10001", "01110"],
    "p": ["00000", "00000", "11110", "10001", "11110", "10000", "10000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_text(canvas, text, left, top, scale, colour):
    for n, ch in enumerate(text):
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(row):
                if bit == "1":
                    x = left + (n * 6 + gx) * scale
                    canvas.rect(x, top + gy * scale, x + scale, top + (gy + 1) * scale, colour)


# The About picture's palette: indices with names, then whatever is left black.
ABOUT_COLOURS = [
    ("black", (0, 0, 0)), ("white", (255, 255, 255)), ("red", (220, 30, 30)), ("dark_red", (140, 10, 10)),
    ("grey", (200, 200, 200)), ("dark_grey", (82, 82, 82)), ("blue", (0, 0, 255)), ("navy", (10, 20, 90)),
    ("grass", (40, 140, 40)), ("dark_grass", (0, 100, 0)), ("hill", (60, 110, 80)), ("far_hill", (110, 150, 160)),
    ("runway", (150, 150, 140)), ("runway_edge", (230, 230, 220)), ("yellow", (250, 220, 60)),
    ("shadow", (20, 70, 20)), ("cloud", (240, 245, 250)), ("cloud_shade", (205, 215, 230)),
]
SKY_BANDS = 12
for band in range(SKY_BANDS):
    t = band / (SKY_BANDS - 1)
    ABOUT_COLOURS.append((f"sky{band}", (int(40 + 120 * t), int(90 + 120 * t), int(200 + 50 * t))))
C = {name: i for i, (name, _) in enumerate(ABOUT_COLOURS)}


def about_picture():
    w, h = 441, 350
    c = Canvas(w, h)
    horizon = 236
    for y in range(horizon):
        c.rect(0, y, w, y + 1, C[f"sky{min(y * SKY_BANDS // horizon, SKY_BANDS - 1)}"])
    # Clouds.
    for cx, cy, r in [(70, 150, 16), (92, 142, 20), (118, 150, 15), (330, 176, 12), (348, 170, 16), (368, 177, 11)]:
        c.disc(cx, cy + 3, r, C["cloud_shade"])
        c.disc(cx, cy, r, C["cloud"])
    # Hills on the horizon.
    c.polygon([(0, horizon), (0, 222), (60, 210), (130, 224), (200, 214), (260, 226), (441, 226), (441, horizon)],
              C["far_hill"])
    c.polygon([(0, horizon), (0, 230), (90, 221), (170, 232), (300, 219), (380, 228), (441, 222), (441, horizon)],
              C["hill"])
    c.rect(0, horizon, w, h, C["grass"])
    for y in range(horizon + 4, h, 9):
        c.rect(0, y, w, y + 2 + (y - horizon) // 40, C["dark_grass"])
    # The runway in perspective, with its edge lines and the two rows of markers.
    c.polygon([(196, horizon), (246, horizon), (420, h), (22, h)], C["runway"])
    c.line(196, horizon, 22, h - 1, C["runway_edge"])
    c.line(246, horizon, 420, h - 1, C["runway_edge"])
    for t in (0.15, 0.45, 0.85):
        y = horizon + t * (h - horizon)
        for side in (-1, 1):
            x = 221 + side * (25 + t * 174) + side * (8 + 22 * t)
            size = 3 + 10 * t
            if t < 0.5:
                c.rect(int(x - size / 2), int(y - size), int(x + size / 2), int(y), C["blue"])
                c.outline([(x - size / 2, y - size), (x + size / 2, y - size), (x + size / 2, y), (x - size / 2, y)],
                          C["dark_grey"])
            else:
                c.rect(int(x - 1), int(y - 5 * size), int(x + 2), int(y), C["white"])
                c.rect(int(x - 1), int(y - 5 * size), int(x + 2), int(y - 4 * size), C["red"])
    # The model's shadow on the grass.
    c.polygon([(250, 312), (330, 300), (352, 306), (274, 320)], C["shadow"])
    c.polygon([(318, 296), (336, 293), (346, 316), (330, 318)], C["shadow"])
    # The model: a high-wing trainer climbing away to the right, seen from below and behind.
    fuselage = [(150, 214), (168, 200), (262, 168), (300, 158), (312, 162), (306, 172), (262, 190), (170, 220)]
    c.shape(fuselage, C["red"], C["dark_red"])
    c.shape([(150, 214), (140, 176), (152, 174), (174, 204)], C["red"], C["dark_red"])          # fin
    c.shape([(128, 214), (186, 196), (196, 205), (140, 224)], C["white"], C["dark_grey"])     # tailplane
    c.shape([(160, 168), (330, 118), (352, 126), (188, 182)], C["white"], C["dark_grey"])     # wing, top
    c.shape([(188, 182), (352, 126), (354, 131), (190, 188)], C["dark_red"], C["dark_red"])   # wing edge
    c.shape([(256, 171), (262, 186), (268, 186), (266, 170)], C["dark_grey"], C["black"])     # wing strut
    c.line(262, 186, 258, 198, C["black"])
    c.line(285, 176, 292, 192, C["black"])
    c.disc(257, 200, 4, C["black"])
    c.disc(293, 194, 4, C["black"])
    c.disc(312, 163, 3, C["dark_grey"])
    c.polygon([(310, 142), (316, 142), (316, 184), (310, 184)], C["cloud_shade"])             # propeller disc
    c.rect(300, 163, 306, 166, C["yellow"])
    # The title, with a shadow.
    title = "AviloWin"
    scale = 7
    left = (w - text_width(title, scale)) // 2
    draw_text(c, title, left + 3, 27, scale, C["navy"])
    draw_text(c, title, left, 24, scale, C["white"])
    sub = "model flight simulator"
    left = (w - text_width(sub, 2)) // 2
    draw_text(c, sub, left + 1, 85, 2, C["navy"])
    draw_text(c, sub, left, 84, 2, C["yellow"])
    c.outline([(0, 0), (w - 1, 0), (w - 1, h - 1), (0, h - 1)], C["navy"])
    return c


def write_bmp_rle8(path, canvas, colours):
    data = bytearray()
    for y in range(canvas.height - 1, -1, -1):  # bottom-up rows
        row = canvas.pixels[y]
        x = 0
        while x < canvas.width:
            run = 1
            while x + run < canvas.width and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes((run, row[x]))
            x += run
        data += b"\x00\x00"  # end of line
    data[-2:] = b"\x00\x01"  # end of bitmap
    palette = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in colours)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 8, 1, len(data), 2835, 2835,
                       len(colours), len(colours))
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


# The icons use the simulator's own sixteen colours; index 3 (cyan, unused there) is transparent.
ICON_PALETTE = [(0, 0, 0), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0), (255, 0, 255), (128, 64, 0),
                (200, 200, 200), (82, 82, 82), (0, 0, 255), (0, 127, 0), (0, 127, 127), (127, 0, 0),
                (127, 0, 127), (255, 255, 0), (255, 255, 255)]
CLEAR, BLACK, BLUE, RED, GREY, DARK_GREY, GREEN, DARK_RED, YELLOW, WHITE = 3, 0, 9, 4, 7, 8, 10, 12, 14, 15


def model_from_front(c, cx, cy, span, u=1):
    """The model seen from the front and a little above: wing, fuselage, fin and propeller. u is
    the size of a pixel of the 32 x 32 icon, for the lines and the one-pixel offsets."""
    s = span / 28.0
    c.shape([(cx - 14 * s, cy - 2 * s), (cx + 14 * s, cy - 4 * s), (cx + 14 * s, cy - 1 * s),
             (cx - 14 * s, cy + 1 * s)], WHITE, BLACK, u)
    c.shape([(cx - 5 * s, cy + 5 * s), (cx + 5 * s, cy + 4.5 * s), (cx + 5 * s, cy + 6.5 * s),
             (cx - 5 * s, cy + 7 * s)], WHITE, BLACK, u)
    c.shape([(cx - 0.8 * s, cy - 9 * s), (cx + 1 * s, cy - 9 * s), (cx + 1 * s, cy + 5 * s),
             (cx - 0.8 * s, cy + 5 * s)], RED, DARK_RED, u)
    c.disc(cx, cy + u, 3.2 * s, RED)
    c.disc(cx, cy + u, 1.2 * s, YELLOW)
    c.line(cx - 5 * s, cy + u, cx + 5 * s, cy + u, DARK_GREY, u)


def draw_icon_large(c, u=1):
    """The model over the airfield in a round frame, drawn on the 32 x 32 grid scaled by u."""
    c.disc(16 * u, 16 * u, 15.5 * u, BLACK)
    c.disc(16 * u, 16 * u, 14.5 * u, BLUE)
    c.disc_below(16 * u, 16 * u, 14.5 * u, 20 * u, GREEN)
    c.line(3 * u, 20 * u, 28 * u, 20 * u, DARK_GREY, u)
    model_from_front(c, 16 * u, 12 * u, 24 * u, u)


def icon_large():
    c = Canvas(32, 32, CLEAR)
    draw_icon_large(c)
    return c


def icon_small():
    c = Canvas(32, 32, CLEAR)
    model_from_front(c, 16, 16, 30)
    c.shape([(9, 27), (23, 27), (21, 30), (11, 30)], GREY, DARK_GREY)  # its shadow on the ground
    return c


# The desktop's icon is drawn at four times its size and each block of 4 x 4 samples averaged
# into one pixel, which smooths its edges.
SAMPLES = 4
DESKTOP_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def desktop_icon(size):
    c = Canvas(size * SAMPLES, size * SAMPLES, CLEAR)
    draw_icon_large(c, size * SAMPLES / 32)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            seen = [c.pixels[y * SAMPLES + j][x * SAMPLES + i] for j in range(SAMPLES) for i in range(SAMPLES)]
            solid = [ICON_PALETTE[p] for p in seen if p != CLEAR]
            if solid:
                row += bytes(round(sum(p[k] for p in solid) / len(solid)) for k in range(3))
            else:
                row += bytes(3)
            row.append(round(255 * len(solid) / len(seen)))
        rows.append(bytes(row))
    return rows


class SvgCanvas:
    """Records the same drawing calls as Canvas as the elements of an SVG picture."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.elements = []

    @staticmethod
    def colour(index):
        return "#%02x%02x%02x" % ICON_PALETTE[index]

    @staticmethod
    def points(points):
        return " ".join(f"{x:g},{y:g}" for x, y in points)

    def polygon(self, points, colour):
        self.elements.append(f'<polygon points="{self.points(points)}" fill="{self.colour(colour)}"/>')

    def line(self, x1, y1, x2, y2, colour, width=1):
        # Canvas draws lines through pixel centres.
        self.elements.append(f'<line x1="{x1 + 0.5:g}" y1="{y1 + 0.5:g}" x2="{x2 + 0.5:g}" y2="{y2 + 0.5:g}" '
                             f'stroke="{self.colour(colour)}" stroke-width="{width:g}" stroke-linecap="round"/>')

    def shape(self, points, fill, edge, width=1):
        self.elements.append(f'<polygon points="{self.points(points)}" fill="{self.colour(fill)}" '
                             f'stroke="{self.colour(edge)}" stroke-width="{width:g}" stroke-linejoin="round"/>')

    def disc(self, cx, cy, r, colour):
        self.elements.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{self.colour(colour)}"/>')

    def disc_below(self, cx, cy, r, top, colour):
        n = len(self.elements)
        self.elements.append(f'<clipPath id="below{n}"><rect x="0" y="{top:g}" width="{self.width}" '
                             f'height="{self.height}"/></clipPath>')
        self.elements.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{self.colour(colour)}" '
                             f'clip-path="url(#below{n})"/>')

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">\n'
                + "".join(f"  {e}\n" for e in self.elements) + "</svg>\n")


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def write_png_16(path, canvas):
    raw = bytearray()
    for row in canvas.pixels:
        raw.append(0)
        for x in range(0, canvas.width, 2):
            raw.append((row[x] << 4) | row[x + 1])
    png = PNG_SIGNATURE
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 4, 3, 0, 0, 0))
    png += png_chunk(b"PLTE", b"".join(bytes(c) for c in ICON_PALETTE))
    png += png_chunk(b"tRNS", bytes(0 if i == CLEAR else 255 for i in range(16)))
    png += png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_png_rgba(path, rows):
    size = len(rows)
    png = PNG_SIGNATURE
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += png_chunk(b"IDAT", zlib.compress(b"".join(b"\x00" + row for row in rows), 9))
    png += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    write_bmp_rle8(os.path.join(HERE, "about.bmp"), about_picture(), ABOUT_COLOURS)
    write_png_16(os.path.join(HERE, "icon_small.png"), icon_small())
    write_png_16(os.path.join(HERE, "icon_large.png"), icon_large())
    icons = os.path.join(HERE, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        write_png_rgba(os.path.join(icons, f"avilowin_{size}.png"), desktop_icon(size))
    svg = SvgCanvas(32, 32)
    draw_icon_large(svg)
    with open(os.path.join(icons, "avilowin.svg"), "w") as f:
        f.write(svg.text())
