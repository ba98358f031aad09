#!/usr/bin/env python3
"""Writes the item icons in assets/Sprites (PNG, RGBA, 128 px): boosters, vehicles, skins and worlds.

Each icon is a rounded tile in the item's colour with a white glyph drawn from a few shapes
(signed distances, antialiased). Run again after changing a recipe; files are rewritten whole.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")
SIZE = 128


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# Signed distance shapes in a unit square (0..1, y down); negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w


def box(cx, cy, hx, hy, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hx + round_, abs(y - cy) - hy + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def segment(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - w
    return d


def triangle(ax, ay, bx, by, cx, cy):
    pts = [(ax, ay), (bx, by), (cx, cy)]

    def d(x, y):
        edge = min(segment(*pts[i], *pts[(i + 1) % 3], 0)(x, y) for i in range(3))
        s = [(pts[(i + 1) % 3][0] - pts[i][0]) * (y - pts[i][1]) - (pts[(i + 1) % 3][1] - pts[i][1]) * (x - pts[i][0])
             for i in range(3)]
        inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
        return -edge if inside else edge
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def hexcolour(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def icon(path, colour, glyph):
    base = hexcolour(colour)
    dark = tuple(int(c * 0.55) for c in base)
    tile = box(0.5, 0.5, 0.46, 0.46, 0.16)
    px = bytearray(SIZE * SIZE * 4)
    aa = 1.5 / SIZE
    for j in range(SIZE):
        for i in range(SIZE):
            x, y = (i + 0.5) / SIZE, (j + 0.5) / SIZE
            a_tile = max(0.0, min(1.0, 0.5 - tile(x, y) / aa))
            if a_tile <= 0:
                continue
            t = y  # top-lit gradient
            c = [base[k] * (1 - 0.35 * t) + dark[k] * 0.35 * t for k in range(3)]
            g = max(0.0, min(1.0, 0.5 - glyph(x, y) / aa))
            c = [c[k] * (1 - g) + 255 * g for k in range(3)]
            o = (j * SIZE + i) * 4
            px[o:o + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), int(255 * a_tile)))
    write_png(os.path.join(OUT, path + ".png"), SIZE, SIZE, px)


def wing():
    return union(triangle(0.2, 0.62, 0.5, 0.3, 0.5, 0.62), triangle(0.8, 0.62, 0.5, 0.3, 0.5, 0.62),
                 box(0.5, 0.7, 0.3, 0.05, 0.03))


def arrow_up(y0=0.25):
    return union(triangle(0.5, y0, 0.25, y0 + 0.25, 0.75, y0 + 0.25), box(0.5, y0 + 0.4, 0.09, 0.18))


def chevrons():
    return union(segment(0.28, 0.48, 0.5, 0.3, 0.06), segment(0.5, 0.3, 0.72, 0.48, 0.06),
                 segment(0.28, 0.7, 0.5, 0.52, 0.06), segment(0.5, 0.52, 0.72, 0.7, 0.06))


def spring():
    zig = [segment(0.3 if k % 2 == 0 else 0.7, 0.28 + k * 0.1, 0.7 if k % 2 == 0 else 0.3, 0.38 + k * 0.1, 0.04)
           for k in range(4)]
    return union(box(0.5, 0.22, 0.26, 0.04, 0.02), box(0.5, 0.78, 0.26, 0.04, 0.02), *zig)


def shield():
    top = box(0.5, 0.38, 0.24, 0.14, 0.04)
    point = triangle(0.26, 0.45, 0.74, 0.45, 0.5, 0.8)
    return cut(union(top, point), union(box(0.5, 0.4, 0.13, 0.06, 0.02), triangle(0.37, 0.46, 0.63, 0.46, 0.5, 0.66)))


def bike(single=False, board=False, glider=False):
    if board:
        deck = box(0.5, 0.55, 0.34, 0.05, 0.05)
        glow = union(circle(0.3, 0.68, 0.05), circle(0.7, 0.68, 0.05))
        return union(deck, glow)
    if glider:
        return union(triangle(0.15, 0.6, 0.85, 0.6, 0.5, 0.3), box(0.5, 0.68, 0.06, 0.1))
    if single:
        return union(ring(0.5, 0.62, 0.18, 0.045), segment(0.5, 0.62, 0.5, 0.25, 0.04),
                     box(0.5, 0.25, 0.12, 0.03, 0.02))
    return union(ring(0.28, 0.62, 0.14, 0.04), ring(0.72, 0.62, 0.14, 0.04),
                 segment(0.28, 0.62, 0.45, 0.4, 0.035), segment(0.45, 0.4, 0.72, 0.62, 0.035),
                 segment(0.45, 0.4, 0.62, 0.4, 0.035), segment(0.62, 0.4, 0.66, 0.3, 0.03))


def head(hat=None):
    shapes = [circle(0.5, 0.4, 0.15), box(0.5, 0.78, 0.26, 0.16, 0.12)]
    if hat == "helmet":
        shapes.append(box(0.5, 0.28, 0.18, 0.06, 0.05))
    elif hat == "hood":
        shapes.append(triangle(0.32, 0.36, 0.68, 0.36, 0.5, 0.14))
    elif hat == "horns":
        shapes += [triangle(0.36, 0.3, 0.42, 0.26, 0.3, 0.14), triangle(0.64, 0.3, 0.58, 0.26, 0.7, 0.14)]
    elif hat == "hat":
        shapes += [box(0.5, 0.27, 0.24, 0.025), box(0.5, 0.2, 0.12, 0.07, 0.02)]
    return union(*shapes)


def skyline():
    return union(box(0.25, 0.62, 0.08, 0.2), box(0.42, 0.52, 0.07, 0.3), box(0.58, 0.58, 0.07, 0.24),
                 box(0.75, 0.48, 0.08, 0.34))


def canyon():
    return union(triangle(0.12, 0.82, 0.36, 0.3, 0.52, 0.82), triangle(0.44, 0.82, 0.68, 0.4, 0.88, 0.82),
                 circle(0.72, 0.26, 0.08))


ICONS = [
    ("Boosters/fly", "#3C9BFF", wing()),
    ("Boosters/high_jump", "#3CD46A", arrow_up()),
    ("Boosters/double_jump", "#9B5CFF", chevrons()),
    ("Boosters/recoil", "#FF8A3C", spring()),
    ("Boosters/shield", "#FFC83C", shield()),
    ("Boards/city_bike", "#2F80ED", bike()),
    ("Boards/trail_bike", "#C0622F", bike()),
    ("Boards/mono_wheel", "#27AE60", bike(single=True)),
    ("Boards/hover_board", "#BB6BD9", bike(board=True)),
    ("Boards/sky_glider", "#56CCF2", bike(glider=True)),
    ("Skins/street_runner", "#E0524A", head("hat")),
    ("Skins/neon_ninja", "#2DD4BF", head("hood")),
    ("Skins/cyber_punk", "#F472B6", head("helmet")),
    ("Skins/desert_nomad", "#D9A441", head("hood")),
    ("Skins/arctic_scout", "#7DD3FC", head("helmet")),
    ("Skins/lava_knight", "#F97316", head("horns")),
    ("Skins/sky_pirate", "#6366F1", head("hat")),
    ("Worlds/neon_city", "#1E3A8A", skyline()),
    ("Worlds/canyon_run", "#B45309", canyon()),
]



def switch(path, on):
    """The settings screen's on/off switch, 120 x 60: a green or grey track with the knob at one end."""
    w, h = 120, 60
    # Measured in heights (u: 0..2, v: 0..1), so the round parts stay round on the wide image.
    track = box(1.0, 0.5, 0.96, 0.44, 0.44)
    knob = circle(1.52 if on else 0.48, 0.5, 0.36)
    colour = hexcolour("#3CC46A" if on else "#8A8F98")
    px = bytearray(w * h * 4)
    aa = 1.5 / h
    for j in range(h):
        for i in range(w):
            u, v = (i + 0.5) / h, (j + 0.5) / h
            a = max(0.0, min(1.0, 0.5 - track(u, v) / aa))
            k = max(0.0, min(1.0, 0.5 - knob(u, v) / aa))
            c = [colour[n] * (1 - k) + 255 * k for n in range(3)]
            o = (j * w + i) * 4
            px[o:o + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), int(255 * max(a, k))))
    write_png(os.path.join(OUT, path + ".png"), w, h, px)




def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def hud_button(path, colour, glyph, alpha=0.8, size=96):
    """A play-screen button, round: a translucent disc in `colour` with a white glyph and a light rim."""
    base = hexcolour(colour)
    disc = circle(0.5, 0.5, 0.47)
    rim = ring(0.5, 0.5, 0.455, 0.018)
    px = bytearray(size * size * 4)
    aa = 1.5 / size
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            a_disc = max(0.0, min(1.0, 0.5 - disc(x, y) / aa))
            if a_disc <= 0:
                continue
            g = max(0.0, min(1.0, 0.5 - glyph(x, y) / aa)) if glyph else 0.0
            r = max(0.0, min(1.0, 0.5 - rim(x, y) / aa)) * 0.6
            w = max(g, r)
            c = [base[k] * (1 - w) + 255 * w for k in range(3)]
            a = alpha * a_disc * (1 - w) + a_disc * w
            o = (j * size + i) * 4
            px[o:o + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), int(255 * a)))
    write_png(os.path.join(OUT, path + ".png"), size, size, px)


def eye():
    lens = intersect(circle(0.5, 0.85, 0.5), circle(0.5, 0.15, 0.5))
    inner = intersect(circle(0.5, 0.9, 0.46), circle(0.5, 0.1, 0.46))
    return union(cut(lens, inner), circle(0.5, 0.5, 0.1))


def bag():
    handle = cut(ring(0.5, 0.42, 0.12, 0.035), box(0.5, 0.6, 0.3, 0.17))
    return union(box(0.5, 0.6, 0.22, 0.16, 0.04), handle)


def clock():
    return union(ring(0.5, 0.5, 0.24, 0.04), segment(0.5, 0.5, 0.5, 0.34, 0.035), segment(0.5, 0.5, 0.62, 0.56, 0.035))


def drag_arrows():
    return union(segment(0.22, 0.5, 0.78, 0.5, 0.035), triangle(0.12, 0.5, 0.28, 0.38, 0.28, 0.62),
                 triangle(0.88, 0.5, 0.72, 0.38, 0.72, 0.62), circle(0.5, 0.5, 0.09))


def coin(path, size=64):
    """The coin of the coin bar and of the icons that fly into it: a gold disc with a darker ring."""
    face, edge = hexcolour("#FFD54A"), hexcolour("#C8961E")
    disc = circle(0.5, 0.5, 0.46)
    mark = union(ring(0.5, 0.5, 0.3, 0.04), box(0.5, 0.5, 0.05, 0.16, 0.02))
    px = bytearray(size * size * 4)
    aa = 1.5 / size
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            a = max(0.0, min(1.0, 0.5 - disc(x, y) / aa))
            m = max(0.0, min(1.0, 0.5 - mark(x, y) / aa))
            c = [face[k] * (1 - m) + edge[k] * m for k in range(3)]
            o = (j * size + i) * 4
            px[o:o + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), int(255 * a)))
    write_png(os.path.join(OUT, path + ".png"), size, size, px)


HUD = [
    ("UI/Play/pause", "#1E2A40", union(box(0.4, 0.5, 0.05, 0.17, 0.02), box(0.6, 0.5, 0.05, 0.17, 0.02))),
    ("UI/Play/shop", "#1E2A40", bag()),
    ("UI/Play/hide", "#1E2A40", eye()),
    ("UI/Play/jump", "#1E2A40", arrow_up(0.22)),
    ("UI/Play/up", "#1E2A40", triangle(0.5, 0.3, 0.26, 0.66, 0.74, 0.66)),
    ("UI/Play/down", "#1E2A40", triangle(0.5, 0.7, 0.26, 0.34, 0.74, 0.34)),
    ("UI/Play/slomo_on", "#2F9E5A", clock()),
    ("UI/Play/slomo_off", "#1E2A40", clock()),
    ("UI/Play/drag", "#1E2A40", drag_arrows()),
    ("UI/Play/prev", "#1E2A40", triangle(0.32, 0.5, 0.64, 0.3, 0.64, 0.7)),
    ("UI/Play/next", "#1E2A40", triangle(0.68, 0.5, 0.36, 0.3, 0.36, 0.7)),
]


if __name__ == "__main__":
    for name, colour, glyph in ICONS:
        icon(name, colour, glyph)
    switch("UI/switch_on", True)
    switch("UI/switch_off", False)
    for name, colour, glyph in HUD:
        hud_button(name, colour, glyph)
    coin("UI/Play/coin")
