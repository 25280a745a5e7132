#!/usr/bin/env python3
"""Looks at a screenshot (binary PPM) of the simulator's window and checks one thing a person
sees. Usage: check_screen.py CHECK SCREENSHOT X Y WIDTH HEIGHT [NUMBER], with the window's
rectangle on the screen. Prints what it counted; exits 0 when the check holds, 1 otherwise.

Checks:
  about         the About picture is on the screen, inside the given rectangle
  blank         the window shows no frame of the simulator yet
  scene         clear weather: blue sky over dark green ground, markers and the model drawn
  throttle      prints the length in pixels of the throttle bar; holds when it is at least NUMBER
  differs       holds when the window's part of this screenshot differs from the one in NUMBER
  picture       holds when the picture of the binary PPM file NUMBER lies inside the rectangle,
                every pixel equal; otherwise prints how many pixels differ where it fits best
"""

import sys
from collections import Counter

SKY = (0, 0, 255)          # colour 9, also the fill of the box markers (colour 1)
GROUND = (0, 127, 0)       # colour 10
INSTRUMENTS = (255, 0, 0)  # colour 4: throttle bar, stick cross, texts, the model's fuselage
WING_TOP = (255, 255, 255)  # colour 15
LINES = (0, 0, 0)          # colour 0 in clear weather: marker poles, outlines, the shadow
# Colours of the About picture that the simulator never draws.
ABOUT = [(40, 140, 40), (0, 100, 0), (150, 150, 140), (240, 245, 250), (220, 30, 30)]


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


class Region:
    def __init__(self, path, x, y, w, h):
        self.width, self.height, self.data = read_ppm(path)
        self.x0, self.y0 = max(x, 0), max(y, 0)
        self.x1, self.y1 = min(x + w, self.width), min(y + h, self.height)

    def raw_row(self, y, x0, x1):
        """The bytes of one row from x0 up to x1, three a pixel."""
        i = (y * self.width + x0) * 3
        return self.data[i:i + (x1 - x0) * 3]

    def row(self, y, x0, x1):
        """The colours of one row from x0 up to x1, as (red, green, blue) tuples."""
        part = self.raw_row(y, x0, x1)
        return list(zip(part[0::3], part[1::3], part[2::3]))

    def count(self, colour, x0=None, y0=None, x1=None, y1=None):
        x0 = self.x0 if x0 is None else x0
        y0 = self.y0 if y0 is None else y0
        x1 = self.x1 if x1 is None else x1
        y1 = self.y1 if y1 is None else y1
        total = Counter()
        for y in range(y0, y1):
            total.update(self.row(y, x0, x1))
        return total[colour]

    def client_top(self):
        """The first row of the client area: the first row under the menu bar that holds only
        sky and ground colours (the frame's top rows carry no instrument)."""
        for y in range(self.y0, self.y1):
            if set(self.row(y, self.x0 + 2, self.x1 - 2)) <= {SKY, GROUND}:
                return y
        return None

    def client_bottom(self):
        """One past the last row of the client area: the status bar under it holds neither sky
        nor ground, while every row of the picture is mostly one or the other."""
        for y in range(self.y1 - 1, self.y0 - 1, -1):
            row = self.row(y, self.x0, self.x1)
            if sum(1 for colour in row if colour in (SKY, GROUND)) * 2 > len(row):
                return y + 1
        return self.y1

    def horizon(self, top):
        """The first row below top whose left part is ground."""
        for y in range(top, self.y1):
            if set(self.row(y, self.x0 + 2, self.x0 + 40)) == {GROUND}:
                return y
        return None


def shows_picture(r, path):
    """Looks for the picture at every position inside the region. Where it is not found whole,
    the position where the most rows agree is taken as the client area, and its differences are
    printed: their number, their rows and the first of them with both colours."""
    width, height, data = read_ppm(path)
    if width > r.x1 - r.x0 or height > r.y1 - r.y0:
        print(f"the {width}x{height} picture does not fit into the {r.x1 - r.x0}x{r.y1 - r.y0} area")
        return False
    rows = [data[y * width * 3:(y + 1) * width * 3] for y in range(height)]
    best = None
    for top in range(r.y0, r.y1 - height + 1):
        for left in range(r.x0, r.x1 - width + 1):
            equal = sum(1 for y in range(height) if r.raw_row(top + y, left, left + width) == rows[y])
            if equal == height:
                print(f"the {width}x{height} picture is at {left},{top} of the screenshot, every pixel equal")
                return True
            if best is None or equal > best[0]:
                best = (equal, left, top)
    _, left, top = best
    differing, first = 0, None
    for y in range(height):
        shown = r.raw_row(top + y, left, left + width)
        if shown == rows[y]:
            continue
        for x in range(width):
            if shown[x * 3:x * 3 + 3] != rows[y][x * 3:x * 3 + 3]:
                differing += 1
                if first is None:
                    first = (x, y, tuple(shown[x * 3:x * 3 + 3]), tuple(rows[y][x * 3:x * 3 + 3]))
    x, y, seen, drawn = first
    print(f"the {width}x{height} picture fits best at {left},{top} of the screenshot, where "
          f"{differing} pixels in {height - best[0]} row(s) differ; the first at {x},{y} of the picture "
          f"shows {seen} where the picture has {drawn}")
    return False


def main():
    check, path = sys.argv[1], sys.argv[2]
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    number = sys.argv[7] if len(sys.argv) > 7 else None
    r = Region(path, x, y, w, h)
    if check == "about":
        counts = [r.count(c) for c in ABOUT]
        print("about picture colours:", counts)
        return all(n >= 50 for n in counts)
    if check == "blank":
        sky, ground = r.count(SKY), r.count(GROUND)
        print(f"sky {sky}, ground {ground}")
        return sky < 1000 and ground < 1000
    if check == "picture":
        return shows_picture(r, number)
    top = r.client_top()
    if top is None:
        print("no sky at the top of the client area")
        return False
    # The checks below look at the client area alone, without the status bar.
    r.y1 = r.client_bottom()
    if check == "scene":
        horizon = r.horizon(top)
        if horizon is None:
            print("no ground")
            return False
        sky = r.count(SKY, y1=horizon)
        ground = r.count(GROUND, y0=horizon)
        boxes = r.count(SKY, y0=horizon)
        lines = r.count(LINES, y0=horizon)
        model = r.count(INSTRUMENTS, y0=horizon) + r.count(WING_TOP, y0=horizon)
        print(f"client top {top}, horizon {horizon}: sky {sky}, ground {ground}, box markers {boxes}, "
              f"poles and shadow {lines}, model {model}")
        return sky > 20000 and ground > 20000 and boxes >= 8 and lines >= 20 and model >= 5
    if check == "throttle":
        # The bar is one row of instrument colour 10 units below the top, starting 10 units in.
        rows = range(top, top + (r.y1 - top) * 20 // 350)
        left = r.x0 + (r.x1 - r.x0) * 5 // 640
        length = max(r.count(INSTRUMENTS, x0=left, y0=row, x1=r.x0 + (r.x1 - r.x0) * 2 // 5, y1=row + 1)
                     for row in rows)
        print(f"throttle bar {length} pixels")
        return length >= int(number)
    if check == "differs":
        other = Region(number, x, y, w, h)
        changed = sum(1 for yy in range(top, r.y1) if r.row(yy, r.x0, r.x1) != other.row(yy, r.x0, r.x1))
        print(f"{changed} rows changed")
        return changed > 0
    raise SystemExit(f"unknown check {check}")


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
