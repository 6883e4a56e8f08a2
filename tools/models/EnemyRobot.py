"""The enemy robot: a heavy walker with a cannon on its left arm and a fist on its right.

Run: blender -b --python tools/models/EnemyRobot.py  (writes assets/models/EnemyRobot.glb)
The parts keep the names and pivots the enemy template uses (Pose with Body, Head/Eye, ArmL/Mesh,
ArmR/Mesh, LegL/Mesh, LegR/Mesh; the cannon and the fist are part of their arm's mesh): the arms and legs turn about the shoulder
and hip, so their meshes hang below their node's origin. Its animations (Idle, Walk, Run, the punch
Attack0, the cannon shot Attack1, Hit, Dead) are the animator's clips; their events are designer data
in assets/anim/EnemyRobotClips.json.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
pose = mk.part("Pose")
armor = mk.material("EnemyArmor", color=(0.55, 0.2, 0.18), metallic=0.6, roughness=0.45)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
joint = mk.material("EnemyJoint", color=(0.12, 0.12, 0.13), metallic=0.7, roughness=0.6)
glow = mk.material("Glow", color=(1, 0.85, 0.3), emissive=(1, 0.85, 0.3), strength=3.0)

# Body: a barrel chest over a narrow waist, shoulder armour and a back pack.
body = mk.Shape()
body.box((0, 0.12, 0.0), (0.8, 0.52, 0.5), armor, bevel=0.06, segments=3)
body.wedge((0, 0.12, 0.2), (0.62, 0.44, 0.16), armor, taper=0.45)
body.box((0, -0.24, 0), (0.5, 0.22, 0.38), joint, bevel=0.03)
body.box((0, -0.4, 0), (0.66, 0.14, 0.44), armor, bevel=0.04)
body.box((0, 0.1, -0.3), (0.5, 0.42, 0.16), joint, bevel=0.03)
for x in (-0.16, 0.16):
    body.cylinder((x, 0.26, -0.37), 0.06, 0.1, joint, axis='z', segments=12)
for x in (-0.2, 0.2):
    body.box((x, -0.02, 0.255), (0.14, 0.05, 0.03), glow, bevel=0.01, segments=1)
mk.part("Body", (0, 1.3, 0), body, parent=pose)

# Head: a squat helmet with a brow and chin guard; the eye is its own part (the template tints it).
head = mk.Shape()
head.box((0, 0, 0), (0.42, 0.34, 0.4), armor, bevel=0.05, segments=3)
head.box((0, 0.1, 0.16), (0.44, 0.08, 0.14), armor, bevel=0.02)
head.box((0, -0.13, 0.14), (0.3, 0.1, 0.16), joint, bevel=0.02)
head.cylinder((0, -0.22, 0), 0.1, 0.1, joint, segments=12)
for x in (-0.23, 0.23):
    head.cylinder((x, 0, 0), 0.07, 0.06, joint, axis='x', segments=12)
head_obj = mk.part("Head", (0, 1.95, 0), head, parent=pose)
eye = mk.Shape()
eye.box((0, 0, 0), (0.3, 0.08, 0.05), glow, bevel=0.015, segments=1)
mk.part("Eye", (0, 0.018, 0.2), eye, parent=head_obj)


def arm(side, x):
    node = mk.part("Arm" + side, (x, 1.6, 0), parent=pose)
    out = 1 if x > 0 else -1
    upper = mk.Shape()
    upper.sphere((0, 0, 0), 0.15, joint, segments=14, rings=8)
    upper.box((0.04 * out, 0.06, 0), (0.3, 0.22, 0.34), armor, bevel=0.05, segments=2)  # shoulder plate
    upper.cylinder((0, -0.24, 0), 0.08, 0.36, metal, segments=12)
    upper.sphere((0, -0.44, 0), 0.1, joint, segments=12, rings=6)
    upper.box((0, -0.64, 0), (0.22, 0.36, 0.24), metal, bevel=0.04)
    return node, upper


arm_l, upper_l = arm("L", -0.52)
cannon = mk.Shape()  # pointing forward, along z
cannon.cylinder((0, 0, 0), 0.08, 0.5, metal, axis='z', segments=16)
cannon.cylinder((0, 0, 0.27), 0.1, 0.06, joint, axis='z', segments=16)
cannon.cylinder((0, 0, -0.2), 0.12, 0.1, joint, axis='z', segments=16)
for dx in (-0.1, 0.1):
    cannon.box((dx, 0, -0.02), (0.04, 0.06, 0.38), armor, bevel=0.01, segments=1)
upper_l.merge(cannon, (0, -0.85, 0.1))  # the cannon moves with the arm: one mesh
mk.part("Mesh", (0, 0, 0), upper_l, parent=arm_l)

arm_r, upper_r = arm("R", 0.52)
hand = mk.Shape()
hand.box((0, 0, 0.02), (0.26, 0.24, 0.28), armor, bevel=0.06, segments=2)
for i, dx in enumerate((-0.08, 0.0, 0.08)):
    hand.box((dx, -0.05, 0.16), (0.06, 0.1, 0.08), joint, bevel=0.015, segments=1)
upper_r.merge(hand, (0, -0.9, 0))
mk.part("Mesh", (0, 0, 0), upper_r, parent=arm_r)


def leg(side, x, same_as=None):
    node = mk.part("Leg" + side, (x, 0.9, 0), parent=pose)
    if same_as is not None:
        return mk.part("Mesh", (0, 0, 0), parent=node, same_as=same_as)
    s = mk.Shape()
    s.sphere((0, 0, 0), 0.13, joint, segments=12, rings=6)
    s.box((0, -0.2, 0), (0.26, 0.34, 0.28), armor, bevel=0.04)
    s.sphere((0, -0.45, 0.02), 0.1, joint, segments=12, rings=6)
    s.box((0, -0.45, 0.12), (0.18, 0.16, 0.08), metal, bevel=0.02)  # knee guard
    s.box((0, -0.66, 0), (0.22, 0.36, 0.24), metal, bevel=0.04)
    s.box((0, -0.85, 0.06), (0.28, 0.1, 0.42), joint, bevel=0.03)  # foot, flat on the ground
    return mk.part("Mesh", (0, 0, 0), s, parent=node)


left_leg = leg("L", -0.2)
leg("R", 0.2, same_as=left_leg)  # the legs are alike: one mesh, drawn for both
leg_l, leg_r = mk.bpy.data.objects["LegL"], mk.bpy.data.objects["LegR"]

mk.clip("Idle", {
    pose: {"position": [(0, (0, 0, 0)), (1, (0, -0.04, 0)), (2, (0, 0, 0))], "rotation": [(0, (0, 0, 0))]},
    arm_l: {"rotation": [(0, (0, 0, 8)), (1, (0, 0, 12)), (2, (0, 0, 8))]},
    arm_r: {"rotation": [(0, (0, 0, -8)), (1, (0, 0, -12)), (2, (0, 0, -8))]},
    leg_l: {"rotation": [(0, (0, 0, 0))]},
    leg_r: {"rotation": [(0, (0, 0, 0))]},
})
mk.clip("Walk", {
    pose: {"position": [(0, (0, 0, 0)), (0.25, (0, 0.03, 0)), (0.5, (0, 0, 0)), (0.75, (0, 0.03, 0)), (1, (0, 0, 0))],
           "rotation": [(0, (0, 0, 0))]},
    leg_l: {"rotation": [(0, (25, 0, 0)), (0.5, (-25, 0, 0)), (1, (25, 0, 0))]},
    leg_r: {"rotation": [(0, (-25, 0, 0)), (0.5, (25, 0, 0)), (1, (-25, 0, 0))]},
    arm_l: {"rotation": [(0, (-20, 0, 8)), (0.5, (20, 0, 8)), (1, (-20, 0, 8))]},
    arm_r: {"rotation": [(0, (20, 0, -8)), (0.5, (-20, 0, -8)), (1, (20, 0, -8))]},
})
mk.clip("Run", {
    pose: {"position": [(0, (0, 0, 0)), (0.15, (0, 0.08, 0)), (0.3, (0, 0, 0)), (0.45, (0, 0.08, 0)), (0.6, (0, 0, 0))],
           "rotation": [(0, (10, 0, 0))]},
    leg_l: {"rotation": [(0, (40, 0, 0)), (0.3, (-40, 0, 0)), (0.6, (40, 0, 0))]},
    leg_r: {"rotation": [(0, (-40, 0, 0)), (0.3, (40, 0, 0)), (0.6, (-40, 0, 0))]},
    arm_l: {"rotation": [(0, (-45, 0, 8)), (0.3, (45, 0, 8)), (0.6, (-45, 0, 8))]},
    arm_r: {"rotation": [(0, (45, 0, -8)), (0.3, (-45, 0, -8)), (0.6, (45, 0, -8))]},
})
# The punch: wind up, swing the fist through at 0.45 s (the hit), recover.
mk.clip("Attack0", {
    pose: {"position": [(0, (0, 0, 0))],
           "rotation": [(0, (0, 0, 0)), (0.3, (0, -25, 0)), (0.45, (0, 20, 0)), (0.8, (0, 0, 0))]},
    arm_r: {"rotation": [(0, (0, 0, -8)), (0.3, (-60, 0, -20)), (0.45, (-95, 0, 0)), (0.8, (0, 0, -8))]},
})
# The cannon shot: raise the cannon arm level, fire at 0.5 s, lower it.
mk.clip("Attack1", {
    pose: {"position": [(0, (0, 0, 0))], "rotation": [(0, (0, 0, 0))]},
    arm_l: {"rotation": [(0, (0, 0, 8)), (0.4, (-90, 0, 0)), (0.7, (-90, 0, 0)), (1, (0, 0, 8))]},
})
mk.clip("Hit", {
    pose: {"position": [(0, (0, 0, 0)), (0.1, (0, 0, -0.25)), (0.35, (0, 0, 0))],
           "rotation": [(0, (0, 0, 0)), (0.1, (-18, 0, 0)), (0.35, (0, 0, 0))]},
})
mk.clip("Dead", {
    pose: {"position": [(0, (0, 0, 0)), (0.9, (0, 0.3, 0))], "rotation": [(0, (0, 0, 0)), (0.9, (-90, 0, 0))]},
    arm_l: {"rotation": [(0, (0, 0, 8)), (0.9, (0, 0, 60))]},
    arm_r: {"rotation": [(0, (0, 0, -8)), (0.9, (0, 0, -60))]},
})

mk.export("EnemyRobot")
