"""The enemy jet: a heavy delta-winged fighter with twin tails and engine glow.

Run: blender -b --python tools/models/EnemyJet.py  (writes assets/models/EnemyJet.glb)
Built under the template's Hull: Fuselage, Wings (with flaps), Tail, Canopy.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
armor = mk.material("EnemyArmor", color=(0.55, 0.2, 0.18), metallic=0.6, roughness=0.45)
glass = mk.material("Glass", color=(0.55, 0.8, 1.0), metallic=0.1, roughness=0.05)
dark = mk.material("EnemyJoint", color=(0.12, 0.12, 0.13), metallic=0.7, roughness=0.6)
engine = mk.material("EngineGlow", color=(1.0, 0.5, 0.15), emissive=(1.0, 0.45, 0.1), strength=6.0)

hull = mk.part("Hull")
f = mk.Shape()
f.cylinder((0, 0, 0.2), 0.45, 3.6, armor, axis='z', segments=20)
f.cylinder((0, 0, 2.6), 0.45, 1.2, armor, axis='z', segments=20, radius_end=0.08)
for x in (-0.3, 0.3):
    f.cylinder((x, -0.05, -1.85), 0.26, 0.5, dark, axis='z', segments=16, radius_end=0.22)
    f.cylinder((x, -0.05, -2.12), 0.2, 0.1, engine, axis='z', segments=16)
    f.box((x * 1.8, -0.15, 0.6), (0.3, 0.36, 1.4), dark, bevel=0.05)  # intakes
mk.part("Fuselage", (0, 0, 0), f, parent=hull)
wings = mk.Shape()
for side in (-1, 1):
    for i in range(5):
        t = i / 5.0
        wings.box((side * (0.4 + t * 2.6), 0, 0.3 - t * 1.1), (0.56, 0.12 - t * 0.03, 1.9 - t * 1.4), armor,
                  bevel=0.02, segments=1)
wings_obj = mk.part("Wings", (0, 0, -0.3), wings, parent=hull)
for name, side in (("FlapL", -1), ("FlapR", 1)):
    flap = mk.Shape()
    flap.box((side * 0.6, 0, -0.14), (1.2, 0.05, 0.28), dark, bevel=0.01, segments=1)
    mk.part(name, (side * 0.7, 0, -0.7), flap, parent=wings_obj)
tail = mk.Shape()
for x in (-0.45, 0.45):
    tail.wedge((x, 0, 0), (0.12, 1.2, 0.9), armor, taper=0.4)
tail.box((0, -0.5, -0.1), (2.4, 0.08, 0.6), armor, bevel=0.02, segments=1)
mk.part("Tail", (0, 0.6, -2.2), tail, parent=hull)
canopy = mk.Shape()
canopy.sphere((0, 0, 0), 0.5, glass, scale=(0.6, 0.4, 1.2), segments=16, rings=8)
mk.part("Canopy", (0, 0.4, 1.2), canopy, parent=hull)

mk.export("EnemyJet")
