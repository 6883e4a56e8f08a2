"""The player's jet form: a swept-wing fighter with a bubble canopy and a glowing engine; its paint is
the skin material.

Run: blender -b --python tools/models/PlayerJet.py  (writes assets/models/PlayerJet.glb)
Parts keep the template's names (Fuselage, Wings, Fin, Tailplane, Canopy); flaps are their own parts
under Wings so they can be animated.

Its animations are the transformation's (assets/anim/PlayerJetClips.json holds the swap event), for a jet
standing in the transformation rig with its fuselage 1.2 m above the ground: Switch sinks it to the
ground and folds it into the low core the robot and the car unfold from (wings and tailplane drawn into
the body, the fin laid flat, the fuselage telescoped to half its length) by 0.95 s, the swap point coming
at 1.0 s; Reverse unfolds it from the core and lifts it by 1.0 s, flaps settling by 1.3 s; Rest holds
every part still.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

mk.reset()
paint = mk.material("PlayerJetSkin", color=(1, 1, 1), metallic=0.5, roughness=0.35)
glass = mk.material("Glass", color=(0.55, 0.8, 1.0), metallic=0.1, roughness=0.05)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
dark = mk.material("JetTrim", color=(0.1, 0.1, 0.12), metallic=0.6, roughness=0.5)
engine = mk.material("EngineGlow", color=(1.0, 0.5, 0.15), emissive=(1.0, 0.45, 0.1), strength=6.0)

fuselage = mk.Shape()  # along z, nose forward, 4.4 long
fuselage.cylinder((0, 0, 0.2), 0.36, 3.0, paint, axis='z', segments=20)
fuselage.cylinder((0, 0, 2.1), 0.36, 0.8, paint, axis='z', segments=20, radius_end=0.06)  # nose cone
fuselage.cylinder((0, 0, -1.55), 0.34, 0.5, dark, axis='z', segments=20, radius_end=0.28)
fuselage.cylinder((0, 0, -1.85), 0.26, 0.12, engine, axis='z', segments=20)  # exhaust
for x in (-0.38, 0.38):
    fuselage.box((x, -0.08, 0.5), (0.22, 0.3, 1.2), dark, bevel=0.05)  # intakes
fuselage.box((0, -0.38, 0.3), (0.12, 0.1, 1.4), metal, bevel=0.02)
mk.part("Fuselage", (0, 0, 0), fuselage)

wings = mk.Shape()
for side in (-1, 1):
    # Swept wing: a tapered slab, leading edge sloping back towards the tip.
    for i in range(4):
        t = i / 4.0
        span = 0.35 + t * 2.1
        chord = 1.5 - t * 0.9
        wings.box((side * span, -0.02, 0.25 - t * 0.9), (0.56, 0.08 - t * 0.015, chord), paint, bevel=0.02, segments=1)
    wings.box((side * 2.45, 0, -0.45), (0.06, 0.1, 0.6), dark)  # tip rail
    wings.cylinder((side * 1.3, -0.16, 0.2), 0.07, 0.8, metal, axis='z', segments=10)  # pylon stores
wings_obj = mk.part("Wings", (0, 0, -0.3), wings)
for name, side in (("FlapL", -1), ("FlapR", 1)):
    flap = mk.Shape()
    flap.box((side * 0.45, 0, -0.12), (0.9, 0.04, 0.24), dark, bevel=0.01, segments=1)
    mk.part(name, (side * 0.6, -0.02, -0.5), flap, parent=wings_obj)

fin = mk.Shape()
fin.wedge((0, 0, 0), (0.1, 1.0, 0.8), paint, taper=0.45)
fin.box((0, 0.45, -0.15), (0.12, 0.08, 0.3), dark)
mk.part("Fin", (0, 0.6, -1.7), fin)

tailplane = mk.Shape()
for side in (-1, 1):
    tailplane.box((side * 0.6, 0, -0.05), (0.9, 0.06, 0.5), paint, bevel=0.02, segments=1)
mk.part("Tailplane", (0, 0, -1.8), tailplane)

canopy = mk.Shape()
canopy.sphere((0, 0, 0), 0.5, glass, scale=(0.5, 0.4, 1.0), segments=16, rings=8)
canopy.box((0, -0.12, 0), (0.46, 0.06, 0.9), dark, bevel=0.02)
mk.part("Canopy", (0, 0.3, 1.0), canopy)

objects = {n: mk.bpy.data.objects[n] for n in ("Fuselage", "Wings", "FlapL", "FlapR", "Fin", "Tailplane", "Canopy")}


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
REST = {"Fuselage": ((0, 0, 0), (0, 0, 0), ONE), "Wings": ((0, 0, -0.3), (0, 0, 0), ONE),
        "FlapL": ((-0.6, -0.02, -0.5), (0, 0, 0), ONE), "FlapR": ((0.6, -0.02, -0.5), (0, 0, 0), ONE),
        "Fin": ((0, 0.6, -1.7), (0, 0, 0), ONE), "Tailplane": ((0, 0, -1.8), (0, 0, 0), ONE),
        "Canopy": ((0, 0.3, 1.0), (0, 0, 0), ONE)}
# The core: 0.6 m above the ground, as wide and long as the folded robot.
FOLDED = {"Fuselage": ((0, -0.6, -0.1), (0, 0, 0), (1.5, 1.6, 0.42)), "Wings": ((0, -0.55, -0.2), (0, 0, 0), (0.22, 1.4, 0.6)),
          "FlapL": ((-0.6, -0.02, -0.5), (40, 0, 0), ONE), "FlapR": ((0.6, -0.02, -0.5), (40, 0, 0), ONE),
          "Fin": ((0, -0.2, -0.7), (0, 0, 90), (0.6, 0.6, 0.6)), "Tailplane": ((0, -0.55, -0.75), (0, 0, 0), (0.3, 1, 0.8)),
          "Canopy": ((0, -0.25, 0.35), (0, 0, 0), (0.9, 0.9, 0.7))}
HALF = {"Fuselage": ((0, -0.3, 0), (0, 0, 0), (1.2, 1.25, 0.75)), "Wings": ((0, -0.25, -0.3), (0, 0, 0), (0.5, 1.2, 0.85)),
        "FlapL": ((-0.6, -0.02, -0.5), (25, 0, 0), ONE), "FlapR": ((0.6, -0.02, -0.5), (25, 0, 0), ONE),
        "Fin": ((0, 0.2, -1.2), (0, 0, 45), (0.8, 0.8, 0.8)), "Tailplane": ((0, -0.25, -1.3), (0, 0, 0), (0.6, 1, 0.9)),
        "Canopy": ((0, 0.05, 0.7), (0, 0, 0), ONE)}
FLAPS_DOWN = dict(REST)
FLAPS_DOWN["FlapL"] = ((-0.6, -0.02, -0.5), (20, 0, 0), ONE)
FLAPS_DOWN["FlapR"] = ((0.6, -0.02, -0.5), (20, 0, 0), ONE)


def keys(*stages):
    return {objects[n]: [(t, *pose[n]) for t, pose in stages] for n in REST}


clip("Switch", keys((0, REST), (0.45, HALF), (0.95, FOLDED), (1.3, FOLDED)))
clip("Reverse", keys((0, FOLDED), (0.5, HALF), (1.0, FLAPS_DOWN), (1.3, REST)))
clip("Rest", keys((0, REST)))

mk.export("PlayerJet")
