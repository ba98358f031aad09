#!/usr/bin/env python3
"""Writes the procedural textures in assets/Textures (PNG, RGBA). Run again after changing a recipe."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Textures")


def write_png(name, w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            r, g, b, a = (max(0, min(255, int(c))) for c in pixel(x, y))
            row += bytes((r, g, b, a))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def grid(base, line, size=64, width=3):
    def px(x, y):
        on = x % size < width or y % size < width
        return line if on else base
    return px


def sky(top, horizon, bottom, h):
    def px(_x, y):
        t = y / (h - 1)  # 0 at the top row
        return mix(top, horizon, min(1, t * 2)) if t < 0.5 else mix(horizon, bottom, (t - 0.5) * 2)
    return px


def stripes(a, b, period=32):
    def px(x, y):
        t = 0.5 + 0.5 * math.sin((x + y * 0.35) * 2 * math.pi / period)
        return mix(a, b, t)
    return px


os.makedirs(OUT, exist_ok=True)
write_png("grid", 128, 128, grid((200, 200, 205, 255), (120, 120, 130, 255)))
write_png("ground_neon_city", 128, 128, grid((24, 20, 48, 255), (0, 230, 255, 255), 64, 2))
write_png("ground_canyon_run", 128, 128, stripes((196, 140, 90, 255), (170, 110, 70, 255)))
write_png("sky_neon_city", 8, 256, sky((20, 8, 60, 255), (200, 60, 160, 255), (30, 20, 50, 255), 256))
write_png("sky_canyon_run", 8, 256, sky((60, 120, 200, 255), (250, 190, 120, 255), (120, 80, 60, 255), 256))
write_png("checker", 64, 64, lambda x, y: (255, 255, 255, 255) if (x // 8 + y // 8) % 2 else (60, 60, 60, 255))


def hazard(a, b, period=16):
    """Diagonal warning stripes."""
    def px(x, y):
        return a if ((x + y) // period) % 2 == 0 else b
    return px


def cracks(base, line, seed=7):
    """A pale surface with a few thin crack lines."""
    def px(x, y):
        for k in range(5):
            c = (seed * (k + 3) * 37) % 128
            if abs(((x * (k + 1) + y * (5 - k)) % 128) - c) < 1:
                return line
        return base
    return px


def planks(base, seam, size=32):
    def px(x, y):
        edge = x % size < 2 or y % size < 2 or abs((x % size) - (y % size)) < 2
        return seam if edge else base
    return px


write_png("hazard", 64, 64, hazard((255, 60, 50, 255), (40, 10, 16, 255)))
write_png("ice", 128, 128, cracks((215, 244, 255, 255), (140, 200, 235, 255)))
write_png("acid", 64, 64, stripes((90, 255, 70, 255), (30, 150, 40, 255), 24))
write_png("crate", 64, 64, planks((200, 140, 70, 255), (110, 70, 30, 255)))
