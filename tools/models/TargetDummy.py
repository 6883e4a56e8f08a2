"""The practice dummy: a round target board on a post with a braced foot.

Run: blender -b --python tools/models/TargetDummy.py  (writes assets/models/TargetDummy.glb)
Parts keep the template's names and places (Post, Target, Bull); its box collider stays the template's.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
red = mk.material("Red", color=(0.9, 0.1, 0.08), metallic=0.0, roughness=0.6)
white = mk.material("DummyWhite", color=(0.92, 0.9, 0.85), metallic=0.0, roughness=0.7)
wood = mk.material("DummyWood", color=(0.42, 0.3, 0.18), metallic=0.0, roughness=0.8)
glow = mk.material("Glow", color=(1, 0.85, 0.3), emissive=(1, 0.85, 0.3), strength=3.0)

post = mk.Shape()  # origin 0.7 below the dummy's, the post 2.4 tall
post.cylinder((0, 0, 0), 0.12, 2.4, metal, segments=14)
post.cylinder((0, -1.15, 0), 0.4, 0.1, metal, segments=18)
for angle in (0, 90, 180, 270):
    post.box((0, -0.95, 0), (0.06, 0.5, 0.06), metal, rotate=(0, angle, 35))
mk.part("Post", (0, -0.7, 0), post)

target = mk.Shape()  # a round board facing -z like the old one, rings on its face
target.cylinder((0, 0, 0), 0.6, 0.2, wood, axis='z', segments=28)
for i, r in enumerate((0.55, 0.43, 0.31)):
    target.cylinder((0, 0, -0.1 - 0.01 * (i + 1)), r, 0.02, red if i % 2 == 0 else white, axis='z', segments=28)
target.box((0, -0.55, 0), (0.3, 0.12, 0.24), metal, bevel=0.02)
mk.part("Target", (0, 0.4, 0), target)

bull = mk.Shape()
bull.cylinder((0, 0, 0), 0.18, 0.05, glow, axis='z', segments=20)
mk.part("Bull", (0, 0.4, -0.17), bull)

mk.export("TargetDummy")
