#!/usr/bin/env python3
"""Writes the rank board's sprites in assets/Sprites/UI/Rank (PNG, RGBA).

medal_1..3: gold, silver and bronze discs, each with its place number, so the places read without
colour. (The rows' backgrounds are plain colours: they draw in one batch with the texts.)
Shapes are signed distances (antialiased), as in make_icons.py. Run again after changing a recipe.
"""
import math
import os

from make_icons import hexcolour, segment, union, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites", "UI", "Rank")


# Digits as strokes in a unit cell (0..1, y down), thick enough to read at 24 px.
W = 0.075
DIGITS = {
    1: union(segment(0.5, 0.28, 0.5, 0.72, W), segment(0.5, 0.28, 0.4, 0.36, W), segment(0.4, 0.72, 0.6, 0.72, W)),
    2: union(segment(0.38, 0.36, 0.44, 0.3, W), segment(0.44, 0.3, 0.58, 0.3, W), segment(0.58, 0.3, 0.63, 0.38, W),
             segment(0.63, 0.38, 0.38, 0.72, W), segment(0.38, 0.72, 0.64, 0.72, W)),
    3: union(segment(0.38, 0.3, 0.62, 0.3, W), segment(0.62, 0.3, 0.5, 0.48, W), segment(0.5, 0.48, 0.62, 0.56, W),
             segment(0.62, 0.56, 0.6, 0.68, W), segment(0.6, 0.68, 0.5, 0.72, W), segment(0.5, 0.72, 0.37, 0.69, W)),
}


def medal(place, colour, size=64):
    base = hexcolour(colour)
    dark = tuple(int(c * 0.6) for c in base)
    px = bytearray(size * size * 4)
    aa = 1.5 / size
    digit = DIGITS[place]
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            r = math.hypot(x - 0.5, y - 0.5)
            disc = r - 0.47
            a = max(0.0, min(1.0, 0.5 - disc / aa))
            if a <= 0:
                continue
            rim = max(0.0, min(1.0, 0.5 - (0.39 - r) / aa))  # the darker rim outside r 0.39
            c = [base[k] * (1 - rim) + dark[k] * rim for k in range(3)]
            c = [c[k] * (1.08 - 0.25 * y) for k in range(3)]  # lit from above
            g = max(0.0, min(1.0, 0.5 - digit(x, y) / aa))
            ink = (40, 30, 10)
            c = [min(255.0, c[k]) * (1 - g) + ink[k] * g for k in range(3)]
            o = (j * size + i) * 4
            px[o:o + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), int(255 * a)))
    write_png(os.path.join(OUT, "medal_%d.png" % place), size, size, px)


medal(1, "#FFC83C")
medal(2, "#C8D0DA")
medal(3, "#D08A4A")
