#!/usr/bin/env python3
"""Writes the city's surface textures into assets/textures/.

Facades (FacadeBlock, FacadeTower, FacadeLow): one storey of two window bays per repeat (the tower's
glass wall two storeys), each with a normal map (frames stand out, glass sits back in its reveal)
and a metallic-roughness map (glass smooth, concrete and brick rough). Ground: Asphalt, Paving and
Grass, CityGround (the streets painted on the ground, one 80 m tile a block: pavements, lane dashes,
edge lines and zebra crossings at every junction). CityProps is the colour palette the street furniture and trees of
tools/models/CityProps.py paint their faces with, one 16 x 16 cell a colour, with its glow and
metallic-roughness cells.

The city map (assets/templates/City.json, written by tools/make_city.py) uses them through the
materials in assets/materials/. Pure Python, deterministic; the PNGs are committed:
    python3 tools/make_city_textures.py
tools/check_city.py writes them again into a temporary folder and compares.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_render_textures  # noqa: E402


def noise(x, y, seed):
    # A cheap hash noise in 0..1, stable across runs.
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n & 0xFFFF) / 65535.0


def smooth_noise(x, y, cell, seed):
    # Value noise over a grid of `cell` pixels, bilinear between the corners.
    gx, gy = x // cell, y // cell
    fx, fy = (x % cell) / cell, (y % cell) / cell
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = noise(gx, gy, seed), noise(gx + 1, gy, seed)
    c, d = noise(gx, gy + 1, seed), noise(gx + 1, gy + 1, seed)
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


class Surface:
    """A texture made per pixel: colour, height (for the normal map), roughness and metallic."""

    def __init__(self, width, height, texel):
        self.w, self.h = width, height
        self.color = [None] * (width * height)
        self.height = [0.0] * (width * height)
        self.rough = [0.8] * (width * height)
        self.metal = [0.0] * (width * height)
        for y in range(height):
            for x in range(width):
                c, hgt, r, m = texel(x, y)
                i = y * width + x
                self.color[i], self.height[i], self.rough[i], self.metal[i] = c, hgt, r, m

    def write(self, name, bump=1.0):
        w, h = self.w, self.h
        make_render_textures.write_png(name, w, h, lambda x, y: tuple(self.color[y * w + x]) + (255,))
        if bump is None:
            return
        hs = self.height

        def normal(x, y):
            # Central differences, wrapping at the edges as the texture repeats; y runs down the
            # image and up the surface, so the green channel takes the downward slope.
            dx = hs[y * w + (x + 1) % w] - hs[y * w + (x - 1) % w]
            dy = hs[((y + 1) % h) * w + x] - hs[((y - 1) % h) * w + x]
            nx, ny, nz = -dx * bump, dy * bump, 1.0
            k = 1.0 / math.sqrt(nx * nx + ny * ny + nz * nz)
            return (128 + 127 * nx * k, 128 + 127 * ny * k, 128 + 127 * nz * k, 255)

        make_render_textures.write_png(name + "Normal", w, h, normal)
        make_render_textures.write_png(
            name + "MR", w, h, lambda x, y: (255, 255 * self.rough[y * w + x], 255 * self.metal[y * w + x], 255))


def window_bay(px, py, bw, bh, lit, seed, frame=(0.9, 0.9, 0.88), glass_tone=1.0):
    """One window in its bay (pixel px, py inside a bw x bh bay): reveal, frame, mullion, sill.
    Answers (colour, height, roughness, metallic) or None outside the window."""
    left, right = int(bw * 0.2), int(bw * 0.8)
    top, bottom = int(bh * 0.18), int(bh * 0.78)
    if not (left <= px < right and top <= py < bottom + 4):
        return None
    if py >= bottom:  # the sill sticks out below the opening
        if left - 3 <= px < right + 3:
            return ((200, 196, 188), 1.0, 0.7, 0.0)
        return None
    edge = min(px - left, right - 1 - px, py - top, bottom - 1 - py)
    if edge < 3:  # the reveal: the wall turning in towards the glass
        shade = 0.55 + 0.1 * edge
        return ((150 * shade, 146 * shade, 140 * shade), 0.15 * edge, 0.85, 0.0)
    mid = (left + right) // 2
    if edge < 6 or abs(px - mid) < 2 or abs(py - (top + (bottom - top) // 3)) < 2:
        f = tuple(255 * c for c in frame)
        return (f, 0.35, 0.45, 0.1)
    # Glass: the sky's reflection darkening downwards, a lit room now and then, blinds in some.
    t = (py - top) / (bottom - top)
    if lit:
        warm = 0.9 + 0.1 * noise(px // 6, py // 6, seed)
        return ((235 * warm, 205 * warm, 140 * warm), -0.2, 0.12, 0.0)
    blind = noise(seed, 7, 11) > 0.6 and t < 0.25 + 0.4 * noise(seed, 3, 12)
    if blind:
        return ((190, 184, 170), -0.1, 0.6, 0.0)
    sky = (1.0 - 0.45 * t) * glass_tone
    streak = 0.08 * math.sin((px + py * 0.6) * 0.25)
    return ((62 * sky + 40 * streak, 86 * sky + 40 * streak, 118 * sky + 40 * streak), -0.25, 0.06, 0.6)


def facade_block(x, y):
    # 256 x 128: two bays of rendered concrete, a floor line at the bottom.
    bay, px = x // 128, x % 128
    w = window_bay(px, y, 128, 128, noise(bay, 1, 40) > 0.72, bay + 3)
    if w:
        return w
    grain = 0.92 + 0.06 * noise(x, y, 5) + 0.04 * smooth_noise(x, y, 16, 6)
    if y >= 122:  # the floor slab's edge
        return ((170 * grain, 166 * grain, 158 * grain), 0.6, 0.8, 0.0)
    return ((214 * grain, 208 * grain, 196 * grain), 0.5 + 0.05 * noise(x, y, 7), 0.9, 0.0)


def facade_low(x, y):
    # 256 x 128: two bays of brick with wide windows under a concrete lintel.
    bay, px = x // 128, x % 128
    w = window_bay(px, y, 128, 128, noise(bay, 2, 41) > 0.8, bay + 9, frame=(0.25, 0.27, 0.3), glass_tone=0.9)
    if w:
        return w
    if 18 <= px < 110 and 17 <= y < 23:  # the lintel over the opening
        return ((196, 192, 184), 0.9, 0.75, 0.0)
    row = y // 8
    brick = (x + (row % 2) * 12) // 24
    joint = y % 8 == 0 or (x + (row % 2) * 12) % 24 == 0
    if joint:
        return ((168, 160, 150), 0.2, 0.95, 0.0)
    tone = 0.85 + 0.2 * noise(brick, row, 8) + 0.04 * noise(x, y, 9)
    return ((150 * tone, 84 * tone, 62 * tone), 0.55 + 0.05 * noise(x, y, 10), 0.9, 0.0)


def facade_tower(x, y):
    # 256 x 256: a glass curtain wall, two storeys of two bays, aluminium mullions and spandrels.
    storey, sy = y // 128, y % 128
    bay, sx = x // 128, x % 128
    if sx < 6 or sx >= 122:  # the vertical mullion between bays
        return ((196, 200, 206), 0.9, 0.3, 0.9)
    if sy < 8 or sy >= 100:  # the spandrel panel over the floor slab
        tone = 0.95 + 0.05 * noise(x // 4, y // 4, 13)
        if sy in (8, 99):
            return ((120, 124, 130), 0.6, 0.3, 0.9)
        return ((150 * tone, 156 * tone, 166 * tone), 0.7, 0.35, 0.8)
    if abs(sx - 64) < 2:
        return ((180, 184, 190), 0.7, 0.3, 0.9)
    lit = noise(bay, storey, 42) > 0.78
    t = (sy - 8) / 92
    if lit:
        warm = 0.85 + 0.15 * noise(sx // 8, sy // 8, storey)
        return ((220 * warm, 200 * warm, 150 * warm), 0.0, 0.1, 0.0)
    sky = 1.0 - 0.35 * t + 0.1 * math.sin((x * 0.6 + y) * 0.03)
    return ((70 * sky, 104 * sky, 140 * sky), 0.0, 0.05, 0.7)


def asphalt(x, y):
    grain = 0.85 + 0.3 * noise(x, y, 1)
    patch = 0.9 + 0.1 * smooth_noise(x, y, 32, 2)
    v = 70 * grain * patch
    stone = noise(x, y, 3) > 0.93
    return ((v * 1.3, v * 1.3, v * 1.32) if stone else (v, v, v * 1.04), (0.6 if stone else 0.3) + 0.2 * grain, 0.9, 0.0)


def paving(x, y):
    # Square slabs (32 px) with sunk joints, each slab its own tone.
    px, py = x % 32, y % 32
    if px < 2 or py < 2:
        return ((112, 108, 102), 0.0, 0.95, 0.0)
    tone = 0.88 + 0.12 * noise(x // 32, y // 32, 2) + 0.04 * noise(x, y, 3)
    edge = min(px - 2, 31 - px, py - 2, 31 - py)
    return ((176 * tone, 170 * tone, 160 * tone), min(1.0, 0.5 + 0.2 * edge), 0.85, 0.0)


def grass(x, y):
    v = noise(x, y, 6)
    patch = smooth_noise(x, y, 24, 4)
    blade = noise(x // 2, y, 5)
    return ((62 + 28 * v + 18 * patch, 104 + 36 * v + 22 * patch, 52 + 14 * v),
            0.4 * blade + 0.3 * patch, 0.95, 0.0)


GROUND_PX = 1024
GROUND_M = 80.0  # the ground repeats with the blocks: one tile from a block's centre to the next


def ground(x, y):
    # One 80 m tile of the city's ground, 12.8 px a metre, with the junction of two streets at its
    # centre: each 16 m street is a 2 m pavement of slabs, the kerb's gutter, a carriageway with solid
    # edge lines and a dashed centre line, and a zebra crossing with its stop line at every junction.
    # Symmetric about the centre both ways, so it lines up however the ground's faces turn it.
    mx, my = (x + 0.5) * GROUND_M / GROUND_PX, (y + 0.5) * GROUND_M / GROUND_PX
    ax, ay = abs(mx - 40), abs(my - 40)
    # A finer, flatter grain than the plain asphalt's: seen from a car's height it would look coarse.
    v = 66 * (0.94 + 0.1 * noise(x, y, 21)) * (0.93 + 0.07 * smooth_noise(x, y, 64, 22))
    v = int(v) // 2 * 2  # even levels only: the same look in a smaller file
    base = ((v, v, int(v * 1.04)), 0.5, 0.9, 0.0)
    if ax >= 8 and ay >= 8 or (ax < 8 and ay < 8):
        return base  # inside a block (under its paving) or in a junction
    across, run = (ax, ay - 8) if ax < 8 else (ay, ax - 8)
    along = (my if ax < 8 else mx)
    side = (mx if ax < 8 else my) - 40
    if across >= 6:  # the pavement, slabs of 0.5 m
        sx, sy = side * 2 + 100, along * 2  # in slabs of 0.5 m
        if sx % 1.0 < 0.16 or sy % 1.0 < 0.16:
            return ((118, 114, 108), 0.0, 0.95, 0.0)
        tone = 0.88 + 0.12 * noise(int(sx), int(sy), 2) + 0.04 * noise(x, y, 3)
        return ((176 * tone, 170 * tone, 160 * tone), 0.6, 0.85, 0.0)
    white = (228, 228, 220)
    if across >= 5.6:  # the gutter along the kerb
        return (tuple(c * 0.8 for c in base[0]), 0.0, 0.8, 0.0)
    if 0.75 <= run < 4.25 and across < 5.2 and (side + 5.2) % 1.0 < 0.55:
        return (white, 0.7, 0.6, 0.0)
    if 4.25 <= run < 4.75 and across < 5.2:  # stop line
        return (white, 0.7, 0.6, 0.0)
    if run >= 4.75:
        if 4.9 <= across < 5.2:
            return (white, 0.7, 0.6, 0.0)
        if across < 0.13 and run >= 5.5 and (run - 5.5) % 6 < 3:
            return ((236, 206, 90), 0.7, 0.6, 0.0)
    return base


PALETTE = [
    # (name, colour, roughness, metallic, glow) in the order of tools/models/CityProps.py's cells.
    ("Iron", (58, 62, 66), 0.45, 0.9, None),
    ("Steel", (170, 176, 182), 0.35, 0.9, None),
    ("LampGlow", (255, 236, 190), 0.3, 0.0, (255, 226, 160)),
    ("Wood", (140, 96, 58), 0.8, 0.0, None),
    ("Bark", (84, 64, 48), 0.95, 0.0, None),
    ("Leaf", (70, 118, 52), 0.8, 0.0, None),
    ("LeafLight", (104, 150, 64), 0.8, 0.0, None),
    ("LeafDark", (48, 92, 44), 0.85, 0.0, None),
    ("Concrete", (170, 166, 158), 0.9, 0.0, None),
    ("BinGreen", (46, 96, 72), 0.55, 0.2, None),
    ("Red", (186, 44, 36), 0.5, 0.1, None),
    ("Glass", (120, 150, 170), 0.1, 0.5, None),
    ("Yellow", (226, 182, 40), 0.5, 0.1, None),
    ("Rubber", (32, 32, 34), 0.9, 0.0, None),
    ("White", (230, 230, 226), 0.6, 0.0, None),
    ("Soil", (92, 72, 54), 1.0, 0.0, None),
]


def palette_cell(x, y):
    k = (y // 16) * 4 + x // 16
    return PALETTE[k] if k < len(PALETTE) else PALETTE[0]


def main():
    if len(sys.argv) > 1:
        make_render_textures.OUT = sys.argv[1]  # a folder to write into instead (the committed-files check)
    Surface(256, 128, facade_block).write("FacadeBlock", bump=4.0)
    Surface(256, 128, facade_low).write("FacadeLow", bump=4.0)
    Surface(256, 256, facade_tower).write("FacadeTower", bump=3.0)
    Surface(128, 128, asphalt).write("Asphalt", bump=None)
    Surface(128, 128, paving).write("Paving", bump=3.0)
    Surface(128, 128, grass).write("Grass", bump=None)
    Surface(GROUND_PX, GROUND_PX, ground).write("CityGround", bump=None)
    make_render_textures.write_png("CityProps", 64, 64, lambda x, y: palette_cell(x, y)[1] + (255,))
    make_render_textures.write_png("CityPropsGlow", 64, 64, lambda x, y: (palette_cell(x, y)[4] or (0, 0, 0)) + (255,))
    make_render_textures.write_png(
        "CityPropsMR", 64, 64, lambda x, y: (255, 255 * palette_cell(x, y)[2], 255 * palette_cell(x, y)[3], 255))


if __name__ == "__main__":
    main()
