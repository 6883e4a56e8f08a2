"""The player's car form: a low sports coupe; its paint is the skin material.

Run: blender -b --python tools/models/PlayerCar.py  (writes assets/models/PlayerCar.glb)
Parts keep the template's names (the cabin is part of the Chassis mesh); each wheel's origin is its axle,
so a wheel can turn in place.

Its animations are the transformation's (assets/anim/PlayerCarClips.json holds the swap event): Switch
folds the car into the low core the robot and the jet unfold from (the body draws in to half its
length, the wheels swing in and lie flat under it) by 0.95 s, the swap point coming at 1.0 s; Reverse
unfolds it from the core by 1.0 s and settles it on its springs by 1.3 s; Rest holds every part still.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
paint = mk.material("PlayerCarSkin", color=(1, 1, 1), metallic=0.6, roughness=0.3)
glass = mk.material("Glass", color=(0.55, 0.8, 1.0), metallic=0.1, roughness=0.05)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
tyre = mk.material("Tyre", color=(0.05, 0.05, 0.06), metallic=0.0, roughness=0.9)
trim = mk.material("CarTrim", color=(0.08, 0.08, 0.09), metallic=0.4, roughness=0.6)
glow = mk.material("Glow", color=(1, 0.85, 0.3), emissive=(1, 0.85, 0.3), strength=3.0)
tail = mk.material("TailLight", color=(0.6, 0.02, 0.02), emissive=(1.0, 0.05, 0.03), strength=2.0)

body = mk.Shape()  # origin at 0.7 above the ground
body.box((0, -0.05, 0), (1.7, 0.4, 3.4), paint, bevel=0.12, segments=3)
body.wedge((0, 0.18, 1.05), (1.56, 0.12, 1.2), paint, taper=0.6)  # bonnet
body.box((0, 0.17, -1.25), (1.6, 0.14, 0.8), paint, bevel=0.06)  # boot deck
body.box((0, 0.32, -1.6), (1.5, 0.05, 0.25), trim, bevel=0.02)  # spoiler
for x in (-0.6, 0.6):
    body.box((x, 0.22, -1.55), (0.06, 0.16, 0.1), trim)
    body.box((x, 0.02, 1.7), (0.34, 0.1, 0.04), glow, bevel=0.01, segments=1)  # head lights
    body.box((x, 0.05, -1.71), (0.4, 0.08, 0.03), tail, bevel=0.01, segments=1)
body.box((0, -0.2, 1.72), (1.0, 0.14, 0.06), trim, bevel=0.02)  # grille
body.box((0, -0.22, -1.72), (1.3, 0.12, 0.06), trim, bevel=0.02)
for x in (-0.87, 0.87):
    body.box((x, -0.18, 0), (0.06, 0.1, 1.4), trim, bevel=0.02)  # sills
for x in (-0.9, 0.9):
    for z in (1.1, -1.1):
        body.box((x * 0.97, 0.08, z), (0.1, 0.1, 0.95), paint, bevel=0.04)  # wheel arches

cabin = mk.Shape()  # origin at 1.2
cabin.box((0, -0.02, -0.1), (1.36, 0.4, 1.3), glass, bevel=0.1, segments=3)
cabin.box((0, 0.2, -0.1), (1.2, 0.06, 1.0), paint, bevel=0.03)  # roof
for x in (-0.66, 0.66):
    cabin.box((x, -0.02, 0.52), (0.06, 0.42, 0.08), paint)  # pillars
body.merge(cabin, (0, 0.5, -0.2))  # the cabin never moves apart from the body: one mesh
mk.part("Chassis", (0, 0.7, 0), body)

wheel = mk.Shape()
mk.wheel(wheel, (0, 0, 0), 0.36, 0.28, tyre, metal)
first = None
for name, x, z in (("WheelFL", -0.9, 1.1), ("WheelFR", 0.9, 1.1), ("WheelRL", -0.9, -1.1), ("WheelRR", 0.9, -1.1)):
    # One wheel mesh, drawn for all four.
    made = mk.part(name, (x, 0.4, z), None if first else wheel, same_as=first)
    first = first or made

wheels = [mk.bpy.data.objects[n] for n in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")]
chassis = mk.bpy.data.objects["Chassis"]
WHEELS = {"WheelFL": (-0.9, 0.4, 1.1), "WheelFR": (0.9, 0.4, 1.1), "WheelRL": (-0.9, 0.4, -1.1), "WheelRR": (0.9, 0.4, -1.1)}


def clip(name, keys):
    """One clip of every part: `keys` maps a part to [(seconds, position, rotation degrees, scale)] in
    the game's axes (the kit keys position and rotation; scale is keyed here on the same action)."""
    fps = mk.bpy.context.scene.render.fps
    mk.clip(name, {o: {"position": [(t, p) for t, p, _, _ in k], "rotation": [(t, r) for t, _, r, _ in k]}
                   for o, k in keys.items()})
    for o, k in keys.items():
        action = mk.bpy.data.actions[name + "_" + o.name]
        for axis, game_axis in enumerate((0, 2, 1)):  # Blender's x, y, z are the game's x, z, y
            curve = action.fcurves.new("scale", index=axis)
            for t, _, _, sc in k:
                curve.keyframe_points.insert(t * fps, sc[game_axis]).interpolation = 'LINEAR'


ONE = (1, 1, 1)
REST = {chassis: ((0, 0.7, 0), (0, 0, 0), ONE)}
FOLDED = {chassis: ((0, 0.62, -0.1), (0, 0, 0), (0.62, 1.3, 0.5))}
SPREAD = {chassis: ((0, 0.82, 0), (0, 0, 0), (0.85, 1.1, 0.75))}
for w in wheels:
    x, y, z = WHEELS[w.name]
    side = 1 if x > 0 else -1
    REST[w] = ((x, y, z), (0, 0, 0), ONE)
    FOLDED[w] = ((x * 0.42, 0.42, z * 0.45), (0, 0, -90 * side), (0.7, 0.7, 0.7))
    SPREAD[w] = ((x * 0.85, 0.5, z * 0.8), (0, 0, -30 * side), (0.9, 0.9, 0.9))
SPRUNG = dict(REST)
SPRUNG[chassis] = ((0, 0.64, 0), (-2, 0, 0), ONE)


def keys(*stages):
    return {o: [(t, *pose[o]) for t, pose in stages] for o in REST}


clip("Switch", keys((0, REST), (0.45, SPREAD), (0.95, FOLDED), (1.3, FOLDED)))
clip("Reverse", keys((0, FOLDED), (0.55, SPREAD), (1.0, REST), (1.15, SPRUNG), (1.3, REST)))
clip("Rest", keys((0, REST)))

mk.export("PlayerCar")
