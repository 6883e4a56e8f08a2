#!/usr/bin/env python3
"""Writes the interface's art into assets/textures/ui/.

All but the logo share one atlas, UiAtlas (`--regions` prints where each picture lies in it):
- Panel: the theme's plate. It is white, so every widget tints it with its own colour: a rounded
  rectangle with a light rim at the top, a darker rim at the bottom, a soft vertical shading and a thin
  bright border, drawn in nine slices by the UI (assets/resources/UiTheme.json names it and the slice
  width).
- Icon*: the pictures of the HUD's form, weapon and move buttons. White glyphs with a dark outline, so
  they read on every plate colour and over a bright sky; one stroke weight for all of them, drawn from
  distance functions so the edges stay clean at thumb size.
- BarFrame, BarBack, BarFill: the health and stamina bars' glass frame (rim, gloss, tenth ticks), the
  dark tube behind the fill, and the fill's shading, which the bar tints.
- Logo: the game's name in bevelled, outlined steel lettering over an orange speed stripe.

Pure Python (zlib only), deterministic; the PNGs are committed, so run this only after changing the
look:  python3 tools/make_ui_textures.py
`--check` draws everything again and compares it with the committed pictures, pixel for pixel.
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "ui")
SIZE = 64        # the whole panel, texels
RADIUS = 14.0    # corner radius, texels (inside the 16-texel corner slice)
BORDER = 2.0     # bright border width, texels
SUPERSAMPLE = 4  # per axis, for smooth corner edges


def raster(width, height, pixel):
    """The picture's rows as PNG scanlines (filter byte, then RGBA); pixel(x, y) -> (r, g, b, a) in
    0..255, y = 0 at the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))
    return bytes(rows)


def write_png(path, width, height, rows):

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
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


# ---------------------------------------------------------------------------------------------------
# Shapes as signed distances (negative inside), in a 100 x 100 design square with y running down.

def seg(a, b, r):
    """A stroke from a to b with round ends, r = half its width."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def d(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def path(points, r):
    return union(*[seg(points[i], points[i + 1], r) for i in range(len(points) - 1)])


def circle(c, r):
    cx, cy = c
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(c, r, half_width):
    inner = circle(c, r)
    return lambda x, y: abs(inner(x, y)) - half_width


def box(c, half, rounding=0.0):
    cx, cy = c
    hx, hy = half[0] - rounding, half[1] - rounding

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - rounding
    return d


def poly(points):
    """Any simple polygon: the distance to its nearest edge, signed by the even-odd rule."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - t * ex, wy - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), -min(h(x, y) for h in holes))


def rotated(shape, degrees, centre=(50.0, 50.0)):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    cx, cy = centre

    def d(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + c * dx + s * dy, cy - s * dx + c * dy)
    return d


def mirrored(points):
    return [(100.0 - x, y) for x, y in points]


STROKE = 7.0  # half width of every line-drawn part of an icon, design units


def icon_robot():
    head = box((50, 57), (27, 23), 8)
    eyes = [box((39, 53), (6, 5), 2), box((61, 53), (6, 5), 2)]
    mouth = box((50, 68), (13, 2.5), 1)
    ears = [box((19, 57), (5, 10), 2), box((81, 57), (5, 10), 2)]
    antenna = union(seg((50, 34), (50, 19), 3.5), circle((50, 15), 6))
    return union(cut(head, *eyes, mouth), *ears, antenna)


def icon_car():
    body = box((50, 60), (42, 12), 6)
    cabin = poly([(26, 50), (37, 32), (65, 32), (78, 50)])
    windows = [poly([(35, 47), (41, 37), (48, 37), (48, 47)]), poly([(53, 47), (53, 37), (62, 37), (69, 47)])]
    arches = [circle((29, 72), 14), circle((71, 72), 14)]
    wheels = [circle((29, 72), 10.5), circle((71, 72), 10.5)]
    hubs = [circle((29, 72), 3.5), circle((71, 72), 3.5)]
    return union(cut(union(body, cabin), *windows, *arches), cut(union(*wheels), *hubs))


def icon_jet():
    fuselage = seg((50, 12), (50, 84), 7.5)
    wing_side = [(50, 34), (90, 62), (90, 71), (50, 60)]
    wings = union(poly(wing_side), poly(mirrored(wing_side)))
    tail_side = [(50, 72), (69, 86), (69, 92), (50, 88)]
    tail = union(poly(tail_side), poly(mirrored(tail_side)))
    canopy = seg((50, 22), (50, 32), 2.5)
    return cut(union(fuselage, wings, tail), canopy)


def icon_rocket():
    body = box((50, 55), (11, 24), 3)
    nose = poly([(39, 32), (50, 9), (61, 32)])
    fin = [(39, 60), (25, 82), (39, 77)]
    fins = union(poly(fin), poly(mirrored(fin)))
    flame = poly([(43, 83), (50, 97), (57, 83)])
    band = box((50, 40), (13, 1.8))
    return rotated(cut(union(body, nose, fins, flame), band), -40)


def icon_missiles():
    reticle = ring((50, 50), 29, 4.5)
    ticks = [seg((50, 6), (50, 27), 4.5), seg((50, 73), (50, 94), 4.5),
             seg((6, 50), (27, 50), 4.5), seg((73, 50), (94, 50), 4.5)]
    return union(reticle, circle((50, 50), 8), *ticks)


def icon_beam():
    emitter = cut(circle((24, 50), 17), circle((24, 50), 6.5))
    core = box((64, 50), (32, 7.5), 3)
    rays = [seg((44, 30), (88, 30), 3.5), seg((44, 70), (88, 70), 3.5)]
    return union(emitter, core, *rays)


def icon_punch():
    palm = box((52, 62), (26, 22), 9)
    knuckles = union(*[circle((x, 40), 9.5) for x in (32, 45.5, 59, 72.5)])
    fist = union(palm, knuckles)
    grooves = [seg((x, 33), (x, 52), 1.8) for x in (38.75, 52.25, 65.75)]
    thumb = path([(26, 56), (50, 56), (56, 66)], 1.8)
    wrist = box((52, 90), (17, 7), 2)
    motion = [seg((6, 48), (16, 48), 3), seg((4, 64), (16, 64), 3)]
    return union(cut(fist, *grooves, thumb), wrist, *motion)


def icon_kick():
    shin = box((42, 32), (13, 26), 4)
    foot = union(box((42, 56), (13, 14), 4), box((60, 68), (30, 12), 10))
    sole = seg((28, 76), (88, 76), 2)
    cuff = seg((28, 14), (56, 14), 2)
    motion = [seg((6, 40), (20, 40), 3), seg((4, 56), (20, 56), 3), seg((6, 72), (20, 72), 3)]
    return union(rotated(cut(union(shin, foot), sole, cuff), 12, (42, 40)), *motion)


def icon_jump():
    arrow = poly([(50, 8), (80, 40), (61, 40), (61, 68), (39, 68), (39, 40), (20, 40)])
    ground = seg((16, 88), (84, 88), 5)
    return union(arrow, ground)


def icon_boost():
    first = path([(22, 24), (46, 50), (22, 76)], STROKE + 1.5)
    second = path([(52, 24), (76, 50), (52, 76)], STROKE + 1.5)
    return union(first, second)


def icon_up():
    return union(path([(20, 58), (50, 28), (80, 58)], STROKE + 2), path([(30, 80), (50, 60), (70, 80)], STROKE - 1))


def icon_down():
    return union(path([(20, 42), (50, 72), (80, 42)], STROKE + 2), path([(30, 20), (50, 40), (70, 20)], STROKE - 1))


def icon_guns():
    def bullet(x):
        body = box((x, 64), (8, 20), 1.5)
        tip = poly([(x - 8, 46), (x - 6.5, 33), (x, 21), (x + 6.5, 33), (x + 8, 46)])
        return cut(union(body, tip), seg((x - 10, 72), (x + 10, 72), 1.6))
    return union(bullet(26), bullet(50), bullet(74))


def icon_bomb():
    shell = circle((45, 60), 28)
    cap = rotated(box((45, 30), (9, 6), 2), -35, (45, 60))
    shine = seg((30, 55), (36, 44), 3)
    fuse = path([(62, 36), (68, 26), (76, 22)], 3.2)
    spark = union(seg((84, 10), (84, 30), 2.5), seg((74, 20), (94, 20), 2.5), seg((77, 13), (91, 27), 2),
                  seg((77, 27), (91, 13), 2))
    return union(cut(union(shell, cap), shine), fuse, spark)


def icon_pause():
    return union(box((35, 50), (10, 30), 3), box((65, 50), (10, 30), 3))


ICONS = {
    "IconRobot": icon_robot, "IconCar": icon_car, "IconJet": icon_jet,
    "IconRocket": icon_rocket, "IconMissiles": icon_missiles, "IconBeam": icon_beam,
    "IconPunch": icon_punch, "IconKick": icon_kick, "IconJump": icon_jump, "IconBoost": icon_boost,
    "IconUp": icon_up, "IconDown": icon_down, "IconGuns": icon_guns, "IconBomb": icon_bomb,
    "IconPause": icon_pause,
}

ICON_SIZE = 128          # texels
ICON_MARGIN = 6.0        # texels kept clear around the design square, for the outline
ICON_OUTLINE = 4.0       # dark outline, texels
INK = (18, 22, 30)


def smooth(edge, d):
    """Coverage of a layer whose edge is at distance `edge`, anti-aliased over one texel."""
    return max(0.0, min(1.0, 0.5 - (d - edge)))


def draw_icon(shape):
    scale = 100.0 / (ICON_SIZE - 2 * ICON_MARGIN)

    def pixel(x, y):
        ux = (x + 0.5 - ICON_MARGIN) * scale
        uy = (y + 0.5 - ICON_MARGIN) * scale
        d = shape(ux, uy) / scale  # texels
        fill = smooth(0.0, d)
        alpha = smooth(ICON_OUTLINE, d)
        if alpha <= 0.0:
            return (255, 255, 255, 0)
        # Lit from above like the plates: the glyph's lower part a shade darker.
        light = 255 * (1.0 - 0.16 * (uy / 100.0))
        value = [light * fill + ink * (1.0 - fill) for ink in INK]
        return (value[0], value[1], value[2], 255 * alpha)
    return pixel


# ---------------------------------------------------------------------------------------------------
# Bars: a frame drawn over the fill, and the fill's own shading.

BAR_W, BAR_H = 384, 26
BAR_RADIUS = 8.0


def bar_frame(x, y):
    half_w, half_h = BAR_W / 2.0, BAR_H / 2.0
    d = -box((half_w, half_h), (half_w - 1.0, half_h - 1.0), BAR_RADIUS)(x + 0.5, y + 0.5)  # positive inside
    if d <= -1.0:
        return (0, 0, 0, 0)
    cover = max(0.0, min(1.0, d + 1.0))
    if d < 1.5:      # dark outer line
        return (14, 16, 22, 255 * cover)
    if d < 3.5:      # bright metal rim, lit at the top
        v = 235 - 70 * (y / (BAR_H - 1))
        return (v, v, v + 8, 255)
    if d < 4.5:      # inner shadow line, sets the glass into the rim
        return (10, 12, 18, 200)
    # The glass: a gloss over the upper third, tenth ticks over the lower half.
    u = (x + 0.5) / BAR_W
    tick = abs(u * 10.0 - round(u * 10.0)) * BAR_W / 10.0
    if 0 < round(u * 10.0) < 10 and tick < 1.0 and y > BAR_H * 0.5:
        return (8, 10, 16, 150)
    if y < BAR_H * 0.42:
        return (255, 255, 255, 70 * (1.0 - y / (BAR_H * 0.42)))
    return (0, 0, 0, 0)


def bar_back(x, y):
    """The empty tube behind the fill: the frame's rounded shape, dark glass, a little lighter below."""
    half_w, half_h = BAR_W / 2.0, BAR_H / 2.0
    d = -box((half_w, half_h), (half_w - 1.0, half_h - 1.0), BAR_RADIUS)(x + 0.5, y + 0.5)
    cover = max(0.0, min(1.0, d + 1.0))
    v = 10 + 22 * (y / (BAR_H - 1))
    return (v, v + 2, v + 8, 255 * cover)


def bar_fill(x, y):
    t = (y + 0.5) / BAR_H
    v = 255 * (1.0 - 0.42 * t) if t > 0.25 else 255 * (0.9 + 0.1 * t / 0.25)
    return (v, v, v, 255)


# ---------------------------------------------------------------------------------------------------
# The logo: stroke lettering (centre lines in a 100-unit cap height), slanted, bevelled and outlined.

LETTERS = {
    "V": (60, [[(0, 0), (30, 100), (60, 0)]]),
    "E": (52, [[(52, 0), (0, 0), (0, 100), (52, 100)], [(0, 50), (40, 50)]]),
    "L": (50, [[(0, 0), (0, 100), (50, 100)]]),
    "S": (56, [[(56, 0), (10, 0), (0, 10), (0, 40), (10, 50), (46, 50), (56, 60), (56, 90), (46, 100), (0, 100)]]),
    "T": (60, [[(0, 0), (60, 0)], [(30, 0), (30, 100)]]),
    "R": (56, [[(0, 100), (0, 0), (46, 0), (56, 10), (56, 40), (46, 50), (0, 50)], [(30, 50), (58, 100)]]),
    "A": (62, [[(0, 100), (31, 0), (62, 100)], [(13, 64), (49, 64)]]),
    "N": (56, [[(0, 100), (0, 0), (56, 100), (56, 0)]]),
    "D": (58, [[(0, 0), (0, 100), (40, 100), (58, 82), (58, 18), (40, 0), (0, 0)]]),
}
LOGO_TEXT = "VELSTRAND"
LOGO_W, LOGO_H = 1024, 256
STROKE_R = 10.5      # half the letters' stroke, units
SPACING = 9.0        # between letters' strokes, units
SLANT = 0.2          # x shift per unit of height
STRIPE_Y = 128.0     # the speed stripe under the letters, units
STRIPE_R = 4.5
LOGO_OUTLINE = 5.0   # texels
LOGO_RIM = 2.5       # orange inner rim, texels
LOGO_GLOW = 9.0      # soft dark halo outside the outline, texels


def logo_layout():
    """(segments of the letters, segment of the stripe, units -> texels scale, origin in texels)."""
    segments = []
    x = 0.0
    for ch in LOGO_TEXT:
        width, strokes = LETTERS[ch]
        for line in strokes:
            for a, b in zip(line, line[1:]):
                segments.append(((x + a[0], a[1]), (x + b[0], b[1])))
        x += width + 2 * STROKE_R + SPACING
    text_w = x - SPACING - 2 * STROKE_R
    stripe = ((-6.0, STRIPE_Y), (text_w + 6.0, STRIPE_Y))
    span_w = text_w + 2 * STROKE_R + SLANT * (STRIPE_Y + STRIPE_R + STROKE_R)
    span_h = STRIPE_Y + STRIPE_R + STROKE_R
    margin = LOGO_OUTLINE + LOGO_GLOW + 2
    scale = min((LOGO_W - 2 * margin) / span_w, (LOGO_H - 2 * margin) / span_h)
    origin = ((LOGO_W - span_w * scale) / 2 + STROKE_R * scale, (LOGO_H - span_h * scale) / 2 + STROKE_R * scale)
    return segments, stripe, scale, origin


def nearest(segments, x, y):
    """Distance to the nearest centre line and the direction from it (unit vector)."""
    best, nx, ny = float("inf"), 0.0, -1.0
    for (ax, ay), (bx, by) in segments:
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = x - ax - t * dx, y - ay - t * dy
        dist = math.hypot(px, py)
        if dist < best:
            best = dist
            nx, ny = (px / dist, py / dist) if dist > 1e-9 else (0.0, -1.0)
    return best, nx, ny


LIGHT = (-0.42, -0.62, 0.66)  # from the upper left, y down


def bevel(depth, nx, ny):
    """Brightness of a bevelled stroke: flat on top, sloping out over its outer 45 %."""
    slope = max(0.0, (depth - 0.55) / 0.45) * 1.6
    n = (nx * slope, ny * slope, 1.0)
    length = math.sqrt(n[0] ** 2 + n[1] ** 2 + 1.0)
    lit = (n[0] * LIGHT[0] + n[1] * LIGHT[1] + n[2] * LIGHT[2]) / length
    return max(0.15, min(1.35, lit / LIGHT[2]))


def draw_logo():
    segments, stripe, scale, origin = logo_layout()
    # Cull per texel row band: only the segments near a row can be nearest.
    reach = STROKE_R + (LOGO_OUTLINE + LOGO_GLOW + 2) / scale

    def to_units(x, y):
        uy = (y + 0.5 - origin[1]) / scale
        ux = (x + 0.5 - origin[0]) / scale - SLANT * (STRIPE_Y - uy)
        return ux, uy

    rows = {}

    def pixel(x, y):
        ux, uy = to_units(x, y)
        near = rows.get(y)
        if near is None:
            near = [s for s in segments if min(s[0][1], s[1][1]) - reach <= uy <= max(s[0][1], s[1][1]) + reach]
            rows[y] = near
        near_x = [s for s in near if min(s[0][0], s[1][0]) - reach <= ux <= max(s[0][0], s[1][0]) + reach]
        letter, nx, ny = nearest(near_x, ux, uy) if near_x else (float("inf"), 0.0, -1.0)
        d_letter = (letter - STROKE_R) * scale
        stripe_dist, snx, sny = nearest([stripe], ux, uy)
        d_stripe = (stripe_dist - STRIPE_R) * scale
        d = min(d_letter, d_stripe)
        if d > LOGO_OUTLINE + LOGO_GLOW:
            return (0, 0, 0, 0)
        if d > LOGO_OUTLINE - 0.5:
            halo = 1.0 - (d - LOGO_OUTLINE) / LOGO_GLOW
            a_halo = 110 * max(0.0, min(1.0, halo)) ** 2
            a_line = 255 * smooth(LOGO_OUTLINE, d)
            return (INK[0], INK[1], INK[2], max(a_halo, a_line))
        if d_letter <= d_stripe:
            depth = letter / STROKE_R
            # Brushed steel: a bright upper half, a dark horizon just under the middle, a lighter foot.
            t = max(0.0, min(1.0, uy / 100.0))
            if t < 0.52:
                base = (228 - 40 * t, 236 - 40 * t, 246 - 30 * t)
            else:
                base = (112 + 120 * (t - 0.52), 128 + 115 * (t - 0.52), 158 + 90 * (t - 0.52))
            shade = bevel(depth, nx, ny)
            face = [min(255.0, c * shade) for c in base]
        else:
            depth = stripe_dist / STRIPE_R
            shade = bevel(depth, snx, sny)
            face = [min(255.0, c * shade) for c in (255, 138, 32)]
        rim = (255, 150, 40)
        inner = 1.0 - smooth(-LOGO_RIM, d)  # 1 in the rim band, 0 on the face
        outline = 1.0 - smooth(0.0, d)     # 1 on the outline
        colour = [f * (1 - inner) + r * inner for f, r in zip(face, rim)]
        colour = [c * (1 - outline) + k * outline for c, k in zip(colour, INK)]
        return (colour[0], colour[1], colour[2], 255)
    return pixel


# ---------------------------------------------------------------------------------------------------

# The atlas: the panel, a white block, the bar art and every icon in one texture, so a HUD of plates,
# gauges, bars and pictures draws in few batches. Each region's edge texels are repeated one texel
# out (or the region has a clear margin), so linear filtering at a region's border reads only it.
ATLAS_W, ATLAS_H = 1024, 512
PANEL_AT = (1, 1)                 # the panel's 64 x 64 texels, inside a repeated one-texel border
WHITE_AT = (80, 0, 16, 16)        # opaque white; the theme draws plain rectangles from its middle
BAR_FRAME_AT = (128, 0)
BAR_BACK_AT = (128, 40)
BAR_FILL_AT = (536, 0)            # 8 texels wide, drawn 8 more on either side
ICON_CELLS_Y = 128                # icons in 128-texel cells, eight a row, from this row down


def atlas_regions():
    """name -> (x, y, width, height) of each picture in the atlas, as the interface's data names them."""
    out = {"Panel": (PANEL_AT[0], PANEL_AT[1], SIZE, SIZE), "White": WHITE_AT,
           "BarFrame": (BAR_FRAME_AT[0], BAR_FRAME_AT[1], BAR_W, BAR_H),
           "BarBack": (BAR_BACK_AT[0], BAR_BACK_AT[1], BAR_W, BAR_H),
           "BarFill": (BAR_FILL_AT[0], BAR_FILL_AT[1], 8, BAR_H)}
    for k, name in enumerate(ICONS):
        out[name] = ((k % 8) * ICON_SIZE, ICON_CELLS_Y + (k // 8) * ICON_SIZE, ICON_SIZE, ICON_SIZE)
    return out


def draw_atlas():
    layers = []  # (x0, y0, x1, y1, pixel(x, y) in atlas texels)
    px, py = PANEL_AT
    layers.append((px - 1, py - 1, px + SIZE + 1, py + SIZE + 1,
                   lambda x, y: panel(min(max(x - px, 0), SIZE - 1), min(max(y - py, 0), SIZE - 1))))
    wx, wy, ww, wh = WHITE_AT
    layers.append((wx, wy, wx + ww, wy + wh, lambda x, y: (255, 255, 255, 255)))
    fx, fy = BAR_FRAME_AT
    layers.append((fx, fy, fx + BAR_W, fy + BAR_H, lambda x, y: bar_frame(x - fx, y - fy)))
    kx, ky = BAR_BACK_AT
    layers.append((kx, ky, kx + BAR_W, ky + BAR_H, lambda x, y: bar_back(x - kx, y - ky)))
    bx, by = BAR_FILL_AT
    layers.append((bx - 8, by, bx + 16, by + BAR_H + 8, lambda x, y: bar_fill(0, min(y - by, BAR_H - 1))))
    for name, (x0, y0, w, h) in atlas_regions().items():
        if name in ICONS:
            icon = draw_icon(ICONS[name]())
            layers.append((x0, y0, x0 + w, y0 + h, lambda x, y, icon=icon, x0=x0, y0=y0: icon(x - x0, y - y0)))
    pixels = [[(0, 0, 0, 0)] * ATLAS_W for _ in range(ATLAS_H)]
    for x0, y0, x1, y1, pixel in layers:
        for y in range(max(0, y0), min(ATLAS_H, y1)):
            row = pixels[y]
            for x in range(max(0, x0), min(ATLAS_W, x1)):
                row[x] = pixel(x, y)
    return lambda x, y: pixels[y][x]


def pictures():
    """name -> (width, height, pixel function) of every picture this script makes."""
    return {"UiAtlas": (ATLAS_W, ATLAS_H, draw_atlas()), "Logo": (LOGO_W, LOGO_H, draw_logo())}


def read_png_rows(path):
    """The scanlines of a PNG this script wrote (8-bit RGBA, no filters), or None."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    pos, idat, size = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    return size, zlib.decompress(idat)


def main(argv):
    if "--regions" in argv:
        for name, rect in atlas_regions().items():
            print("%-12s %s" % (name, list(rect)))
        return 0
    check = "--check" in argv
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, (width, height, pixel) in sorted(pictures().items()):
        rows = raster(width, height, pixel)
        target = os.path.join(OUT, name + ".png")
        if check:
            if read_png_rows(target) != ((width, height), rows):
                stale.append(name)
        else:
            write_png(target, width, height, rows)
    if stale:
        print("Not what tools/make_ui_textures.py draws (run it and commit the pictures): " +
              ", ".join("assets/textures/ui/%s.png" % n for n in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
