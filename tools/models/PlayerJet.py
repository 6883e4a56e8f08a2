"""The player's jet form: a swept-wing fighter with a bubble canopy and a glowing engine; its paint is
the skin material.

Run: blender -b --python tools/models/PlayerJet.py  (writes assets/models/PlayerJet.glb)
Parts keep the template's names (Fuselage, Wings, Fin, Tailplane, Canopy); flaps are their own parts
under Wings so they can be animated.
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

mk.export("PlayerJet")
