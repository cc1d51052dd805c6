#!/usr/bin/env python3
"""Draws the hit effects' particle textures into assets/Resources/Textures/Particles.

White shapes (the particle colour tints them) with a dark rim, so that a
particle reads against a light sky as well as a dark one:
  Spark.png  a four-pointed glint with a round glowing core
  Star.png   a plump five-pointed star
Run it again after changing a shape; it needs nothing beyond Python.
"""
import math
import os

from png_file import write_png

SIZE = 128
SUB = 4  # samples per pixel along each axis, for smooth edges
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Textures", "Particles")


def render(inside, rim):
    """inside(x, y) -> depth into the shape (<= 0 outside), x and y in -1..1.
    Depth below `rim` is the dark outline; deeper is the white fill."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            cover = fill = 0.0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / SIZE * 2 - 1
                    y = (py + (sy + 0.5) / SUB) / SIZE * 2 - 1
                    d = inside(x, y)
                    if d > 0:
                        cover += 1
                        if d > rim:
                            fill += 1
            n = SUB * SUB
            a = cover / n
            light = 0.22 + 0.78 * (fill / cover if cover else 0)
            v = round(255 * light)
            row += [v, v, v, round(255 * a)]
        rows.append(row)
    return rows


def spark(x, y):
    # A glint: |x|^p + |y|^p <= 1 with p < 1 gives four thin points, and a round core.
    p = 0.6
    r = (abs(x) ** p + abs(y) ** p) ** (1 / p)
    glint = (0.95 - r) * 0.5
    core = 0.42 - math.hypot(x, y)
    return max(glint, core)


def star(x, y):
    # Depth inside a five-pointed star: the smallest distance inside its ten edges.
    outer, inner = 0.94, 0.5
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((r * math.cos(a), r * math.sin(a)))
    # Point-in-polygon (even-odd), then distance to the nearest edge.
    inside = False
    dist = 1e9
    for i in range(10):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
        ex, ey = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * ex + (y - y1) * ey) / (ex * ex + ey * ey)))
        dist = min(dist, math.hypot(x - x1 - t * ex, y - y1 - t * ey))
    return dist if inside else -dist


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "Spark.png"), SIZE, SIZE, render(spark, 0.05))
    write_png(os.path.join(OUT, "Star.png"), SIZE, SIZE, render(star, 0.09))
