#!/usr/bin/env python3
"""Writes the interface theme's panel art into assets/textures/ui/.

The panel is white, so every widget tints it with its own colour: a rounded rectangle with a light rim
at the top, a darker rim at the bottom, a soft vertical shading and a thin bright border, drawn in nine
slices by the UI (assets/resources/UiTheme.json names it and the slice width). Pure Python (zlib only),
deterministic; the PNG is committed, so run this only after changing the look:
    python3 tools/make_ui_textures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "ui")
SIZE = 64        # the whole panel, texels
RADIUS = 14.0    # corner radius, texels (inside the 16-texel corner slice)
BORDER = 2.0     # bright border width, texels
SUPERSAMPLE = 4  # per axis, for smooth corner edges


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y = 0 at the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def distance_inside(px, py):
    """Distance from a point to the rounded rectangle's edge, positive inside."""
    half = SIZE / 2.0
    qx = abs(px - half) - (half - RADIUS)
    qy = abs(py - half) - (half - RADIUS)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)
    return RADIUS - outside


OUTLINE = 1.0  # dark outer line, texels: the panel reads against a bright sky as well as a dark street


def panel(x, y):
    n = SUPERSAMPLE * SUPERSAMPLE
    level = 0.0
    coverage = 0.0
    # Top-lit: the upper part brighter than the lower, as a raised plate reads.
    shade = 0.95 - 0.25 * (y / (SIZE - 1))
    for sy in range(SUPERSAMPLE):
        for sx in range(SUPERSAMPLE):
            d = distance_inside(x + (sx + 0.5) / SUPERSAMPLE, y + (sy + 0.5) / SUPERSAMPLE)
            if d <= 0:
                continue
            coverage += 1
            if d < OUTLINE:
                level += 0.35
            elif d < OUTLINE + BORDER:
                level += 1.0
            else:
                level += shade
    if coverage == 0:
        return (255, 255, 255, 0)
    value = 255 * level / coverage
    return (value, value, value, 255 * coverage / n)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "Panel.png"), SIZE, SIZE, panel)


if __name__ == "__main__":
    main()
