#!/usr/bin/env python3
"""Draws the boosters' pictures into assets/Resources/Sprites/Boosters.

For each booster <id> (the file names in assets/Resources/Boosters):
  <id>.png       its icon: a bold shape with a dark rim on a transparent ground
  <id>_tile.png  its tile: a rounded card in the booster's colour, lit from
                 the middle, with soft rays behind the icon
Shapes are signed distances (negative inside) in a -1..1 square, layered
back to front, each with a dark outline so it reads at a glance on a phone.
Run it again after changing a shape or a colour; it needs nothing beyond Python.
"""
import math
import os

from png_file import write_png

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Sprites", "Boosters")
SUB = 3  # samples per pixel along each axis
RIM = 0.045  # outline width, in -1..1 units
INK = (0.06, 0.07, 0.16)


def hexc(h):
    return ((h >> 16 & 255) / 255, (h >> 8 & 255) / 255, (h & 255) / 255)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# --- signed distances ---------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = c * px + s * py, -s * px + c * py
        qx, qy = abs(px) - hw + r, abs(py) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def star(cx, cy, r_out, r_in, points, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = turn + math.pi * i / points
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.sin(a), cy + r * math.cos(a)))
    return polygon(pts)


# --- pictures -------------------------------------------------------------------

def render(width, height, layers, background=None):
    """layers: (shape, colour function or tuple, outlined) back to front;
    colour functions get (x, y) in the -1..1 square (y up)."""
    rows = []
    aspect = height / width
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / width * 2 - 1
                    y = (1 - (py + (sy + 0.5) / SUB) / height * 2) * aspect
                    colour, alpha = None, 0.0
                    if background:
                        colour, alpha = background(x, y)
                    for shape, paint, outlined in layers:
                        d = shape(x, y)
                        if outlined and d < RIM and (d >= 0 or colour is None or True):
                            if d >= 0:
                                colour, alpha = INK, 1.0
                                continue
                        if d < 0:
                            colour = paint(x, y) if callable(paint) else paint
                            if outlined and d > -0.012:
                                colour = mix(colour, INK, 0.5)
                            alpha = 1.0
                    if colour is not None and alpha > 0:
                        for i in range(3):
                            acc[i] += colour[i] * alpha
                        acc[3] += alpha
            n = SUB * SUB
            a = acc[3] / n
            if acc[3] > 0:
                row += [round(255 * min(1, acc[i] / acc[3])) for i in range(3)] + [round(255 * a)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def shaded(light, dark, top=0.9, bottom=-0.9):
    """Lighter at the top: a soft vertical ramp between two colours."""
    def paint(x, y):
        t = max(0.0, min(1.0, (top - y) / (top - bottom)))
        return mix(light, dark, t)
    return paint


def soul_taker():
    flame = polygon([(-0.62, -0.2), (-0.75, 0.25), (-0.5, 0.1), (-0.45, 0.6), (-0.2, 0.35), (0.0, 0.92),
                     (0.2, 0.35), (0.45, 0.6), (0.5, 0.1), (0.75, 0.25), (0.62, -0.2), (0.0, -0.75)])
    skull = union(circle(0.0, 0.08, 0.46), box(0.0, -0.36, 0.26, 0.18, 0.08))
    eyes = union(circle(-0.18, 0.02, 0.13), circle(0.18, 0.02, 0.13))
    nose = polygon([(0.0, -0.12), (-0.06, -0.22), (0.06, -0.22)])
    teeth = union(*[box(-0.14 + 0.093 * i, -0.42, 0.02, 0.08) for i in range(4)])
    return [
        (flame, shaded(hexc(0xD8B4FE), hexc(0x7C3AED)), True),
        (skull, shaded(hexc(0xFFFFFF), hexc(0xC4B5FD)), True),
        (union(eyes, nose), hexc(0x2E1065), False),
        (union(circle(-0.18, 0.02, 0.05), circle(0.18, 0.02, 0.05)), hexc(0xF0ABFC), False),
        (teeth, hexc(0x4C1D95), False),
    ]


def frost():
    arms = []
    for k in range(6):
        a = math.pi / 3 * k + math.pi / 2
        c, s = math.cos(a), math.sin(a)
        arms.append(segment(0, 0, 0.82 * c, 0.82 * s, 0.075))
        for at, length in ((0.42, 0.25), (0.64, 0.17)):
            bx, by = at * c, at * s
            for side in (-1, 1):
                b = a + side * math.pi / 3.2
                arms.append(segment(bx, by, bx + length * math.cos(b), by + length * math.sin(b), 0.055))
    flake = union(*arms, star(0, 0, 0.25, 0.14, 6))
    return [
        (circle(0, 0, 0.9), lambda x, y: mix(hexc(0xE0F2FE), hexc(0x38BDF8), min(1, math.hypot(x, y) / 0.9)), True),
        (flake, shaded(hexc(0xFFFFFF), hexc(0xBAE6FD)), True),
    ]


def dynamite():
    sticks = [box(-0.28, -0.12, 0.16, 0.55, 0.07, 0.18), box(0.28, -0.12, 0.16, 0.55, 0.07, -0.18),
              box(0.0, -0.08, 0.17, 0.6, 0.07)]
    band = box(0.0, -0.2, 0.62, 0.07, 0.02)
    fuse = segment(0.0, 0.5, 0.22, 0.78, 0.035)
    spark = star(0.26, 0.8, 0.22, 0.08, 6, 0.2)
    glow = star(0.26, 0.8, 0.12, 0.05, 6)
    red = shaded(hexc(0xF87171), hexc(0xB91C1C))
    return [(s, red, True) for s in sticks] + [
        (band, hexc(0x1F2937), False),
        (fuse, hexc(0x57534E), True),
        (spark, hexc(0xFDE047), True),
        (glow, hexc(0xFFFFFF), False),
    ]


def thunder():
    bolt = polygon([(0.22, 0.92), (-0.5, -0.05), (-0.06, -0.05), (-0.3, -0.92), (0.52, 0.18), (0.06, 0.18),
                    (0.34, 0.92)])
    return [
        (circle(0, 0, 0.9), lambda x, y: mix(hexc(0x6366F1), hexc(0x312E81), min(1, math.hypot(x, y) / 0.9)), True),
        (bolt, shaded(hexc(0xFEF9C3), hexc(0xFACC15)), True),
    ]


def headhunter():
    head = union(circle(0.0, 0.2, 0.34), box(0.0, -0.55, 0.52, 0.3, 0.25))
    ring = cut(circle(0, 0.2, 0.62), circle(0, 0.2, 0.5))
    cross = union(box(0, 0.72, 0.04, 0.16), box(0, -0.32, 0.04, 0.16), box(0.52, 0.2, 0.16, 0.04),
                  box(-0.52, 0.2, 0.16, 0.04))
    return [
        (head, shaded(hexc(0xFDA4AF), hexc(0xE11D48)), True),
        (union(ring, cross), hexc(0xFFFFFF), True),
        (circle(0, 0.2, 0.07), hexc(0xFFFFFF), True),
    ]


BOOSTERS = {
    "Soul_Taker": (soul_taker, 0xA855F7, 0x3B0764),
    "Frost_Em_All": (frost, 0x38BDF8, 0x1E3A8A),
    "Dynamite": (dynamite, 0xFB923C, 0x9A3412),
    "Thunderbolt": (thunder, 0xFACC15, 0x854D0E),
    "Only_Headshots": (headhunter, 0xF43F5E, 0x7F1D1D),
}


def tile(light, dark):
    card = box(0, 0, 0.97, 0.97 * 1.36, 0.16)
    hi, lo = hexc(light), hexc(dark)

    def paint(x, y):
        glow = max(0.0, 1 - math.hypot(x, y - 0.25) / 1.3)
        angle = math.atan2(y - 0.25, x)
        ray = 0.5 + 0.5 * math.cos(angle * 10)
        base = mix(lo, hi, 0.25 + 0.75 * glow ** 1.4)
        base = mix(base, (1, 1, 1), 0.08 * ray * glow)
        if y < -0.55:  # a darker foot under the name plate
            base = mix(base, lo, 0.55)
        return base
    return [(card, paint, False),
            (cut(card, box(0, 0, 0.93, 0.93 * 1.36 + 0.04 * 0.36, 0.13)), mix(hi, (1, 1, 1), 0.45), False)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (icon, light, dark) in BOOSTERS.items():
        write_png(os.path.join(OUT, name + ".png"), 256, 256, render(256, 256, icon()))
        write_png(os.path.join(OUT, name + "_tile.png"), 250, 340, render(250, 340, tile(light, dark)))
    print("booster_pictures: %d pictures in %s" % (2 * len(BOOSTERS), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
