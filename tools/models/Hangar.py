"""The hangar behind the main menu: a service bay with a turntable where the player's form stands.

Run: blender -b --python tools/models/Hangar.py  (writes assets/models/Hangar.glb)
The bay opens towards -z (where the menu's camera stands), so the low sun shines in over the camera
onto the turntable and the form on it casts its shadow on the floor; deeper in, under the roof, the hall
is lit by the sky and its lamp strips. Everything that never moves is one part (one draw per material);
the turntable's glowing ring is its own part so the menu can leave it be or tint it.
Floor at y = 0, the turntable's centre at the origin.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
floor_mat = mk.material("HangarFloor", color=(0.32, 0.33, 0.35), metallic=0.0, roughness=0.62)
wall = mk.material("HangarWall", color=(0.42, 0.45, 0.5), metallic=0.55, roughness=0.5)
steel = mk.material("HangarSteel", color=(0.2, 0.22, 0.25), metallic=0.85, roughness=0.42)
paint = mk.material("HangarPaint", color=(0.95, 0.66, 0.1), metallic=0.1, roughness=0.55)
crate = mk.material("HangarCrate", color=(0.26, 0.34, 0.24), metallic=0.2, roughness=0.7)
lamp = mk.material("HangarLamp", color=(0.85, 0.92, 1.0), emissive=(0.85, 0.92, 1.0), strength=4.0)
window = mk.material("HangarWindow", color=(0.3, 0.4, 0.55), emissive=(0.3, 0.4, 0.55), strength=0.6)
ring = mk.material("HangarRing", color=(0.1, 0.55, 1.0), emissive=(0.1, 0.55, 1.0), strength=1.4)

HALF_W = 12.0    # the hall is 24 m wide
BACK = 16.0      # back wall
FRONT = -7.0     # the open front edge of the roof
ROOF = 9.0       # underside of the roof
BAYS = range(-2, 3)

hall = mk.Shape()

# Floor: a slab with the bay's markings painted on it.
hall.box((0, -0.1, (BACK + FRONT - 4) / 2), (2 * HALF_W, 0.2, BACK - FRONT + 4), floor_mat)
for x in (-3.2, 3.2):
    hall.box((x, 0.004, 1.0), (0.12, 0.008, 8.4), paint)
for z in (-3.2, 5.2):
    hall.box((0, 0.004, z), (6.52, 0.008, 0.12), paint)
# Hazard stripes along the bay's front edge.
for i in range(-6, 7):
    hall.box((i * 0.5, 0.004, -3.6), (0.22, 0.008, 0.5), paint, rotate=(0, 35, 0))

# Back wall: cladding between pillars, a shut hangar door in the middle, a band of windows high up.
hall.box((0, ROOF / 2, BACK + 0.2), (2 * HALF_W, ROOF, 0.4), wall)
for i in BAYS:
    x = i * 4.8
    hall.box((x, ROOF / 2, BACK - 0.2), (0.45, ROOF, 0.5), steel, bevel=0.04, segments=1)
hall.box((0, 2.8, BACK - 0.08), (7.0, 5.6, 0.16), steel, bevel=0.03, segments=1)  # door leaves
for k in range(1, 7):
    hall.box((0, k * 0.8, BACK - 0.18), (6.8, 0.06, 0.06), wall)  # the leaves' ribs
hall.box((0, 5.75, BACK - 0.25), (7.6, 0.3, 0.3), paint, bevel=0.03, segments=1)  # door lintel
for x in (-9.6, -4.8, 4.8, 9.6):
    hall.box((x, 7.0, BACK - 0.1), (3.0, 1.0, 0.1), window)  # high windows, dim with the daylight

# Side walls: cladding with pillars and a walkway along each at 4 m.
for side in (-1, 1):
    x = side * HALF_W
    hall.box((x + side * 0.2, ROOF / 2, (BACK + FRONT) / 2), (0.4, ROOF, BACK - FRONT), wall)
    for z in range(int(FRONT), int(BACK), 4):
        hall.box((x - side * 0.2, ROOF / 2, z + 1), (0.5, ROOF, 0.45), steel, bevel=0.04, segments=1)
    hall.box((x - side * 0.9, 4.0, (BACK + FRONT) / 2 + 2), (1.4, 0.15, BACK - FRONT - 4), steel)
    hall.box((x - side * 1.55, 4.55, (BACK + FRONT) / 2 + 2), (0.06, 0.06, BACK - FRONT - 4), paint)
    for z in range(int(FRONT) + 3, int(BACK) - 1, 2):
        hall.box((x - side * 1.55, 4.28, z), (0.05, 0.55, 0.05), steel)  # railing posts
    for z in (0.0, 8.0):
        hall.box((x - side * 0.25, 2.6, z), (0.12, 0.18, 2.0), lamp)  # wall lamp strips

# Roof: the slab, trusses across the hall and lamp strips hung under them.
hall.box((0, ROOF + 0.2, (BACK + FRONT) / 2), (2 * HALF_W + 0.8, 0.4, BACK - FRONT), wall)
for z in range(int(FRONT) + 1, int(BACK), 4):
    hall.box((0, ROOF - 0.2, z), (2 * HALF_W, 0.3, 0.3), steel)
    hall.box((0, ROOF - 1.3, z), (2 * HALF_W, 0.2, 0.2), steel)
    for i in range(-5, 6):
        a = 45 if i % 2 else -45
        hall.box((i * 2.0, ROOF - 0.75, z), (0.1, 1.45, 0.1), steel, rotate=(0, 0, a))
    hall.box((0, ROOF - 1.55, z), (5.0, 0.1, 0.35), lamp)
# The open front: a heavy header beam the roof rests on.
hall.box((0, ROOF - 0.4, FRONT), (2 * HALF_W + 0.8, 0.8, 0.6), steel, bevel=0.05, segments=1)
for side in (-1, 1):
    hall.box((side * (HALF_W - 0.3), ROOF / 2, FRONT), (0.6, ROOF, 0.6), steel, bevel=0.05, segments=1)

# The service gantry framing the turntable: two posts, a beam with lamps, hazard paint on the feet.
for x in (-3.0, 3.0):
    hall.box((x, 2.6, 3.4), (0.35, 5.2, 0.35), steel, bevel=0.04, segments=1)
    hall.box((x, 0.35, 3.4), (0.6, 0.7, 0.6), paint, bevel=0.05, segments=1)
    hall.box((x, 5.0, 3.0), (0.2, 0.2, 0.8), steel)
hall.box((0, 5.3, 3.4), (6.35, 0.4, 0.45), steel, bevel=0.04, segments=1)
hall.box((0, 5.05, 3.1), (4.0, 0.08, 0.2), lamp)
for x in (-1.6, 1.6):
    hall.cylinder((x, 4.8, 2.9), 0.12, 0.5, steel, axis='y', segments=12)  # spot housings
    hall.cylinder((x, 4.52, 2.9), 0.1, 0.04, lamp, axis='y', segments=12)
# A hose and a cable drum on the right post.
hall.cylinder((3.35, 1.2, 3.4), 0.35, 0.3, steel, axis='x', segments=16)
hall.cylinder((3.35, 1.2, 3.4), 0.2, 0.34, paint, axis='x', segments=12)

# Props: crates and barrels at the sides, a tool cart, a fuel tank.
def crate_at(x, y, z, s=1.1, turn=0):
    hall.box((x, y + s / 2, z), (s, s, s), crate, bevel=0.04, segments=1, rotate=(0, turn, 0))
    hall.box((x, y + s / 2, z), (s * 1.02, s * 0.12, s * 1.02), steel, rotate=(0, turn, 0))


crate_at(-7.5, 0, 7.0)
crate_at(-6.3, 0, 7.2, turn=10)
crate_at(-7.0, 1.1, 7.1, turn=-6)
crate_at(-8.2, 0, 9.5, s=1.4, turn=20)
crate_at(7.8, 0, 10.5, s=1.3, turn=-15)
for x, z in ((6.4, 6.2), (7.1, 6.6), (6.7, 7.4), (-5.8, 11.5)):
    hall.cylinder((x, 0.5, z), 0.32, 1.0, paint if z < 7 else steel, segments=14)
    hall.cylinder((x, 1.0, z), 0.28, 0.04, steel, segments=14)
# Tool cart.
hall.box((5.2, 0.8, 2.0), (1.2, 0.08, 0.7), steel)
hall.box((5.2, 0.3, 2.0), (1.2, 0.06, 0.7), steel)
hall.box((5.2, 1.05, 2.0), (0.9, 0.4, 0.5), paint, bevel=0.03, segments=1)
for dx in (-0.55, 0.55):
    for dz in (-0.3, 0.3):
        hall.box((5.2 + dx, 0.45, 2.0 + dz), (0.05, 0.8, 0.05), steel)
# Fuel tank on cradles at the back left.
hall.cylinder((-7.0, 1.5, 13.0), 1.2, 4.5, wall, axis='x', segments=20)
for dx in (-1.4, 1.4):
    hall.box((-7.0 + dx, 0.5, 13.0), (0.3, 1.0, 2.0), steel)

mk.part("Hall", (0, 0, 0), hall)

# The turntable: a low plinth and a ring of light round its edge.
table = mk.Shape()
table.cylinder((0, 0.06, 0), 1.45, 0.12, steel, segments=40)
table.cylinder((0, 0.14, 0), 1.3, 0.06, wall, segments=40)
for i in range(8):
    a = i * math.pi / 4
    table.box((math.sin(a) * 1.05, 0.175, math.cos(a) * 1.05), (0.07, 0.012, 0.32), steel,
              rotate=(0, math.degrees(a), 0))
mk.part("Turntable", (0, 0, 0), table)

glow = mk.Shape()
glow.cylinder((0, 0.015, 0), 1.52, 0.03, ring, segments=40)
mk.part("TurntableRing", (0, 0, 0), glow)

mk.export("Hangar")
