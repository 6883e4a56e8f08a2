"""The loader tests' fixture: a base plate with a swinging arm, written to tests/fixtures/data/Hinge.glb.

Run: blender -b --python tools/models/fixture_hinge.py (tools/models/build.py runs it with the others).
Kept tiny and exact, so the tests can state where every part must land in the game's axes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
steel = mk.material("Steel", color=(0.5, 0.5, 0.55), metallic=0.9, roughness=0.3)
red = mk.material("Red", color=(1, 0, 0))
glow = mk.material("Lamp", color=(0, 0, 0), emissive=(0.2, 0.6, 1.0), strength=4.0)

base = mk.Shape()
base.box((0, 0.25, 0), (1.0, 0.5, 2.0), steel)  # x 1 wide, y 0.5 tall, z 2 long, resting on y = 0
mk.part("Base", (0, 0, 0), base)

arm = mk.Shape()
arm.box((0, 0.5, 0), (0.2, 1.0, 0.2), red)
arm.box((0, 1.05, 0), (0.1, 0.1, 0.1), glow)
arm_obj = mk.part("Arm", (0.5, 0.5, 0), arm)  # on the model's right (+x in the game)
mk.part("Tip", (0, 1.0, 0), None, parent=arm_obj)

# One second (60 frames): the arm swings 90 degrees about the forward axis and rises 0.25.
mk.animate(arm_obj, "Swing", [(0, (0, 0, 0)), (60, (0, 0, 90))], "rotation")
mk.animate(arm_obj, "Swing", [(0, (0.5, 0.5, 0)), (60, (0.5, 0.75, 0))], "location")
mk.bpy.context.scene.frame_end = 60

mk.export("Hinge", "tests/fixtures/data")
