#!/usr/bin/env python3
"""Writes the small textures of the render demo and the default materials into assets/textures/.

Pure Python (zlib only), so it runs anywhere python3 does. Output is deterministic; the PNGs are
committed, so run this only after changing a pattern:  python3 tools/make_render_textures.py
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y = 0 at the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(c))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)


def checker(x, y):
    # Grass-like tiles: two greens with a faint grid line, so distance and fog read well.
    cell = ((x // 16) + (y // 16)) % 2
    base = (92, 128, 78) if cell else (78, 112, 66)
    if x % 16 == 0 or y % 16 == 0:
        base = tuple(c * 0.85 for c in base)
    return (*base, 255)


def metal(x, y):
    # Brushed panels with rivets at the corners of each 32 x 32 plate.
    streak = 8 * math.sin(y * 1.7 + math.sin(x * 0.31) * 2.0)
    v = 150 + streak
    px, py = x % 32, y % 32
    if px in (0, 31) or py in (0, 31):
        v = 95
    if (px - 4) ** 2 + (py - 4) ** 2 <= 3 or (px - 27) ** 2 + (py - 27) ** 2 <= 3:
        v = 200
    return (v, v * 1.02, v * 1.08, 255)


def spark(x, y):
    # A soft four-pointed star for sparks and the transformation flash; white, shape in alpha.
    dx, dy = (x - 15.5) / 15.5, (y - 15.5) / 15.5
    r = math.hypot(dx, dy)
    glow = max(0.0, 1.0 - r) ** 2
    rays = max(0.0, 1.0 - abs(dx) * 8) * max(0.0, 1.0 - abs(dy)) + max(0.0, 1.0 - abs(dy) * 8) * max(0.0, 1.0 - abs(dx))
    a = min(1.0, glow + 0.6 * rays)
    return (255, 255, 255, 255 * a)


def star(x, y):
    """A white five-pointed star on clear ground (tinted by the image that shows it), edges smoothed
    by 4 x 4 samples per pixel."""
    size = 64
    outer, inner = 0.48, 0.2
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        points.append((0.5 + r * math.cos(a), 0.53 - r * math.sin(a)))

    def inside(px, py):
        hit = False
        for i in range(10):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    covered = sum(inside((x + (i + 0.5) / 4) / size, (y + (j + 0.5) / 4) / size) for i in range(4) for j in range(4))
    return (255, 255, 255, 255 * covered / 16)


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]  # a folder to write into instead (the committed-files check)
    os.makedirs(OUT, exist_ok=True)
    write_png("Checker", 64, 64, checker)
    write_png("Metal", 64, 64, metal)
    write_png("Spark", 32, 32, spark)
    write_png("Star", 64, 64, star)


if __name__ == "__main__":
    main()
