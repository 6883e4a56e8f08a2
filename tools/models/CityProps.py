"""The city's street furniture: one street set of a lamp post with its arm and lantern, a bench, a
litter bin and a tree (tapered trunk, boughs, a crown of lumpy leaf clusters in three greens).

Run: blender -b --python tools/models/CityProps.py  (writes assets/models/CityProps.glb)
The city places it by node, "models/CityProps:Street" (tools/make_city.py). Every face is painted from
the one palette texture of materials/CityProps (tools/make_city_textures.py writes it; the cell order
is its PALETTE's), and the set is one mesh in one material, so every lamp, bench and tree of the city
is in one instanced draw (and one per shadow cascade).
"""

import math
import os
import random
import sys

import bmesh
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(__file__))
import modelkit as mk  # noqa: E402

CELLS = ["Iron", "Steel", "LampGlow", "Wood", "Bark", "Leaf", "LeafLight", "LeafDark",
         "Concrete", "BinGreen", "Red", "Glass", "Yellow", "Rubber", "White", "Soil"]

mk.reset()
paint = {name: mk.material("Paint" + name) for name in CELLS}
palette = mk.material("CityProps", color=(1, 1, 1), roughness=1.0)


def painted(obj):
    """Gives every face the palette cell of the paint it was modelled with, then the one palette
    material in place of the paints."""
    data = obj.data
    layer = data.uv_layers[0]
    for poly in data.polygons:
        cell = CELLS.index(data.materials[poly.material_index].name[len("Paint"):])
        # Cell centres of the 4 x 4 grid; the engine reads v from the image's top row.
        u, v = ((cell % 4) * 16 + 8) / 64.0, ((cell // 4) * 16 + 8) / 64.0
        for li in poly.loop_indices:
            layer.data[li].uv = (u, v)
        poly.material_index = 0
    data.materials.clear()
    data.materials.append(palette)
    return obj


def lumpy(shape, centre, radius, mat, squash, seed, subdivisions):
    """A leaf cluster: an icosphere with its corners pushed in and out."""
    rng = random.Random(seed)
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdivisions, radius=radius)
    for v in bm.verts:
        v.co *= 0.82 + 0.3 * rng.random()
        v.co.y *= squash
    bm.verts.index_update()
    shape._take(bm, mat, Matrix.Translation(Vector(centre)))


# The street set, in the space of a kerb running along x with the road at +z: the lamp at the origin
# leaning its lantern over the road, a bench facing the road to its right, a bin to its left, and
# the tree beyond the bench (TREE_AT).
street = mk.Shape()
iron, steel, glow, wood = paint["Iron"], paint["Steel"], paint["LampGlow"], paint["Wood"]
street.cylinder((0, 0.25, 0), 0.22, 0.5, iron, segments=8, radius_end=0.16)
street.cylinder((0, 3.2, 0), 0.1, 5.6, iron, segments=8, radius_end=0.07)
street.box((0, 6.1, 0.55), (0.08, 0.08, 1.2), iron, rotate=(-8, 0, 0))
street.box((0, 5.85, 0.35), (0.05, 0.05, 0.6), iron, rotate=(40, 0, 0))
street.box((0, 6.0, 1.22), (0.36, 0.14, 0.62), steel)
street.box((0, 5.92, 1.22), (0.3, 0.03, 0.54), glow)
for side in (-1, 1):  # the bench: cast-iron ends, three seat slats, two back slats
    street.box((2.5 + side * 0.8, 0.22, 0), (0.08, 0.44, 0.5), iron)
    street.box((2.5 + side * 0.8, 0.62, -0.25), (0.08, 0.5, 0.08), iron, rotate=(-12, 0, 0))
for k in range(2):
    street.box((2.5, 0.46, -0.14 + k * 0.2), (1.8, 0.05, 0.16), wood)
street.box((2.5, 0.75, -0.3), (1.8, 0.3, 0.04), wood, rotate=(-12, 0, 0))
street.cylinder((-1.4, 0.45, -0.1), 0.26, 0.9, paint["BinGreen"], segments=8)
street.cylinder((-1.4, 0.92, -0.1), 0.29, 0.06, steel, segments=8)

# The tree: trunk and boughs in bark, the crown as overlapping clusters in three greens.
TREE_AT = (5.5, 0, -0.2)
tree = mk.Shape()
bark = paint["Bark"]
tree.cylinder((0, 1.6, 0), 0.22, 3.2, bark, segments=8, radius_end=0.14)
for angle, lean, length in ((20, 35, 1.6), (200, 40, 1.5)):
    a = math.radians(angle)
    r = math.sin(math.radians(lean)) * length / 2
    tree.cylinder((math.cos(a) * r, 3.0 + math.cos(math.radians(lean)) * length / 2, math.sin(a) * r),
                  0.09, length, bark, segments=5, radius_end=0.05, rotate=(lean * math.sin(a), 0, -lean * math.cos(a)))
leaves = [paint["Leaf"], paint["LeafLight"], paint["LeafDark"]]
# One full cluster and three small ones round it: a crown with a ragged outline for few triangles.
crown = [((0, 4.7, 0), 1.9, 0, 1), ((1.2, 4.0, 0.5), 1.3, 1, 0), ((-1.1, 4.1, -0.4), 1.35, 2, 0),
         ((0.1, 4.0, -1.3), 1.2, 1, 0), ((-0.3, 3.9, 1.2), 1.2, 2, 0)]
for k, (centre, radius, tone, detail) in enumerate(crown):
    lumpy(tree, centre, radius, leaves[tone], 0.85, 100 + k, detail)
street.merge(tree, TREE_AT)
painted(mk.part("Street", (0, 0, 0), street, smooth_angle=50.0))

mk.export("CityProps")
