"""The dropship: the enemy transport hovering where reinforcements come from.

Run: blender -b --python tools/models/Dropship.py  (writes assets/models/Dropship.glb)
Built under the level's Dropship spawner, high above it, so arriving enemies drop out beneath it.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
armor = mk.material("EnemyArmor", color=(0.55, 0.2, 0.18), metallic=0.6, roughness=0.45)
dark = mk.material("EnemyJoint", color=(0.12, 0.12, 0.13), metallic=0.7, roughness=0.6)
glass = mk.material("Glass", color=(0.55, 0.8, 1.0), metallic=0.1, roughness=0.05)
engine = mk.material("EngineGlow", color=(1.0, 0.5, 0.15), emissive=(1.0, 0.45, 0.1), strength=6.0)

ship = mk.Shape()  # hull 9 long, hovering 9 above the spawner
ship.box((0, 0, 0), (3.2, 1.6, 7.0), armor, bevel=0.3, segments=3)
ship.wedge((0, 0.2, 4.2), (2.6, 1.2, 1.6), armor, taper=0.3)
ship.box((0, 0.35, 4.6), (1.6, 0.5, 0.8), glass, bevel=0.1, segments=2)
ship.box((0, -0.9, -0.5), (2.4, 0.3, 4.0), dark, bevel=0.06)  # open belly
ship.box((0, 1.0, -2.6), (0.3, 1.4, 1.6), armor, bevel=0.05)  # tail fin
for x in (-2.6, 2.6):
    ship.box((x * 0.62, 0.1, -0.5), (1.2, 0.3, 2.2), armor, bevel=0.08)  # wing stubs
    ship.cylinder((x, 0, -0.5), 0.75, 2.6, dark, axis='z', segments=20)  # engine pods
    ship.cylinder((x, 0, -1.85), 0.55, 0.12, engine, axis='z', segments=20)
    ship.cylinder((x, -0.8, -0.5), 0.45, 0.1, engine, segments=16)  # lift fans glow downwards
mk.part("Hull", (0, 9.0, 0), ship)

mk.export("Dropship")
