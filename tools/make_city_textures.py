#!/usr/bin/env python3
"""Writes the city's surface textures into assets/textures/ (Asphalt, Paving, Facade, Grass).

The city map (assets/templates/City.json, written by tools/make_city.py) uses them through the
materials in assets/materials/. Pure Python, deterministic; the PNGs are committed:
    python3 tools/make_city_textures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_render_textures import write_png  # noqa: E402


def noise(x, y, seed):
    # A cheap hash noise in 0..1, stable across runs.
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n & 0xFFFF) / 65535.0


def asphalt(x, y):
    v = 58 + 18 * noise(x, y, 1) + 6 * math.sin(x * 0.7 + y * 0.3)
    return (v, v, v * 1.04, 255)


def paving(x, y):
    # Square slabs with darker joints, each slab a slightly different tone.
    px, py = x % 16, y % 16
    if px == 0 or py == 0:
        return (118, 114, 108, 255)
    tone = 0.9 + 0.1 * noise(x // 16, y // 16, 2) + 0.03 * noise(x, y, 3)
    return (172 * tone, 166 * tone, 156 * tone, 255)


def facade(x, y):
    # One storey and bay per 16 x 16 cell: a lit or dark window in a concrete frame.
    px, py = x % 16, y % 16
    bay, storey = x // 16, y // 16
    if 3 <= px <= 12 and 4 <= py <= 13:
        if noise(bay, storey, 4) > 0.7:
            return (230, 205, 140, 255)
        sky = 0.85 + 0.15 * (py - 4) / 9.0
        return (70 * sky, 90 * sky, 120 * sky, 255)
    v = 205 + 20 * noise(x, y, 5)
    return (v, v * 0.98, v * 0.95, 255)


def grass(x, y):
    v = noise(x, y, 6)
    patch = 0.5 + 0.5 * math.sin(x * 0.21) * math.cos(y * 0.17)
    return (70 + 25 * v + 10 * patch, 110 + 30 * v + 15 * patch, 58 + 15 * v, 255)


def main():
    write_png("Asphalt", 64, 64, asphalt)
    write_png("Paving", 64, 64, paving)
    write_png("Facade", 64, 64, facade)
    write_png("Grass", 64, 64, grass)


if __name__ == "__main__":
    main()
