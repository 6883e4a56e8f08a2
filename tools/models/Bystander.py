"""A bystander: a city walker in a jacket and trousers.

Run: blender -b --python tools/models/Bystander.py  (writes assets/models/Bystander.glb)
Parts keep the template's names: Body (torso and arms), Head, and the legs LegL/Mesh and LegR/Mesh
turning about the hip for the walk clip.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
jacket = mk.material("BystanderJacket", color=(0.25, 0.45, 0.85), metallic=0.0, roughness=0.8)
skin = mk.material("BystanderSkin", color=(0.9, 0.75, 0.62), metallic=0.0, roughness=0.6)
trousers = mk.material("BystanderTrousers", color=(0.2, 0.2, 0.25), metallic=0.0, roughness=0.85)
hair = mk.material("BystanderHair", color=(0.2, 0.13, 0.08), metallic=0.0, roughness=0.7)

body = mk.Shape()  # origin at 1.25
body.box((0, 0.05, 0), (0.5, 0.6, 0.28), jacket, bevel=0.08, segments=3)
body.box((0, -0.3, 0), (0.4, 0.14, 0.24), trousers, bevel=0.04)
body.cylinder((0, 0.38, 0), 0.06, 0.1, skin, segments=10)
for x in (-0.3, 0.3):
    body.sphere((x, 0.26, 0), 0.09, jacket, segments=10, rings=6)
    body.cylinder((x * 1.05, 0.0, 0), 0.07, 0.5, jacket, segments=10)
    body.sphere((x * 1.07, -0.3, 0.01), 0.06, skin, segments=10, rings=6)
mk.part("Body", (0, 1.25, 0), body)

head = mk.Shape()
head.sphere((0, 0, 0), 0.14, skin, scale=(0.95, 1.1, 1.0), segments=16, rings=10)
head.sphere((0, 0.05, -0.02), 0.145, hair, scale=(1.0, 0.9, 1.0), segments=16, rings=8)
head.box((0, -0.02, 0.14), (0.04, 0.05, 0.04), skin)
mk.part("Head", (0, 1.8, 0), head)

leg = mk.Shape()
leg.cylinder((0, -0.22, 0), 0.085, 0.46, trousers, segments=12, radius_end=0.075)
leg.cylinder((0, -0.62, 0), 0.07, 0.4, trousers, segments=12, radius_end=0.06)
leg.box((0, -0.86, 0.05), (0.12, 0.08, 0.26), trousers, bevel=0.03)  # shoes, dark as the trousers: one draw
left = mk.part("Mesh", (0, 0, 0), leg, parent=mk.part("LegL", (-0.12, 0.9, 0)))
mk.part("Mesh", (0, 0, 0), parent=mk.part("LegR", (0.12, 0.9, 0)), same_as=left)  # one mesh for both legs

mk.export("Bystander")
