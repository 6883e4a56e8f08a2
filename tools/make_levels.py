#!/usr/bin/env python3
"""Writes the content of the ten levels: assets/templates/Level1Enemies.json ... Level10Enemies.json.

Each template is one level's content on the city map (tools/make_city.py): its start point
("Start"), its patrol routes, its "Stage" (beacons, alarms and onlookers, switched on by the level
record's EventLevelStart when the level starts) and its "Enemies" (the level record's item, switched
on when the briefing is confirmed): the enemies that stand ready and the waves that activators and
spawners bring in later. The game scene places each one as "Level<N>Content". The demands rise from
level to level: robots first, then cars, tanks and last the jets, which need the flying form.
How hard each level is comes from the bot with a person's limits (scripts/human_table): the enemies'
toughness, how early they notice the player and their numbers are set so that the health it has left
falls from level to level. A level's target counts are in MainScene's level table; every level holds
at least as many enemies of each kind as its counts ask for.

Deterministic; the output is committed:  python3 tools/make_levels.py
"""
import json
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")


def point(name, p, yaw=0.0):
    o = {"name": name, "position": [float(p[0]), float(p[1]), float(p[2])]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def route(name, points, loop=True):
    return {"name": name, "components": [{"type": "WaypointRoute", "loop": loop}],
            "children": [{"name": f"P{k}", "position": [p[0], 0, p[1]]} for k, p in enumerate(points)]}


def health(hp):
    return {"type": "Health", "currentHealth": hp, "maxHealth": hp}


def robot(name, p, yaw=180, hp=None, active=True, **ai):
    o = {"instance": "templates/EnemyRobot", "name": name, "position": list(map(float, p)), "rotation": [0, yaw, 0]}
    comps = []
    if ai:
        comps.append({"type": "AIController", **ai})
    if hp:
        comps.append(health(hp))
    if comps:
        o["components"] = comps
    if not active:
        o["active"] = False
    return o


def vehicle(kind, name, p, path, hp=None, active=True, detect=None):
    # A jet flies at its agent's base offset above the ground it follows: low over the Airfield, under
    # the roofs of the towers around it and above the hangars.
    at = [float(p[0]), JET_HEIGHT if kind == "Jet" else float(p[1]), float(p[2])]
    o = {"instance": "templates/Enemy" + kind, "name": name, "position": at,
         "components": [{"type": "Patrol", "route": {"ref": "Routes/" + path}, "startAtNearest": True}]}
    if kind == "Jet":
        o["components"].append({"type": "NavAgent", "baseOffset": JET_HEIGHT})
    if hp:
        o["components"].append(health(hp))
    if detect is not None:
        o["components"].append({"type": "EnemyShipAttack", "DetectRange": detect})
    if not active:
        o["active"] = False
    return o


def walker(name, p, path):
    return {"instance": "templates/Bystander", "name": name, "position": [float(p[0]), 0.0, float(p[1])],
            "components": [{"type": "Patrol", "route": {"ref": "Routes/" + path}, "startAtNearest": True}]}


def activator(name, seconds, enemies, random=False):
    return {"name": name, "components": [{"type": "ActiveEnemyAfterTime", "Activetime": seconds, "RandomEnemy": random,
                                          "Enemy": [{"ref": e} for e in enemies]}]}


def spawn_wave(name, points):
    # An inactive group whose EnemySpawn children each bring in one robot when it is switched on.
    return {"name": name, "active": False, "children": [
        {"name": f"Drop{k}", "position": [float(p[0]), 0.0, float(p[1])], "rotation": [0, 180, 0],
         "components": [{"type": "EnemySpawn", "prefabToSpawn": {"asset": "templates/EnemyRobot"}}]}
        for k, p in enumerate(points)]}


def circling_spawner(name, p, every, model=None):
    # A drop point that circles slowly (about 6 m across) and lets a robot out every `every` seconds;
    # `model` is what the player sees circling there (a dropship), none for a bare drop point.
    spawner = {"name": name}
    if model:
        spawner["model"] = model
    return spawner | {"position": [float(p[0]), 0.0, float(p[1])],
            "components": [{"type": "Spawner", "prefabToSpawn": {"asset": "templates/EnemyRobot"}, "spawnFrequency": every,
                            "moveAmount": 0.05, "turnAmount": 0.5}]}


def alarm(name, p, size, siren_height=4.2):
    siren = "Stage/" + name + "/Siren"
    return {"name": name, "position": [float(p[0]), 0.0, float(p[1])],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [size, 6, size]},
                           {"type": "TriggerEventHandler", "tagToCompare": "Player",
                            "Enter": [{"target": siren, "method": "setActive", "arg": True}]}],
            "children": [{"name": "Siren", "active": False, "position": [0, siren_height, 0],
                          "components": [{"type": "MeshRenderer", "primitive": "Sphere", "material": {"asset": "materials/Glow"},
                                          "color": [1, 0.15, 0.1, 1]},
                                         {"type": "DisableGameObject", "wait": 3}]}]}


def marker(name, p, color):
    # A beacon over the place the briefing names: a pillar with a lamp, on the minimap as a dot.
    return {"name": name, "position": [float(p[0]), 0.0, float(p[1])],
            "components": [{"type": "MinimapMarker", "color": color}],
            "children": [{"name": "Pillar", "position": [0, 1.5, 0], "scale": [0.6, 3, 0.6],
                          "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "material": {"asset": "materials/Red"}}]},
                         {"name": "Lamp", "position": [0, 3.3, 0], "scale": [0.8, 0.8, 0.8],
                          "components": [{"type": "MeshRenderer", "primitive": "Sphere", "material": {"asset": "materials/Glow"}}]}]}


def curious(name, p, target):
    # An onlooker who walks up to an enemy robot and stops there.
    return {"name": name, "position": [float(p[0]), 0.0, float(p[1])],
            "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                           {"type": "CapsuleCollider", "isTrigger": True, "radius": 0.6, "height": 1.9, "center": [0, 0.95, 0]},
                           {"type": "ClipPlayer", "clips": {"asset": "anim/WalkerClips"}},
                           {"type": "MoveTowards", "target": {"ref": target}, "speed": 1.2}],
            "children": [
                {"name": "Body", "position": [0, 1.25, 0], "scale": [0.6, 0.7, 0.35],
                 "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": [0.85, 0.45, 0.25, 1]}]},
                {"name": "Head", "position": [0, 1.8, 0], "scale": [0.35, 0.35, 0.35],
                 "components": [{"type": "MeshRenderer", "primitive": "Sphere", "color": [0.9, 0.85, 0.75, 1]}]},
                {"name": "LegL", "position": [-0.15, 0.9, 0], "children": [
                    {"name": "Mesh", "position": [0, -0.45, 0], "scale": [0.18, 0.9, 0.18],
                     "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": [0.2, 0.2, 0.25, 1]}]}]},
                {"name": "LegR", "position": [0.15, 0.9, 0], "children": [
                    {"name": "Mesh", "position": [0, -0.45, 0], "scale": [0.18, 0.9, 0.18],
                     "components": [{"type": "MeshRenderer", "primitive": "Cube", "color": [0.2, 0.2, 0.25, 1]}]}]}]}


JET_HEIGHT = 12.0
RED, ORANGE = [0.95, 0.2, 0.15, 1], [0.95, 0.6, 0.15, 1]

# Routes shared by several levels (ground coordinates x, z).
DEPOT_LOOP = [(58, -20), (102, -20), (102, 20), (58, 20)]
DEPOT_RING = [(40, -40), (120, -40), (120, 40), (40, 40)]
YARD_LOOP = [(-22, -62), (4, -62), (4, -100), (-22, -100)]
YARD_RING = [(-40, -40), (40, -40), (40, -120), (-40, -120)]
PARK_LOOP = [(-58, -18), (-102, -18), (-102, 18), (-58, 18)]
PARK_RING = [(-40, -40), (-120, -40), (-120, 40), (-40, 40)]
SQUARE_LOOP = [(-6, 56), (26, 56), (26, 98), (-6, 98)]
AIR_LOOP = [(-22, 128), (22, 128), (22, 186), (-22, 186)]
AIR_NORTH = [(-22, 160), (22, 160), (22, 190), (-22, 190)]
AIR_WIDE = [(0, 112), (26, 150), (0, 190), (-26, 150)]


def level1():
    stage = [marker("RobotCamp", (0, 30), RED), alarm("CampAlarm", (0, 28), 30),
             walker("Walker", (-26, 6), "Sidewalk"), curious("Curious", (-22, 16), "Enemies/Robot1")]
    # The robots stand off to the sides, so the practice target in the middle of the plaza is what
    # the aim assistance offers first.
    enemies = [robot("Robot1", (-12, 0, 28), yaw=160), robot("Robot2", (15, 0, 30), yaw=200),
               robot("Sentry", (-16, 0, 38), yaw=160, moveFreely=False),
               # The wake-up sphere sits on the detector layer (10), which meets the player's layer alone.
               {"name": "SentryWake", "layer": 10, "position": [-16, 0, 38],
                "components": [{"type": "SphereCollider", "isTrigger": True},
                               {"type": "NPC_Enabler", "AI": {"ref": "Enemies/Sentry", "component": "AIController"},
                                "HideRadius": 40}]},
               # Two more come down the boulevard from the North Square, ten seconds apart.
               robot("Reinforcement1", (-4, 0, 52), active=False), robot("Reinforcement2", (6, 0, 56), active=False),
               activator("Reinforcements", 10, ["Enemies/Reinforcement1", "Enemies/Reinforcement2"])]
    return [point("Start", (0, 0.05, 0)), point("Ambush", (0, 0.05, 16)),
            routes(route("Sidewalk", [(-26, 6), (-26, 22), (-14, 22)], loop=False))], stage, enemies


def level2():
    stage = [alarm("SquareAlarm", (4, 84), 36),
             walker("Shopper1", (28, 60), "SquareWalk"), walker("Shopper2", (28, 100), "SquareWalk")]
    enemies = [robot("Robot1", (-10, 0, 66)), robot("Robot2", (12, 0, 70), yaw=200), robot("Robot3", (4, 0, 92)),
               robot("DeckGuard1", (-24, 4, 100), moveFreely=False),
               robot("Wave1", (20, 0, 106), active=False), robot("Wave2", (-2, 0, 110), active=False),
               activator("Waves", 10, ["Enemies/Wave1", "Enemies/Wave2"])]
    return [point("Start", (0, 0.05, 40)), routes(route("SquareWalk", [(28, 52), (28, 110)]))], stage, enemies


def level3():
    stage = [marker("Depot", (80, 0), ORANGE), curious("Onlooker", (44, -28), "Enemies/Guard1")]
    enemies = [vehicle("Car", "Car1", (58, 0, -20), "DepotLoop", detect=45), vehicle("Car", "Car2", (102, 0, 20), "DepotLoop", detect=45),
               robot("Guard1", (70, 0, 8), yaw=270), robot("Guard2", (92, 0, -8), yaw=270), robot("Guard3", (84, 0, 14), yaw=270)]
    return [point("Start", (24, 0.05, 0), yaw=90), routes(route("DepotLoop", DEPOT_LOOP))], stage, enemies


def level4():
    stage = [alarm("DepotAlarm", (80, 0), 40)]
    # The convoy's cars notice the player later than the depot's first cars do (level 3).
    enemies = [vehicle("Car", "Car1", (58, 0, -20), "DepotLoop"), vehicle("Car", "Car2", (102, 0, 20), "DepotLoop"),
               vehicle("Car", "Car3", (120, 0, -40), "DepotRing", detect=28),
               vehicle("Car", "Convoy1", (120, 0, 40), "DepotRing", active=False, detect=28),
               vehicle("Car", "Convoy2", (120, 0, -40), "DepotRing", active=False, detect=28),
               activator("Convoy", 15, ["Enemies/Convoy1", "Enemies/Convoy2"]),
               robot("Guard1", (70, 0, 8), yaw=270), robot("Guard2", (92, 0, -8), yaw=270)]
    return [point("Start", (24, 0.05, 0), yaw=90),
            routes(route("DepotLoop", DEPOT_LOOP), route("DepotRing", DEPOT_RING))], stage, enemies


def level5():
    stage = [marker("Yard", (-8, -80), RED), alarm("YardAlarm", (-8, -80), 40)]
    enemies = [vehicle("Tank", "Tank1", (-22, 0, -62), "YardLoop", hp=220, detect=30),
               vehicle("Tank", "Tank2", (4, 0, -100), "YardLoop", hp=220, detect=30),
               vehicle("Car", "Car1", (-40, 0, -120), "YardRing"), vehicle("Car", "Car2", (40, 0, -40), "YardRing")]
    return [point("Start", (0, 0.05, -24), yaw=180),
            routes(route("YardLoop", YARD_LOOP), route("YardRing", YARD_RING))], stage, enemies


def level6():
    stage = [alarm("YardAlarm", (-8, -80), 40)]
    enemies = [vehicle("Tank", "Tank1", (-22, 0, -62), "YardLoop", hp=260, detect=35),
               vehicle("Tank", "Tank2", (4, 0, -100), "YardLoop", hp=260, detect=35),
               vehicle("Tank", "Tank3", (40, 0, -120), "YardRing", hp=260, detect=35),
               robot("Robot1", (-14, 0, -70)), robot("Robot2", (8, 0, -84)), robot("Robot3", (-20, 0, -96)),
               spawn_wave("Drop", [(-30, -110), (30, -110)]),
               activator("Reinforcements", 14, ["Enemies/Drop"])]
    return [point("Start", (0, 0.05, -24), yaw=180),
            routes(route("YardLoop", YARD_LOOP), route("YardRing", YARD_RING))], stage, enemies


def level7():
    stage = [marker("Park", (-80, 0), RED), walker("Jogger", (-96, -12), "ParkWalk")]
    # Two tanks and two robots hold the park, a dropship circles over it letting robots out, and the
    # cars and the third tank come up the ring road one after another.
    enemies = [vehicle("Tank", "Tank1", (-58, 0, -18), "ParkLoop", hp=280), vehicle("Tank", "Tank2", (-102, 0, 18), "ParkLoop", hp=280),
               vehicle("Tank", "Tank3", (-120, 0, 40), "ParkRing", hp=280, active=False),
               vehicle("Car", "Car1", (-120, 0, -40), "ParkRing", active=False),
               vehicle("Car", "Car2", (-120, 0, 40), "ParkRing", active=False),
               vehicle("Car", "Car3", (-120, 0, -40), "ParkRing", active=False),
               activator("Backup", 12, ["Enemies/Car1", "Enemies/Tank3", "Enemies/Car2", "Enemies/Car3"]),
               robot("Robot1", (-70, 0, 6), yaw=90), robot("Robot2", (-88, 0, -8), yaw=90),
               circling_spawner("Dropship", (-92, 0), 30, model="models/Dropship")]
    return [point("Start", (-24, 0.05, 0), yaw=270),
            routes(route("ParkLoop", PARK_LOOP), route("ParkRing", PARK_RING), route("ParkWalk", [(-96, -12), (-64, -12)]))], \
        stage, enemies


def level8():
    stage = [marker("Airstrip", (0, 150), RED)]
    # Five jets, of which three must fall, tougher than the ones the later levels mix with tanks, that
    # notice the player early: the first fight in the air is a dogfight, not target practice.
    enemies = [vehicle("Jet", f"Jet{k + 1}", p, "AirLoop", hp=340, detect=60)
               for k, p in enumerate([(-22, 0, 128), (22, 0, 186), (22, 0, 128), (-22, 0, 186), (0, 0, 157)])]
    return [point("Start", (0, 14, 48)), routes(route("AirLoop", AIR_LOOP))], stage, enemies


def level9():
    stage = [marker("Airstrip", (0, 150), RED)]
    enemies = [vehicle("Jet", "Jet1", (-22, 0, 128), "AirLoop", hp=220, detect=40),
               vehicle("Jet", "Jet2", (22, 0, 186), "AirLoop", hp=220, detect=40),
               vehicle("Jet", "Jet3", (0, 0, 112), "AirWide", hp=220, detect=40),
               vehicle("Jet", "Jet4", (0, 0, 190), "AirWide", hp=220, detect=40, active=False),
               activator("SecondFlight", 20, ["Enemies/Jet4"]),
               vehicle("Tank", "Tank1", (-16, 0, 140), "Apron"), vehicle("Tank", "Tank2", (16, 0, 176), "Apron")]
    return [point("Start", (0, 14, 48)),
            routes(route("AirLoop", AIR_LOOP), route("AirWide", AIR_WIDE),
                   route("Apron", [(-16, 140), (16, 140), (16, 176), (-16, 176)]))], stage, enemies


def level10():
    stage = [alarm("SquareAlarm", (10, 84), 40)]
    enemies = [robot("Robot1", (-8, 0, 68), hp=120), robot("Robot2", (14, 0, 74), hp=120),
               robot("DeckGuard", (-21, 4, 104), hp=120, moveFreely=False), robot("Robot3", (4, 0, 90), hp=120),
               vehicle("Car", "Car1", (26, 0, 98), "SquareLoop"),
               # The armour rolls in as one group (an activator switches on one entry per interval).
               {"name": "Armour", "active": False, "children": [
                   vehicle("Tank", "Tank1", (-6, 0, 98), "SquareLoop"), vehicle("Tank", "Tank2", (26, 0, 56), "SquareLoop")]},
               activator("ArmourArrives", 16, ["Enemies/Armour"]),
               vehicle("Jet", "Jet1", (-22, 0, 160), "AirNorth", hp=210, detect=40),
               vehicle("Jet", "Jet2", (22, 0, 188), "AirNorth", hp=210, detect=40),

               ]
    return [point("Start", (0, 0.05, 40)),
            routes(route("SquareLoop", SQUARE_LOOP), route("AirNorth", AIR_NORTH))], stage, enemies


def routes(*items):
    return {"name": "Routes", "children": list(items)}


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT  # a folder to write into instead (the committed-files check)
    for n, make in enumerate(LEVELS, start=1):
        places, stage, enemies = make()
        # The stage (beacons, alarms, onlookers) comes up when the level starts, the enemies when the
        # briefing is confirmed; both wait inactive until then.
        content = {"name": f"Level{n}Enemies", "children": places + [
            {"name": "Stage", "active": False, "children": stage},
            {"name": "Enemies", "active": False, "children": enemies}]}
        with open(os.path.join(out, f"Level{n}Enemies.json"), "w") as f:
            json.dump(content, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
