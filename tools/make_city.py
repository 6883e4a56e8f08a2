#!/usr/bin/env python3
"""Writes the city map of the game scene: assets/templates/City.json.

The city is a 400 x 400 m grid of 5 x 5 blocks (64 m square, centres every 80 m) between 16 m wide
roads. The middle column holds the open places where the levels are fought — the Central Plaza at
the origin, the North Square with its parking deck and ramp, the Airfield at the north edge — with
the East Depot, the South Yard (loading dock and ramp) and the West Park beside the plaza. The other
blocks are buildings tagged "Wall": low-rise and hangars along the jets' corridor north of the plaza,
warehouses in the south, towers and housing in the outer ring. Everything that stands on the ground
is navigation-static, so the navigation mesh is built from it when the scene loads; the sky and the
fog are the scene's Environment. Bystander traffic drives the ring road and people walk the plaza;
both stay inactive until the level controller switches them on (NPC_Cars, NPC_Humans).

Deterministic (a fixed seed); the output is committed:  python3 tools/make_city.py
"""
import json
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PITCH = 80.0       # metres between block centres
HALF = 32.0        # half the side of a block
EDGE = 200.0       # half the side of the map
ROADS = (-120.0, -40.0, 40.0, 120.0)

# What stands on each block, by (column, row): x = 80 * column, z = 80 * row.
PLACES = {
    (0, 0): "plaza", (0, 1): "square", (0, 2): "airfield", (1, 0): "depot", (0, -1): "yard",
    (-1, 0): "park", (1, 1): "lowrise", (-1, 1): "lowrise", (1, 2): "hangars", (-1, 2): "hangars",
    (1, -1): "warehouses", (-1, -1): "warehouses", (-2, -2): "terrace",
}

TINTS = [[0.92, 0.88, 0.8, 1], [0.78, 0.82, 0.9, 1], [0.9, 0.78, 0.68, 1], [0.75, 0.75, 0.72, 1],
         [0.86, 0.9, 0.84, 1], [0.95, 0.92, 0.86, 1], [0.7, 0.74, 0.8, 1]]


def r2(v):
    return round(v, 2)


def box(name, centre, size, material, tag="Wall", collider=True, color=None, rotation=None):
    o = {"name": name, "position": [r2(c) for c in centre], "scale": [r2(s) for s in size]}
    if rotation:
        o["rotation"] = rotation
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "navigationStatic": True})
    mr = {"type": "MeshRenderer", "primitive": "Cube", "material": {"asset": "materials/" + material}}
    if color:
        mr["color"] = color
    comps.append(mr)
    o["components"] = comps
    if tag and collider:
        o["tag"] = tag
    return o


def slab(name, cx, cz, half_x, half_z, material, top=0.05):
    # A visual surface over the ground: paving, grass, a yard. It has no collider, so the ground
    # below carries the feet and the navigation mesh.
    return box(name, (cx, top / 2, cz), (2 * half_x, top, 2 * half_z), material, collider=False)


def part(name, root, centre, size, material, color=None):
    # A child drawn in metres round the centre of its scaled parent (`root`: the parent's size).
    o = {"name": name, "position": [round(c / r, 4) for c, r in zip(centre, root)],
         "scale": [round(s / r, 4) for s, r in zip(size, root)],
         "components": [{"type": "MeshRenderer", "primitive": "Cube", "material": {"asset": "materials/" + material}}]}
    if color:
        o["components"][0]["color"] = color
    return o


# Storey height of each facade, metres: the tower's glass wall repeats every two storeys.
STOREY = {"FacadeTower": 7.0, "FacadeBlock": 3.4, "FacadeLow": 3.6}


def detailed(name, cx, cz, w, d, h, material, tint, seed):
    """A building as the player sees it round its collider: storeys of facade between concrete floor
    ledges, corner piers, a cornice over the roof and plant on it. The collider is the old plain box
    (the parent, scaled to the building), so the navigation mesh and the fights do not change."""
    local = random.Random(seed)
    size = (w, h, d)
    storeys = max(1, round(h / STOREY[material]))
    step = h / storeys
    # A long building is two or three facade pieces side by side, so its windows keep their width.
    along_x = w >= d
    pieces = max(1, round(max(w, d) / min(w, d)))
    children = []
    for k in range(storeys):
        y = -h / 2 + (k + 0.5) * step
        for p in range(pieces):
            if along_x:
                pw = w / pieces
                children.append(part(f"Storey{k}_{p}", size, (-w / 2 + (p + 0.5) * pw, y, 0), (pw, step, d), material, tint))
            else:
                pd = d / pieces
                children.append(part(f"Storey{k}_{p}", size, (0, y, -d / 2 + (p + 0.5) * pd), (w, step, pd), material, tint))
        if k + 1 < storeys:
            children.append(part(f"Ledge{k}", size, (0, -h / 2 + (k + 1) * step, 0), (w + 0.4, 0.22, d + 0.4), "Concrete"))
    children.append(part("Plinth", size, (0, -h / 2 + 0.35, 0), (w + 0.24, 0.7, d + 0.24), "Concrete"))
    children.append(part("Roof", size, (0, h / 2 + 0.15, 0), (w + 0.6, 0.7, d + 0.6), "Concrete"))
    for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        children.append(part(f"Pier{k}", size, (sx * (w / 2 - 0.15), 0, sz * (d / 2 - 0.15)), (0.7, h, 0.7), "Concrete"))
    for p in range(1, pieces):  # a pier where two facade pieces meet
        at = -max(w, d) / 2 + p * max(w, d) / pieces
        for side in (-1, 1):
            centre = (at, 0, side * (d / 2 - 0.1)) if along_x else (side * (w / 2 - 0.1), 0, at)
            dims = (0.8, h, 0.6) if along_x else (0.6, h, 0.8)
            children.append(part(f"Pier{p}{'ab'[side > 0]}", size, centre, dims, "Concrete"))
    # Plant on the roof: air-conditioning boxes, the stair and lift housing on taller ones.
    top = h / 2 + 0.5
    for k in range(local.randint(1, 3)):
        ux, uz = local.uniform(-w / 2 + 2.5, w / 2 - 2.5), local.uniform(-d / 2 + 2.5, d / 2 - 2.5)
        children.append(part(f"Plant{k}", size, (ux, top + 0.5, uz), (1.8, 1.0, 1.3), "Concrete", [0.86, 0.88, 0.9, 1]))
    if h > 12:
        hx, hz = local.uniform(-w / 4, w / 4), local.uniform(-d / 4, d / 4)
        children.append(part("Housing", size, (hx, top + 1.3, hz), (3.2, 2.6, 4.0), "Concrete"))
    if h > 30:
        children.append(part("Tank", size, (-w / 4, top + 1.6, d / 4), (2.6, 3.2, 2.6), "Concrete", [0.6, 0.52, 0.44, 1]))
    return {"name": name, "position": [r2(cx), r2(h / 2), r2(cz)], "scale": [r2(w), r2(h), r2(d)], "tag": "Wall",
            "components": [{"type": "BoxCollider", "navigationStatic": True}], "children": children}


def building(name, cx, cz, w, d, h, rng):
    material = "FacadeTower" if h > 2.2 * max(w, d) / 2 else ("FacadeLow" if h < 0.4 * max(w, d) else "FacadeBlock")
    tint = rng.choice(TINTS)
    return detailed(name, cx, cz, w, d, h, material, tint, f"{name}@{cx:.0f},{cz:.0f}")


def lots(name, cx, cz, rng, low, high, split=0.3):
    # Four lots per block with 6 m alleys between them; some lots hold two buildings.
    out = []
    for k, (ox, oz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        lx, lz = cx + ox * 17.5, cz + oz * 17.5
        if rng.random() < split:
            for m in (-1, 1):
                w, d = rng.uniform(22, 27), rng.uniform(10, 12.5)
                out.append(building(f"{name}_{k}{'ab'[m > 0]}", lx, lz + m * 7.2, w, d, rng.uniform(low, high), rng))
        else:
            w, d = rng.uniform(20, 27), rng.uniform(20, 27)
            out.append(building(f"{name}_{k}", lx, lz, w, d, rng.uniform(low, high), rng))
    return out


# Where the tree of the street set stands in the set's own space (tools/models/CityProps.py).
TREE_AT = (5.5, -0.2)


def lamp(name, x, z, facing=0.0, solid=True):
    # A street set (lamp post, bin, bench and a tree; tools/models/CityProps.py) whose lantern leans
    # towards `facing` degrees about y. Only the post is solid, and its collider is the plain post
    # the levels were tuned with (the set turns on a child, so the post's box does not).
    children = [{"name": "Set", "rotation": [0, r2(facing), 0],
                 "components": [{"type": "MeshRenderer", "mesh": {"asset": "models/CityProps:Street"}}]}]
    if solid:
        children.append({"name": "Post", "position": [0, 2.5, 0], "scale": [0.25, 5, 0.25], "tag": "Wall",
                         "components": [{"type": "BoxCollider", "navigationStatic": True}]})
    return {"name": name, "position": [r2(x), 0, r2(z)], "children": children}


def tree(name, x, z, rng, along):
    # A park tree: the street set placed so that its tree, grown to the old trees' height, stands
    # here, its lamp and bench `along` degrees about y from it. The trunk's collider keeps the old
    # tree's size.
    h = rng.uniform(4, 6.5)
    grow = (h + 2) / 6.6  # the set's tree stands 6.6 m; the old trees' crowns topped out at h + 2
    a = math.radians(along)
    # The set turned by `along` carries its tree's spot (TREE_AT) to (x cos + z sin, -x sin + z cos).
    tx = TREE_AT[0] * math.cos(a) + TREE_AT[1] * math.sin(a)
    tz = -TREE_AT[0] * math.sin(a) + TREE_AT[1] * math.cos(a)
    return {"name": name, "position": [r2(x), 0, r2(z)], "children": [
        {"name": "Set", "position": [r2(-tx * grow), 0, r2(-tz * grow)], "rotation": [0, r2(along), 0],
         "scale": [r2(grow)] * 3,
         "components": [{"type": "MeshRenderer", "mesh": {"asset": "models/CityProps:Street"}}]},
        {"name": "Trunk", "position": [0, r2(h / 2), 0], "scale": [0.5, r2(h), 0.5], "tag": "Wall",
         "components": [{"type": "BoxCollider", "navigationStatic": True}]}]}


def ground():
    """The streets painted on the ground: one 80 m tile of textures/CityGround for each block (and a
    ring beyond the bounds for the view from the air), so a junction falls on every crossing of ROADS.
    Tiles of a block's size rather than one face over the whole map: the renderer works out fog and
    sky light at the corners of a face."""
    size = (2 * EDGE + 20, 1, 2 * EDGE + 20)
    tiles = []
    for row in range(-3, 4):
        for col in range(-3, 4):
            tile = part(f"Tile{col + 3}{row + 3}", size, (col * PITCH, 0.49, row * PITCH), (PITCH, 0.02, PITCH), "CityGround")
            tiles.append(tile)
    return tiles


def streets():
    """What stands in the streets between the blocks (their carriageways, markings and pavements are
    the ground's texture): for each 64 m between two junctions, on both sides, the kerb between the
    pavement and the carriageway and a street set of lamp, bench and tree. None of it is solid: the
    ground carries wheels and feet, and the paths the levels' enemies and bots drive stay as they
    were tuned."""
    rng = random.Random("streets")
    out = []
    for k, c in enumerate(ROADS):
        for j in range(-2, 3):
            along = j * PITCH
            for axis in ("x", "z"):
                # axis "z": the road at x = c runs along z; "x": at z = c along x.
                def at(across, run):
                    return (c + across, along + run) if axis == "z" else (along + run, c + across)
                turn = [0, 90, 0] if axis == "x" else None
                tag = f"{axis.upper()}{k}_{j + 2}"
                segment = {"name": f"Street{tag}", "children": []}
                for side in (-1, 1):
                    kx, kz = at(side * 6.1, 0)
                    segment["children"].append(box(f"Kerb{'WE'[side > 0]}", (kx, 0.08, kz), (0.25, 0.16, 64), "Concrete",
                                                   collider=False, rotation=turn))
                    # The lantern leans over the road: local +z turned towards the centre line.
                    facing = (-90 if side > 0 else 90) if axis == "z" else (180 if side > 0 else 0)
                    # Staggered across the road, so the lamps light both pavements in turn.
                    lx, lz = at(side * 7.3, side * 16 + rng.uniform(-2, 2))
                    segment["children"].append(lamp(f"Lamp{'WE'[side > 0]}", lx, lz, facing, solid=False))
                out.append(segment)
    return {"name": "Streets", "children": out}


def ramp(name, x, z_low, z_high, rise, width):
    # A slope from the ground at z_low up to the height `rise` at z_high (either way round).
    run = z_high - z_low
    length = math.hypot(run, rise) + 0.6
    pitch = -math.degrees(math.atan2(rise, run))
    thickness = 0.4
    cy = rise / 2 - thickness / 2 * abs(math.cos(math.radians(pitch)))
    return box(name, (x, cy, (z_low + z_high) / 2), (width, thickness, length), "Concrete",
               rotation=[r2(pitch), 0, 0])


def ramp_east(name, z, x_low, x_high, rise, width):
    # The same slope along x, from the ground at x_low up to `rise` at x_high.
    run = x_high - x_low
    length = math.hypot(run, rise) + 0.6
    roll = math.degrees(math.atan2(rise, run))
    thickness = 0.4
    cy = rise / 2 - thickness / 2 * abs(math.cos(math.radians(roll)))
    return box(name, ((x_low + x_high) / 2, cy, z), (length, thickness, width), "Concrete",
               rotation=[0, 0, r2(roll)])


def place(kind, col, row, rng):
    cx, cz = col * PITCH, row * PITCH
    name = f"{kind.capitalize()}"
    if kind == "plaza":
        return {"name": "CentralPlaza", "children": [
            slab("Paving", cx, cz, HALF, HALF, "Paving"),
            {"name": "Monument", "position": [-20, 0, -20], "children": [
                box("Plinth", (0, 0.6, 0), (5, 1.2, 5), "Concrete"),
                {"name": "Column", "position": [0, 5, 0], "scale": [1.2, 8, 1.2], "tag": "Wall",
                 "components": [{"type": "BoxCollider", "navigationStatic": True},
                                {"type": "MeshRenderer", "primitive": "Cube", "material": {"asset": "materials/Concrete"},
                                 "color": [0.62, 0.56, 0.46, 1]}],
                 "children": [part("Cap", (1.2, 8, 1.2), (0, 4.2, 0), (1.8, 0.4, 1.8), "Concrete"),
                              part("Base", (1.2, 8, 1.2), (0, -3.6, 0), (1.8, 0.8, 1.8), "Concrete")]}]},
            lamp("LampSW", -30, -30, 45), lamp("LampSE", 30, -30, -45), lamp("LampNW", -30, 30, 135),
            lamp("LampNE", 30, 30, -135)]}
    if kind == "square":
        return {"name": "NorthSquare", "children": [
            slab("Paving", cx, cz, HALF, HALF, "Paving"),
            # The parking deck on the west side and the ramp that climbs to it from the south.
            box("ParkingDeck", (-21, 2, 102), (18, 4, 20), "Concrete"),
            ramp("DeckRamp", -21, 77, 92, 4, 8),
            lamp("LampSE", 30, 50), lamp("LampNE", 30, 110)]}
    if kind == "airfield":
        runway = [box(f"Stripe{k}", (0, 0.03, 136 + k * 12), (1.2, 0.02, 6), "Concrete", collider=False,
                      color=[1.3, 1.3, 1.28, 1]) for k in range(5)]
        return {"name": "Airfield", "children": [
            *runway,
            detailed("ControlTower", 27, 186, 6, 6, 12, "FacadeBlock", [0.85, 0.85, 0.82, 1], "ControlTower")]}
    if kind == "depot":
        containers = []
        for k in range(6):
            containers.append(box(f"Container{k}", (cx + 28, 1.3, cz - 25 + k * 10), (2.6, 2.6, 6.5), "Concrete",
                                  color=rng.choice([[0.75, 0.3, 0.2, 1], [0.2, 0.45, 0.7, 1], [0.3, 0.6, 0.3, 1]])))
        return {"name": "EastDepot", "children": [*containers,
                                                   lamp("LampNW", cx - 30, cz + 30), lamp("LampSW", cx - 30, cz - 30)]}
    if kind == "yard":
        return {"name": "SouthYard", "children": [
            slab("Concrete", cx, cz, HALF, HALF, "Concrete"),
            lamp("LampNW", -30, cz + 30), lamp("LampNE", 30, cz + 30)]}
    if kind == "terrace":
        # A raised terrace in the south-west corner of the city, with a ramp up from the east and
        # one from the north.
        return {"name": "Terrace", "children": [
            slab("Paving", cx, cz, HALF, HALF, "Paving"),
            box("Platform", (cx - 6, 1.5, cz - 6), (36, 3, 36), "Concrete", color=[0.8, 0.78, 0.74, 1]),
            ramp_east("EastRamp", cz - 6, cx + 26, cx + 12, 3, 8),
            ramp("NorthRamp", cx - 6, cz + 26, cz + 12, 3, 8),
            lamp("LampN", cx - 20, cz + 8), lamp("LampE", cx + 8, cz - 20)]}
    if kind == "park":
        trees = []
        for k in range(14):
            side = k % 4
            t = -28 + (k // 4) * 18 + rng.uniform(-3, 3)
            x, z = [(t, -29), (t, 29), (-29, t), (-29, -t)][side]
            # The lamp and bench of each tree's set stand beside it along the park's edge.
            trees.append(tree(f"Tree{k}", cx + x, cz + z, rng, 180 if side < 2 else 90))
        # Still water, drawn opaque: a see-through surface would be a pass of its own.
        pond = box("Pond", (cx - 14, 0.06, cz - 12), (10, 0.02, 7), "Concrete", collider=False, color=[0.22, 0.34, 0.44, 1])
        return {"name": "WestPark", "children": [slab("Lawn", cx, cz, HALF, HALF, "Grass"), pond, *trees]}
    heights = {"lowrise": (7, 11), "hangars": (6, 9), "warehouses": (8, 12)}
    if kind in heights:
        low, high = heights[kind]
        children = [slab("Pavement", cx, cz, HALF, HALF, "Paving")]
        if kind == "warehouses" or kind == "hangars":
            for k, oz in enumerate((-1, 1)):
                children.append(building(f"Hall{k}", cx, cz + oz * 16, rng.uniform(52, 60), rng.uniform(24, 27),
                                         rng.uniform(low, high), rng))
        else:
            children += lots("House", cx, cz, rng, low, high)
        return {"name": f"{kind.capitalize()}_{col}_{row}", "children": children}
    raise ValueError(kind)


def outer(col, row, rng):
    cx, cz = col * PITCH, row * PITCH
    towers = (abs(col) + abs(row)) % 2 == 0
    low, high = (24, 55) if towers else (10, 22)
    children = [slab("Pavement", cx, cz, HALF, HALF, "Paving")] + lots("Tower" if towers else "House", cx, cz, rng, low, high)
    return {"name": f"{'Towers' if towers else 'Housing'}_{col}_{row}", "children": children}


def traffic():
    ring = {"name": "Ring", "components": [{"type": "WaypointRoute", "loop": True}], "children": [
        {"name": f"P{k}", "position": p} for k, p in enumerate([[-120, 0, -120], [120, 0, -120], [120, 0, 120], [-120, 0, 120]])]}
    avenue = {"name": "SouthAvenue", "components": [{"type": "WaypointRoute", "loop": True}], "children": [
        {"name": f"P{k}", "position": p} for k, p in enumerate([[-120, 0, -120], [-40, 0, -120], [-40, 0, -160 - 0], [-120, 0, -160]])]}
    walk = {"name": "PlazaWalk", "components": [{"type": "WaypointRoute", "loop": True}], "children": [
        {"name": f"P{k}", "position": p} for k, p in enumerate([[-28, 0, -26], [28, 0, -26], [28, 0, -10], [-28, 0, -10]])]}
    park = {"name": "ParkWalk", "components": [{"type": "WaypointRoute", "loop": True}], "children": [
        {"name": f"P{k}", "position": p} for k, p in enumerate([[-104, 0, -22], [-56, 0, -22], [-56, 0, 22], [-104, 0, 22]])]}
    cars = []
    for k, (x, z, route) in enumerate([(-120, -120, "Ring"), (120, -120, "Ring"), (120, 120, "Ring"), (-120, 120, "Ring"),
                                       (0, -120, "Ring"), (-40, -140, "SouthAvenue")]):
        cars.append({"instance": "templates/BystanderCar", "name": f"Car{k + 1}", "position": [x, 0, z],
                     "components": [{"type": "Patrol", "route": {"ref": "Traffic/Routes/" + route}, "startAtNearest": True}]})
    people = []
    for k, (x, z, route) in enumerate([(-28, -26, "PlazaWalk"), (10, -26, "PlazaWalk"), (20, -10, "PlazaWalk"),
                                       (-104, -22, "ParkWalk"), (-56, 10, "ParkWalk")]):
        people.append({"instance": "templates/Bystander", "name": f"Walker{k + 1}", "position": [x, 0, z],
                       "components": [{"type": "Patrol", "route": {"ref": "Traffic/Routes/" + route}, "startAtNearest": True}]})
    return {"name": "Traffic", "children": [{"name": "Routes", "children": [ring, avenue, walk, park]},
                                            {"name": "NPC_Cars", "active": False, "children": cars},
                                            {"name": "NPC_Humans", "active": False, "children": people}]}


def main():
    rng = random.Random(20261224)
    blocks = []
    for row in range(-2, 3):
        for col in range(-2, 3):
            kind = PLACES.get((col, row))
            blocks.append(place(kind, col, row, rng) if kind else outer(col, row, rng))
    bounds = [box("North", (0, 4, EDGE + 1), (2 * EDGE + 4, 8, 2), "Concrete"),
              box("South", (0, 4, -EDGE - 1), (2 * EDGE + 4, 8, 2), "Concrete"),
              box("East", (EDGE + 1, 4, 0), (2, 8, 2 * EDGE + 4), "Concrete"),
              box("West", (-EDGE - 1, 4, 0), (2, 8, 2 * EDGE + 4), "Concrete")]
    city = {"name": "City", "children": [
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1.1}]},
        {"name": "Environment", "components": [{
            "type": "Environment", "ambientColor": [0.36, 0.38, 0.45, 1], "skyTopColor": [0.24, 0.44, 0.78, 1],
            "skyBottomColor": [0.78, 0.83, 0.88, 1], "fog": True, "fogMode": "Linear",
            "fogColor": [0.76, 0.8, 0.86, 1], "fogStart": 70, "fogEnd": 330}]},
        # The ground carries everything; its face is drawn as the tiles of ground().
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [2 * EDGE + 20, 1, 2 * EDGE + 20],
         "components": [{"type": "BoxCollider", "navigationStatic": True}], "children": ground()},
        streets(),
        {"name": "Blocks", "children": blocks},
        {"name": "Bounds", "children": bounds},
        traffic()]}
    # Another folder instead of assets/templates when tools/check_city.py compares the output.
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "templates")
    with open(os.path.join(out, "City.json"), "w") as f:
        json.dump(city, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
