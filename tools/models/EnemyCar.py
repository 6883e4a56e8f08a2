"""The enemy car: an armoured pickup with a roof gun.

Run: blender -b --python tools/models/EnemyCar.py  (writes assets/models/EnemyCar.glb)
Two trees, built under the template's own objects: Hull (Chassis with the cabin, the wheels) and Gun (Barrel),
so the gun still turns on its own.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
armor = mk.material("EnemyArmor", color=(0.55, 0.2, 0.18), metallic=0.6, roughness=0.45)
glass = mk.material("Glass", color=(0.55, 0.8, 1.0), metallic=0.1, roughness=0.05)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
tyre = mk.material("Tyre", color=(0.05, 0.05, 0.06), metallic=0.0, roughness=0.9)
trim = mk.material("EnemyJoint", color=(0.12, 0.12, 0.13), metallic=0.7, roughness=0.6)

hull = mk.part("Hull")
body = mk.Shape()  # origin 0.7 above the ground
body.box((0, 0, 0), (2.0, 0.6, 4.2), armor, bevel=0.1, segments=2)
body.box((0, 0.36, -1.3), (1.9, 0.14, 1.5), armor, bevel=0.04)  # bed walls
body.box((0, 0.3, -1.3), (1.6, 0.1, 1.3), trim)
body.box((0, -0.1, 2.15), (2.1, 0.3, 0.16), trim, bevel=0.04)  # ram bar
for x in (-0.7, 0.7):
    body.box((x, 0.1, 2.11), (0.3, 0.12, 0.05), metal, bevel=0.01, segments=1)  # lamp housings
for x in (-1.0, 1.0):
    for z in (1.4, -1.4):
        body.box((x * 0.98, 0.1, z), (0.14, 0.14, 1.0), armor, bevel=0.04)
cabin = mk.Shape()
cabin.box((0, 0, 0.2), (1.8, 0.7, 1.8), glass, bevel=0.1, segments=2)
cabin.box((0, 0.38, 0.2), (1.7, 0.08, 1.6), armor, bevel=0.03)
for z in (0.7, 0.4, 0.1):
    cabin.box((0, 0.05, z + 0.45), (1.84, 0.05, 0.05), trim)  # window bars
body.merge(cabin, (0, 0.65, -0.3))  # the cabin never moves apart from the body: one mesh
mk.part("Chassis", (0, 0.7, 0), body, parent=hull)
wheel = mk.Shape()
mk.wheel(wheel, (0, 0, 0), 0.42, 0.34, tyre, metal)
first = None
for name, x, z in (("WheelFL", -1, 1.4), ("WheelFR", 1, 1.4), ("WheelBL", -1, -1.4), ("WheelBR", 1, -1.4)):
    # One wheel mesh, drawn for all four.
    made = mk.part(name, (x, 0.4, z), None if first else wheel, parent=hull, same_as=first)
    first = first or made

gun = mk.part("Gun", (0, 1.9, -0.3))
barrel = mk.Shape()  # pointing forward
barrel.box((0, 0, -0.55), (0.5, 0.3, 0.6), trim, bevel=0.05)
barrel.cylinder((0, 0, 0.0), 0.09, 1.2, metal, axis='z', segments=14)
barrel.cylinder((0, 0, 0.58), 0.12, 0.12, trim, axis='z', segments=14)
mk.part("Barrel", (0, 0, 0.6), barrel, parent=gun)

mk.export("EnemyCar")
