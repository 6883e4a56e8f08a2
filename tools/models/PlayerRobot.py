"""The player's robot form: a slim, armoured fighter; its armour is the skin material.

Run: blender -b --python tools/models/PlayerRobot.py  (writes assets/models/PlayerRobot.glb)
The armour's material is named PlayerRobotSkin, the game's skin material, so every skin the shop sells
shows on it. Parts keep the template's names and origins (Torso, Head, Visor, LeftArm, RightArm,
LeftLeg, RightLeg), so the mover's capsule and the hit boxes still fit.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
skin = mk.material("PlayerRobotSkin", color=(1, 1, 1), metallic=0.5, roughness=0.4)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
joint = mk.material("RobotJoint", color=(0.1, 0.11, 0.13), metallic=0.7, roughness=0.55)
glow = mk.material("Glow", color=(1, 0.85, 0.3), emissive=(1, 0.85, 0.3), strength=3.0)

# Torso (origin at 1.15): chest plate, abdomen, hips, a back pack with thrusters.
torso = mk.Shape()
torso.box((0, 0.14, 0), (0.66, 0.46, 0.36), skin, bevel=0.06, segments=3)
torso.wedge((0, 0.14, 0.16), (0.5, 0.38, 0.12), skin, taper=0.5)
torso.box((0, -0.17, 0), (0.42, 0.2, 0.28), joint, bevel=0.03)
for y in (-0.12, -0.2):
    torso.box((0, y, 0.14), (0.3, 0.05, 0.04), metal, bevel=0.01, segments=1)
torso.box((0, -0.35, 0), (0.52, 0.16, 0.32), skin, bevel=0.04)
torso.box((0, 0.12, -0.24), (0.4, 0.36, 0.14), metal, bevel=0.03)
for x in (-0.12, 0.12):
    torso.cylinder((x, -0.1, -0.26), 0.06, 0.14, joint, segments=12, radius_end=0.045)
torso.box((0, 0.24, 0.185), (0.16, 0.06, 0.03), metal, bevel=0.01, segments=1)  # chest plate badge
torso.cylinder((0, 0.41, 0), 0.09, 0.08, joint, segments=12)  # collar
mk.part("Torso", (0, 1.15, 0), torso)

# Head (origin at 1.8): a helmet with a crest, cheek guards and a neck.
head = mk.Shape()
head.box((0, 0.02, -0.01), (0.3, 0.3, 0.32), skin, bevel=0.07, segments=3)
head.box((0, 0.18, -0.02), (0.06, 0.06, 0.3), skin, bevel=0.02)
for x in (-0.15, 0.15):
    head.box((x, -0.06, 0.06), (0.05, 0.14, 0.16), metal, bevel=0.015)
    head.cylinder((x * 1.05, 0.02, -0.02), 0.05, 0.04, metal, axis='x', segments=12)
head.box((0, -0.12, 0.09), (0.18, 0.07, 0.1), metal, bevel=0.02)
head.cylinder((0, -0.2, 0), 0.07, 0.1, metal, segments=12)
mk.part("Head", (0, 1.8, 0), head)

visor = mk.Shape()
visor.box((0, 0, 0), (0.26, 0.07, 0.04), glow, bevel=0.012, segments=1)
mk.part("Visor", (0, 1.82, 0.15), visor)


def arm(name, x, same_as=None):
    if same_as is not None:
        return mk.part(name, (x, 1.15, 0), same_as=same_as)
    s = mk.Shape()
    s.box((0, 0.3, 0), (0.26, 0.18, 0.28), skin, bevel=0.05, segments=2)  # shoulder plate
    s.sphere((0, 0.24, 0), 0.09, joint, segments=12, rings=6)
    s.cylinder((0, 0.12, 0), 0.065, 0.22, metal, segments=12)
    s.sphere((0, 0.0, 0), 0.075, joint, segments=12, rings=6)
    s.box((0, -0.16, 0.01), (0.16, 0.26, 0.17), skin, bevel=0.035)
    s.box((0, -0.16, 0.09), (0.1, 0.2, 0.04), metal, bevel=0.01, segments=1)
    s.box((0, -0.35, 0.01), (0.13, 0.12, 0.14), joint, bevel=0.03)  # fist
    return mk.part(name, (x, 1.15, 0), s)


# Left and right are alike: one mesh each for the arms and the legs, drawn for both sides.
left_arm = arm("LeftArm", -0.48)
arm("RightArm", 0.48, same_as=left_arm)


def leg(name, x, same_as=None):
    if same_as is not None:
        return mk.part(name, (x, 0.4, 0), same_as=same_as)
    s = mk.Shape()
    s.box((0, 0.23, 0), (0.2, 0.3, 0.22), metal, bevel=0.03)
    s.sphere((0, 0.04, 0.0), 0.08, joint, segments=12, rings=6)
    s.box((0, 0.02, 0.1), (0.15, 0.13, 0.08), skin, bevel=0.02)  # knee pad
    s.box((0, -0.15, 0), (0.2, 0.3, 0.22), skin, bevel=0.04)
    s.box((0, -0.34, 0.05), (0.22, 0.1, 0.34), joint, bevel=0.03)  # foot, flat at y = 0
    return mk.part(name, (x, 0.4, 0), s)


left_leg = leg("LeftLeg", -0.18)
leg("RightLeg", 0.18, same_as=left_leg)

mk.export("PlayerRobot")
