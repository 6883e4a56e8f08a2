"""The enemy tank: a sloped hull on tracks with road wheels, and a domed turret with a long gun.

Run: blender -b --python tools/models/EnemyTank.py  (writes assets/models/EnemyTank.glb)
Two trees, built under the template's own objects: Hull (Chassis, TrackL, TrackR with their road
wheels) and Gun (Dome, with the barrel), so the turret turns apart from the hull. Clip: Drive.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402
from mathutils import Matrix  # noqa: E402

mk.reset()
olive = mk.material("EnemyOlive", color=(0.3, 0.36, 0.2), metallic=0.4, roughness=0.6)
metal = mk.material("Metal", color=(0.85, 0.88, 0.95), metallic=0.9, roughness=0.35)
track = mk.material("TankTrack", color=(0.07, 0.07, 0.07), metallic=0.5, roughness=0.8)

hull = mk.part("Hull")
body = mk.Shape()  # origin 0.6 above the ground
body.box((0, 0, 0), (2.8, 0.6, 4.4), olive, bevel=0.08, segments=2)
body.wedge((0, 0.42, 0.4), (2.6, 0.28, 3.4), olive, taper=0.7)
body.wedge((0, -0.05, 2.35), (2.6, 0.5, 0.5), olive, taper=0.3)  # glacis
body.box((0, 0.35, -2.15), (2.2, 0.3, 0.2), track, bevel=0.03)  # engine deck grille
for x in (-0.9, 0.9):
    body.box((x, 0.2, 2.45), (0.22, 0.12, 0.08), track, bevel=0.01, segments=1)  # vision blocks
    body.cylinder((x * 1.15, 0.45, -1.8), 0.18, 0.8, olive, axis='z', segments=12)  # fuel drums
mk.part("Chassis", (0, 0.6, 0), body, parent=hull)
t = mk.Shape()  # origin at the track's centre, 0.45 up; one mesh serves both sides
t.box((0, 0, 0), (0.5, 0.8, 5.0), track, bevel=0.2, segments=3)
t.box((0, 0.42, 0), (0.6, 0.06, 5.0), olive, bevel=0.02)  # mud guard
left_track = mk.part("TrackL", (-1.6, 0.45, 0), t, parent=hull)
right_track = mk.part("TrackR", (1.6, 0.45, 0), parent=hull, same_as=left_track)
# The road wheels and the idlers turn on their own axles, so each is a part; all share one mesh (one
# instanced draw), the idlers scaled down to their size. They sit under an axle frame rolled a quarter
# turn, so that each wheel spins about its own y: a turn the game's clips hold as a plain yaw.
road_wheel = mk.Shape()  # the axle along y
road_wheel.cylinder((0, 0, 0), 0.26, 0.6, metal, segments=14)
road_wheel.box((0, 0, 0), (0.08, 0.62, 0.36), track, bevel=0.01, segments=1)  # a hub bar shows the turning
quarter_roll = Matrix.Rotation(math.pi / 2, 3, 'Z')  # game axes: the axle frame's y is the track's -x
wheels = []
first = None
for side, parent in (("L", left_track), ("R", right_track)):
    axles = mk.part("Axles" + side, parent=parent)
    to_blender = mk.TO_BLENDER.to_3x3()
    axles.rotation_quaternion = (to_blender @ quarter_roll @ to_blender.inverted()).to_quaternion()
    centres = [(-0.12, -2.0 + i * 0.8, 1.0) for i in range(6)] + [(0.1, z, 0.22 / 0.26) for z in (-2.3, 2.3)]
    for i, (y, z, size) in enumerate(centres):
        # (0, y, z) on the track is (y, 0, z) in the axle frame.
        w = mk.part(f"Wheel{side}{i}", (y, 0, z), road_wheel if first is None else None, parent=axles, same_as=first)
        w.scale = (size, size, size)
        first = first or w
        wheels.append(w)
gun = mk.part("Gun", (0, 1.4, 0))
dome = mk.Shape()
dome.sphere((0, 0.15, 0), 0.9, olive, scale=(1.0, 0.42, 1.05), segments=20, rings=10)
dome.box((0, 0.05, -0.95), (1.2, 0.32, 0.4), olive, bevel=0.05)  # bustle
dome.cylinder((0.4, 0.52, -0.2), 0.2, 0.18, olive, segments=14)  # hatch
dome.cylinder((-0.45, 0.5, 0.1), 0.04, 0.6, metal, segments=6)  # antenna
barrel = mk.Shape()
barrel.cylinder((0, 0, 0), 0.13, 2.8, metal, axis='z', segments=16)
barrel.cylinder((0, 0, -1.3), 0.24, 0.4, olive, axis='z', segments=16)  # mantlet
barrel.cylinder((0, 0, 0.5), 0.18, 0.5, metal, axis='z', segments=16)  # fume extractor
barrel.cylinder((0, 0, 1.45), 0.17, 0.2, metal, axis='z', segments=16)  # muzzle brake
dome.merge(barrel, (0, 0.05, 1.6))  # the gun turns with the turret: one mesh
mk.part("Dome", (0, 0.2, 0), dome, parent=gun)

# Driving: every wheel turns once a second about its axle. Rolling forward (+z) is a positive turn
# about the track's x, which is a negative yaw in the axle frame. The game plays it at the speed the
# tank drives.
mk.clip("Drive", {w: {"rotation": [(t / 4, (0, -90 * t, 0)) for t in range(5)]} for w in wheels})

mk.export("EnemyTank")
