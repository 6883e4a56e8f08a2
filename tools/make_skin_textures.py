#!/usr/bin/env python3
"""Writes the character skin textures into assets/textures/ (Skin0 ... Skin4).

One texture per skin index the shop can store in "setTexture"; every player form's skinnable
material takes the texture of the chosen index. Pure Python, deterministic; the PNGs are committed:
    python3 tools/make_skin_textures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_render_textures  # noqa: E402
from make_render_textures import write_png  # noqa: E402


def plates(base, seam):
    def pixel(x, y):
        px, py = x % 32, y % 32
        if px in (0, 31) or py in (0, 31):
            return (*seam, 255)
        shade = 1.0 - 0.12 * ((px + py) / 62.0)
        return (*(c * shade for c in base), 255)
    return pixel


def stripes(base, stripe):
    def pixel(x, y):
        on = ((x + y) // 8) % 4 == 0
        return (*(stripe if on else base), 255)
    return pixel


def hexes(base, edge):
    def pixel(x, y):
        row = y // 12
        col = (x + (6 if row % 2 else 0)) // 12
        cx, cy = (x + (6 if row % 2 else 0)) % 12, y % 12
        near = cx in (0, 11) or cy in (0, 11)
        tone = 0.9 + 0.1 * ((row * 7 + col * 3) % 3) / 2.0
        c = edge if near else tuple(v * tone for v in base)
        return (*c, 255)
    return pixel


def camo(base, spot, dark):
    def pixel(x, y):
        a = (x * 7 + y * 3) % 23 < 9
        b = (x * 5 - y * 11) % 29 < 7
        c = spot if a and not b else (dark if b else base)
        return (*c, 255)
    return pixel


def circuit(base, trace):
    def pixel(x, y):
        px, py = x % 16, y % 16
        on = (py == 4 and px < 11) or (px == 10 and 4 <= py <= 12) or (py == 12 and px >= 10)
        pad = (px - 2) ** 2 + (py - 4) ** 2 <= 2
        return (*(trace if on or pad else base), 255)
    return pixel


def main():
    if len(sys.argv) > 1:
        make_render_textures.OUT = sys.argv[1]  # a folder to write into instead (the committed-files check)
    write_png("Skin0", 64, 64, plates((70, 110, 170), (35, 50, 80)))
    write_png("Skin1", 64, 64, stripes((150, 40, 35), (235, 225, 210)))
    write_png("Skin2", 64, 64, hexes((205, 165, 60), (90, 70, 25)))
    write_png("Skin3", 64, 64, camo((215, 228, 236), (140, 190, 220), (70, 100, 130)))
    write_png("Skin4", 64, 64, circuit((32, 36, 40), (60, 220, 120)))


if __name__ == "__main__":
    main()
