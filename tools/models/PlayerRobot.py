"""The player's robot form: a slim, armoured fighter; its armour is the skin material.

Run: blender -b --python tools/models/PlayerRobot.py  (writes assets/models/PlayerRobot.glb)
The armour's material is named PlayerRobotSkin, the game's skin material, so every skin the shop sells
shows on it. The robot stands under a root "Pose" (the whole body sways, falls and folds without moving
the form's own object and its capsule); each limb turns about its joint: Torso/LeftArm at the shoulder,
its LeftForearm at the elbow, LeftLeg at the hip, its LeftShin at the knee.

Its animations are the form's animator clips (assets/anim/PlayerRobotClips.json holds loop flags and
events): Idle, Walk, Run, PunchRight, PunchLeft, Kick, Jump, Hurt, Death, and the transformation's
Switch (folding down into the crouched core the car and the jet unfold from) and Reverse (standing up
out of it). Every clip keys every moving part, so no clip leaves a limb where the last one put it (the
animator switches states without blending).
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

pose = mk.part("Pose")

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
torso_obj = mk.part("Torso", (0, 1.15, 0), torso, parent=pose)

# Head (at 1.8): a helmet with a crest, cheek guards and a neck.
head = mk.Shape()
head.box((0, 0.02, -0.01), (0.3, 0.3, 0.32), skin, bevel=0.07, segments=3)
head.box((0, 0.18, -0.02), (0.06, 0.06, 0.3), skin, bevel=0.02)
for x in (-0.15, 0.15):
    head.box((x, -0.06, 0.06), (0.05, 0.14, 0.16), metal, bevel=0.015)
    head.cylinder((x * 1.05, 0.02, -0.02), 0.05, 0.04, metal, axis='x', segments=12)
head.box((0, -0.12, 0.09), (0.18, 0.07, 0.1), metal, bevel=0.02)
head.cylinder((0, -0.2, 0), 0.07, 0.1, metal, segments=12)
head_obj = mk.part("Head", (0, 0.65, 0), head, parent=torso_obj)

visor = mk.Shape()
visor.box((0, 0, 0), (0.26, 0.07, 0.04), glow, bevel=0.012, segments=1)
mk.part("Visor", (0, 0.02, 0.15), visor, parent=head_obj)

# Arms turn about the shoulder (1.42 above the ground), forearms about the elbow 0.27 below it.
upper_arm = mk.Shape()
upper_arm.box((0, 0.03, 0), (0.26, 0.18, 0.28), skin, bevel=0.05, segments=2)  # shoulder plate
upper_arm.sphere((0, -0.03, 0), 0.09, joint, segments=12, rings=6)
upper_arm.cylinder((0, -0.15, 0), 0.065, 0.22, metal, segments=12)
upper_arm.sphere((0, -0.27, 0), 0.075, joint, segments=12, rings=6)
forearm = mk.Shape()
forearm.box((0, -0.16, 0.01), (0.16, 0.26, 0.17), skin, bevel=0.035)
forearm.box((0, -0.16, 0.09), (0.1, 0.2, 0.04), metal, bevel=0.01, segments=1)
forearm.box((0, -0.35, 0.01), (0.13, 0.12, 0.14), joint, bevel=0.03)  # fist

# Legs turn about the hip (0.78), shins about the knee 0.34 below it; the feet stand at y = 0.
thigh = mk.Shape()
thigh.box((0, -0.15, 0), (0.2, 0.3, 0.22), metal, bevel=0.03)
shin = mk.Shape()
shin.sphere((0, 0, 0), 0.08, joint, segments=12, rings=6)
shin.box((0, -0.02, 0.1), (0.15, 0.13, 0.08), skin, bevel=0.02)  # knee pad
shin.box((0, -0.19, 0), (0.2, 0.3, 0.22), skin, bevel=0.04)
shin.box((0, -0.38, 0.05), (0.22, 0.1, 0.34), joint, bevel=0.03)  # foot

# Left and right are alike: one mesh each for the arms and the legs, drawn for both sides.
arm_l = mk.part("LeftArm", (-0.48, 0.27, 0), upper_arm, parent=torso_obj)
fore_l = mk.part("LeftForearm", (0, -0.27, 0), forearm, parent=arm_l)
arm_r = mk.part("RightArm", (0.48, 0.27, 0), parent=torso_obj, same_as=arm_l)
fore_r = mk.part("RightForearm", (0, -0.27, 0), parent=arm_r, same_as=fore_l)
leg_l = mk.part("LeftLeg", (-0.18, 0.78, 0), thigh, parent=pose)
shin_l = mk.part("LeftShin", (0, -0.34, 0), shin, parent=leg_l)
leg_r = mk.part("RightLeg", (0.18, 0.78, 0), parent=pose, same_as=leg_l)
shin_r = mk.part("RightShin", (0, -0.34, 0), parent=leg_r, same_as=shin_l)

# Rest positions of the parts that move (game axes, relative to the parent).
REST = {pose: (0, 0, 0), torso_obj: (0, 1.15, 0), head_obj: (0, 0.65, 0), arm_l: (-0.48, 0.27, 0),
        arm_r: (0.48, 0.27, 0), fore_l: (0, -0.27, 0), fore_r: (0, -0.27, 0), leg_l: (-0.18, 0.78, 0),
        leg_r: (0.18, 0.78, 0), shin_l: (0, -0.34, 0), shin_r: (0, -0.34, 0)}
# Arms hang a little away from the body; forearms a little bent.
HANG = {arm_l: (0, 0, 6), arm_r: (0, 0, -6), fore_l: (-10, 0, 0), fore_r: (-10, 0, 0)}


def clip(name, turns=None, moves=None):
    """A clip keying every moving part: `turns` maps a part to [(seconds, (x, y, z) degrees)], `moves`
    to [(seconds, offset from its rest position)]; a part not given holds its rest pose."""
    turns, moves = turns or {}, moves or {}
    tracks = {}
    for obj, rest in REST.items():
        offsets = moves.get(obj, [(0, (0, 0, 0))])
        tracks[obj] = {
            "position": [(t, (rest[0] + d[0], rest[1] + d[1], rest[2] + d[2])) for t, d in offsets],
            "rotation": turns.get(obj, [(0, HANG.get(obj, (0, 0, 0)))]),
        }
    mk.clip(name, tracks)


def swing(period, keys):
    """Keys of a looping swing: `keys` is [(share of the period, angles)], closed by the first again."""
    return [(round(s * period, 4), a) for s, a in keys] + [(period, keys[0][1])]


def gait(name, period, hip, knee, arm, elbow, lean, bob):
    """A walk or run cycle: legs in opposition, each knee bending as its leg swings forward, arms
    swinging against the legs, the body dipping at each footfall."""
    h, k, a, e = hip, knee, arm, elbow
    leg_a = [(0, (-h, 0, 0)), (0.25, (0, 0, 0)), (0.5, (h, 0, 0)), (0.75, (0, 0, 0))]
    leg_b = [(0, (h, 0, 0)), (0.25, (0, 0, 0)), (0.5, (-h, 0, 0)), (0.75, (0, 0, 0))]
    shin_a = [(0, (k * 0.2, 0, 0)), (0.25, (k * 0.1, 0, 0)), (0.5, (k * 0.5, 0, 0)), (0.75, (k, 0, 0))]
    shin_b = [(0, (k * 0.5, 0, 0)), (0.25, (k, 0, 0)), (0.5, (k * 0.2, 0, 0)), (0.75, (k * 0.1, 0, 0))]
    clip(name, turns={
        torso_obj: swing(period, [(0, (lean, -4, 0)), (0.5, (lean, 4, 0))]),
        leg_l: swing(period, leg_a), leg_r: swing(period, leg_b),
        shin_l: swing(period, shin_a), shin_r: swing(period, shin_b),
        arm_l: swing(period, [(0, (a, 0, 6)), (0.5, (-a, 0, 6))]),
        arm_r: swing(period, [(0, (-a, 0, -6)), (0.5, (a, 0, -6))]),
        fore_l: swing(period, [(0, (-e * 0.5, 0, 0)), (0.5, (-e, 0, 0))]),
        fore_r: swing(period, [(0, (-e, 0, 0)), (0.5, (-e * 0.5, 0, 0))]),
    }, moves={pose: swing(period, [(0, (0, -bob, 0)), (0.25, (0, 0, 0)), (0.5, (0, -bob, 0)), (0.75, (0, 0, 0))])})


# Stride lengths near the form's speeds (3.5 and 7 m/s) for a 0.78 m leg.
gait("Walk", 0.66, hip=34, knee=40, arm=26, elbow=30, lean=4, bob=0.04)
gait("Run", 0.48, hip=52, knee=85, arm=50, elbow=75, lean=14, bob=0.08)


def punch(name, arm, fore, other, other_fore, side):
    """A jab: the fist is out by 0.08 s and stays out to 0.16 s, the time the strike hits what comes
    into reach (0.15 s from the key press); the shoulders turn into it; back at 0.35 s, when the next
    strike may come."""
    out = -1 if side > 0 else 1  # outward roll of the punching arm: + for the left arm, - for the right
    clip(name, turns={
        torso_obj: [(0, (0, 0, 0)), (0.08, (4, -22 * side, 0)), (0.16, (4, -24 * side, 0)), (0.35, (0, 0, 0))],
        arm: [(0, (-30, 0, 6 * out)), (0.08, (-88, 10 * side, 0)), (0.16, (-88, 10 * side, 0)), (0.35, (0, 0, 6 * out))],
        fore: [(0, (-80, 0, 0)), (0.08, (-4, 0, 0)), (0.16, (-4, 0, 0)), (0.35, (-10, 0, 0))],
        other: [(0, (-20, 0, -10 * out)), (0.16, (-35, 0, -12 * out)), (0.35, (0, 0, -6 * out))],
        other_fore: [(0, (-90, 0, 0)), (0.16, (-110, 0, 0)), (0.35, (-10, 0, 0))],
        leg_l: [(0, (-14, 0, 0)), (0.16, (-18, 0, 0)), (0.35, (0, 0, 0))],
        leg_r: [(0, (10, 0, 0)), (0.16, (12, 0, 0)), (0.35, (0, 0, 0))],
        shin_l: [(0, (14, 0, 0)), (0.35, (0, 0, 0))],
        shin_r: [(0, (6, 0, 0)), (0.35, (0, 0, 0))],
    }, moves={pose: [(0, (0, -0.03, 0)), (0.08, (0, -0.04, 0.08)), (0.16, (0, -0.04, 0.08)), (0.35, (0, 0, 0))]})


punch("PunchRight", arm_r, fore_r, arm_l, fore_l, 1)
punch("PunchLeft", arm_l, fore_l, arm_r, fore_r, -1)

# Kick: the right knee comes up and the shin snaps out by 0.1 s, out until 0.18 s (the strike's
# 0.15 s), then the leg comes down by 0.35 s; the body leans back and the arms guard.
clip("Kick", turns={
    pose: [(0, (0, 0, 0)), (0.1, (-10, 0, 0)), (0.18, (-10, 0, 0)), (0.35, (0, 0, 0))],
    leg_r: [(0, (-70, 0, 0)), (0.1, (-95, 0, 0)), (0.18, (-95, 0, 0)), (0.35, (0, 0, 0))],
    shin_r: [(0, (90, 0, 0)), (0.1, (6, 0, 0)), (0.18, (6, 0, 0)), (0.35, (0, 0, 0))],
    leg_l: [(0, (8, 0, 0)), (0.18, (12, 0, 0)), (0.35, (0, 0, 0))],
    shin_l: [(0, (12, 0, 0)), (0.35, (0, 0, 0))],
    arm_l: [(0, (-40, 0, 18)), (0.18, (-50, 0, 22)), (0.35, (0, 0, 6))],
    arm_r: [(0, (-20, 0, -30)), (0.18, (10, 0, -40)), (0.35, (0, 0, -6))],
    fore_l: [(0, (-100, 0, 0)), (0.35, (-10, 0, 0))],
    fore_r: [(0, (-60, 0, 0)), (0.35, (-10, 0, 0))],
})

# Jump: the body leaves the ground at once (the key press), tucks at the top and reaches for the
# ground again as it lands, 0.7 s later at the form's jump height.
clip("Jump", turns={
    leg_l: [(0, (-20, 0, 0)), (0.3, (-75, 0, 0)), (0.55, (-30, 0, 0)), (0.7, (0, 0, 0))],
    leg_r: [(0, (10, 0, 0)), (0.3, (-60, 0, 0)), (0.55, (-20, 0, 0)), (0.7, (0, 0, 0))],
    shin_l: [(0, (30, 0, 0)), (0.3, (110, 0, 0)), (0.55, (30, 0, 0)), (0.7, (0, 0, 0))],
    shin_r: [(0, (40, 0, 0)), (0.3, (100, 0, 0)), (0.55, (30, 0, 0)), (0.7, (0, 0, 0))],
    arm_l: [(0, (-60, 0, 30)), (0.3, (-30, 0, 45)), (0.7, (0, 0, 6))],
    arm_r: [(0, (-60, 0, -30)), (0.3, (-30, 0, -45)), (0.7, (0, 0, -6))],
    fore_l: [(0, (-40, 0, 0)), (0.3, (-70, 0, 0)), (0.7, (-10, 0, 0))],
    fore_r: [(0, (-40, 0, 0)), (0.3, (-70, 0, 0)), (0.7, (-10, 0, 0))],
    torso_obj: [(0, (-6, 0, 0)), (0.3, (12, 0, 0)), (0.7, (0, 0, 0))],
})

# Hurt: thrown back by the blow, head snapping, and back on guard by 0.4 s.
clip("Hurt", turns={
    pose: [(0, (0, 0, 0)), (0.08, (-14, 0, 0)), (0.4, (0, 0, 0))],
    head_obj: [(0, (0, 0, 0)), (0.08, (-20, 0, 6)), (0.4, (0, 0, 0))],
    arm_l: [(0, (0, 0, 6)), (0.08, (-30, 0, 35)), (0.4, (0, 0, 6))],
    arm_r: [(0, (0, 0, -6)), (0.08, (-30, 0, -35)), (0.4, (0, 0, -6))],
    shin_l: [(0, (0, 0, 0)), (0.08, (20, 0, 0)), (0.4, (0, 0, 0))],
    shin_r: [(0, (0, 0, 0)), (0.08, (20, 0, 0)), (0.4, (0, 0, 0))],
}, moves={pose: [(0, (0, 0, 0)), (0.08, (0, -0.04, -0.18)), (0.4, (0, 0, 0))]})

# Death: the knees give, the body topples backwards about its feet and lies on its back pack from
# 1.1 s (lifted by the pack's depth, so it lies on the ground, not in it).
clip("Death", turns={
    pose: [(0, (0, 0, 0)), (0.35, (-10, 0, 0)), (0.8, (-70, 0, 0)), (1.1, (-88, 0, 0))],
    head_obj: [(0, (0, 0, 0)), (0.8, (-20, 20, 0)), (1.1, (-10, 30, 0))],
    leg_l: [(0, (0, 0, 0)), (0.35, (-40, 0, 0)), (1.1, (-10, 0, 10))],
    leg_r: [(0, (0, 0, 0)), (0.35, (-30, 0, 0)), (1.1, (-25, 0, -6))],
    shin_l: [(0, (0, 0, 0)), (0.35, (80, 0, 0)), (1.1, (20, 0, 0))],
    shin_r: [(0, (0, 0, 0)), (0.35, (70, 0, 0)), (1.1, (50, 0, 0))],
    arm_l: [(0, (0, 0, 6)), (0.8, (-120, 0, 40)), (1.1, (-160, 0, 60))],
    arm_r: [(0, (0, 0, -6)), (0.8, (-100, 0, -30)), (1.1, (-150, 0, -70))],
}, moves={pose: [(0, (0, 0, 0)), (0.35, (0, -0.25, 0)), (0.8, (0, -0.05, -0.35)), (1.1, (0, 0.3, -0.45))]})

# The transformation: the robot crouches, its legs fold under it, the arms fold back along its
# sides, the head sinks between the shoulders and the torso lays itself forward, so by 0.95 s it is
# the low core the car and the jet unfold from (the swap point comes at 1.0 s); Reverse is the same
# the other way, standing up out of the core by 1.0 s and settling by 1.3 s.
FOLDED = {
    pose: (0, 0, 0),
    torso_obj: (80, 0, 0),
    head_obj: (-70, 0, 0),
    arm_l: (75, 0, 4), arm_r: (75, 0, -4),
    fore_l: (-150, 0, 0), fore_r: (-150, 0, 0),
    leg_l: (-120, 0, 0), leg_r: (-120, 0, 0),
    shin_l: (150, 0, 0), shin_r: (150, 0, 0),
}
CROUCH = {
    pose: (0, 0, 0), torso_obj: (25, 0, 0), head_obj: (-10, 0, 0),
    arm_l: (30, 0, 25), arm_r: (30, 0, -25), fore_l: (-70, 0, 0), fore_r: (-70, 0, 0),
    leg_l: (-60, 0, 0), leg_r: (-60, 0, 0), shin_l: (100, 0, 0), shin_r: (100, 0, 0),
}
FOLD_MOVES = {pose: (0, -0.52, -0.35), head_obj: (0, -0.32, 0.05)}
CROUCH_MOVES = {pose: (0, -0.3, -0.1), head_obj: (0, 0, 0)}


def rest_angles(obj):
    return HANG.get(obj, (0, 0, 0))


clip("Switch",
     turns={o: [(0, rest_angles(o)), (0.35, CROUCH[o]), (0.95, FOLDED[o]), (1.3, FOLDED[o])] for o in REST},
     moves={o: [(0, (0, 0, 0)), (0.35, CROUCH_MOVES[o]), (0.95, FOLD_MOVES[o]), (1.3, FOLD_MOVES[o])]
            for o in FOLD_MOVES})
clip("Reverse",
     turns={o: [(0, FOLDED[o]), (0.6, CROUCH[o]), (1.0, rest_angles(o)), (1.3, rest_angles(o))] for o in REST},
     moves={o: [(0, FOLD_MOVES[o]), (0.6, CROUCH_MOVES[o]), (1.0, (0, 0.04 if o is pose else 0, 0)), (1.3, (0, 0, 0))]
            for o in FOLD_MOVES})

# Idle: breathing, the arms swaying a little. Made last: the exporter writes the parts' rest pose as
# the last clip made poses them at its start, and Idle starts at rest.
clip("Idle", turns={
    torso_obj: [(0, (0, 0, 0)), (1, (2, 0, 0)), (2, (0, 0, 0))],
    arm_l: [(0, (0, 0, 6)), (1, (2, 0, 9)), (2, (0, 0, 6))],
    arm_r: [(0, (0, 0, -6)), (1, (2, 0, -9)), (2, (0, 0, -6))],
    fore_l: [(0, (-10, 0, 0)), (1, (-16, 0, 0)), (2, (-10, 0, 0))],
    fore_r: [(0, (-10, 0, 0)), (1, (-16, 0, 0)), (2, (-10, 0, 0))],
}, moves={pose: [(0, (0, 0, 0)), (1, (0, -0.025, 0)), (2, (0, 0, 0))]})

mk.export("PlayerRobot")
