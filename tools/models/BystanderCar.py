"""The bystander car: a family hatchback.

Run: blender -b --python tools/models/BystanderCar.py  (writes assets/models/BystanderCar.glb)
Built under the template's Hull: Chassis (with the cabin) and four wheels turning about their axles.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
paint = mk.material("Blue", color=(0.2, 0.35, 0.85), metallic=0.5, roughness=0.35)
glass = mk.material("Glass", color=(0.55, 0.8, 1.0), metallic=0.1, roughness=0.05)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
tyre = mk.material("Tyre", color=(0.05, 0.05, 0.06), metallic=0.0, roughness=0.9)
trim = mk.material("CarTrim", color=(0.08, 0.08, 0.09), metallic=0.4, roughness=0.6)
glow = mk.material("Glow", color=(1, 0.85, 0.3), emissive=(1, 0.85, 0.3), strength=3.0)
tail = mk.material("TailLight", color=(0.6, 0.02, 0.02), emissive=(1.0, 0.05, 0.03), strength=2.0)

hull = mk.part("Hull")
body = mk.Shape()  # origin 0.6 above the ground
body.box((0, 0, 0), (1.9, 0.5, 4.0), paint, bevel=0.14, segments=3)
body.wedge((0, 0.3, 1.4), (1.8, 0.14, 1.1), paint, taper=0.5)
for x in (-0.65, 0.65):
    body.box((x, 0.05, 2.0), (0.36, 0.12, 0.04), glow, bevel=0.01, segments=1)
    body.box((x, 0.1, -2.0), (0.3, 0.14, 0.04), tail, bevel=0.01, segments=1)
body.box((0, -0.2, 2.02), (1.8, 0.14, 0.08), trim, bevel=0.03)
body.box((0, -0.2, -2.02), (1.8, 0.14, 0.08), trim, bevel=0.03)
for x in (-0.95, 0.95):
    for z in (1.3, -1.3):
        body.box((x * 0.98, 0.08, z), (0.1, 0.12, 0.85), paint, bevel=0.04)
cabin = mk.Shape()
cabin.box((0, 0, -0.1), (1.66, 0.56, 2.0), glass, bevel=0.12, segments=3)
cabin.box((0, 0.3, -0.15), (1.56, 0.06, 1.7), paint, bevel=0.03)
for z in (0.82, -1.05):
    for x in (-0.8, 0.8):
        cabin.box((x, 0, z), (0.07, 0.56, 0.1), paint)
body.merge(cabin, (0, 0.55, -0.2))  # the cabin never moves apart from the body: one mesh
mk.part("Chassis", (0, 0.6, 0), body, parent=hull)
wheel = mk.Shape()
mk.wheel(wheel, (0, 0, 0), 0.35, 0.28, tyre, metal)
first = None
for name, x, z in (("WheelFL", -0.95, 1.3), ("WheelFR", 0.95, 1.3), ("WheelBL", -0.95, -1.3), ("WheelBR", 0.95, -1.3)):
    # One wheel mesh, drawn for all four.
    made = mk.part(name, (x, 0.35, z), None if first else wheel, parent=hull, same_as=first)
    first = first or made

mk.export("BystanderCar")
