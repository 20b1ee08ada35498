#!/usr/bin/env python3
"""Writes assets/scenes/ExperimentScene.json, the house, and its playthroughs (scripts/playthrough/house*.txt).

    tools/make-house/make-house.py        then: build/ovelka-navbake ExperimentScene

The plan, in metres (x east, z north; every room 2.8 m high):

    z 36 +---------------------------------+
         |  North corridor (relics)        |        the back wing: the ghost's ring runs through the gallery,
    z 32 +------+--=--+---------+---=--+---+        the bedroom, the north corridor and the servants' room
         |Bed-  |     | Ritual  |      |Ser-|       around the ritual room, whose way in is from the north
         |room  |     | room    |      |vants|
    z 24 +--=---+-----+---------+------+-=-+
         |  Gallery      [respawn]           |
    z 20 +----------+=DD=+---------+
                    |Back|  Kitchen| (crowbar: one of three spots)
                    |hall=planks   |
    z 14 +---------++----+--=shelf=+
         |Living    |Hall|Library  |
         |room     =|way | (lectern)
         |  (key)   |    |=secret=-+
    z  2 +----------+    |=Study   |  (three wheels on the east wall)
                    |    |  (book) |
    z  0            +=FD=+---------+
    z -4            | Porch  |
                x -1.5  1.5     8

Sections: materials and shapes; walls; doors; the rooms one by one; the back wing and the ghost; light and sound;
the player and the interface; the scene; the playthroughs.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scenekit"))
import scenekit as kit
from scenekit import box, part, node, light, trigger, ref, ROOT

H = 2.8        # ceiling height
T = 0.2        # wall thickness
GAP = 1.0      # a doorway's width
EYE = 1.68     # the camera above the floor (the body stands 0.08 above it)

# ---- materials and shapes --------------------------------------------------------------------------------------
PLASTER, PLASTER2, WALLPAPER = "#8f877a", "#7d766b", "#6e5f55"
WOOD, DARK, FLOOR_WOOD, STONE = "#6b5138", "#3a2a1e", "#6e5440", "#6f6a62"
BRASS, GOLD = "#b08d3c", "#c9a23a"

def model(name, path, pos, yaw=0, comps=None, children=None, oid=None, **extra):
    """A model of assets/models/ on its own object, with any behaviours beside it."""
    o = {"name": name, "position": list(pos), "components": [{"type": "Model", "model": "models/%s.glb" % path}]
         + (comps or [])}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if oid:
        o["id"] = oid
    if children:
        o["children"] = children
    o.update(extra)
    return o

def rotated(x, z, yaw):
    """A local (x, z) turned by yaw degrees (a positive yaw turns +Z toward +X)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return x * c + z * s, -x * s + z * c

# ---- walls -----------------------------------------------------------------------------------------------------
def wall(name, a, b, fixed, axis, gaps=(), color=PLASTER, surface="Plaster"):
    """A wall along axis ("x" or "z") from a to b at the other coordinate fixed, with doorways at the centres in
    gaps (a lintel above each, 2.2 m up)."""
    out, edges = [], [a]
    for g in sorted(gaps):
        edges += [g - GAP / 2, g + GAP / 2]
    edges.append(b)
    for i in range(0, len(edges), 2):
        lo, hi = edges[i], edges[i + 1]
        if hi - lo < 0.01:
            continue
        mid, size = (lo + hi) / 2, hi - lo
        pos = [mid, H / 2, fixed] if axis == "x" else [fixed, H / 2, mid]
        scale = [size, H, T] if axis == "x" else [T, H, size]
        out.append(box("%s %d" % (name, i // 2), pos, scale, color, surface, tiling=0.6))
    for k, g in enumerate(sorted(gaps)):
        pos = [g, 2.5, fixed] if axis == "x" else [fixed, 2.5, g]
        scale = [GAP, 0.6, T] if axis == "x" else [T, 0.6, GAP]
        out.append(box("%s Lintel %d" % (name, k), pos, scale, color, surface, tiling=0.6))
        for side in (-1, 1):  # the frame marks the way
            p = [g + side * (GAP / 2 - 0.04), 1.1, fixed] if axis == "x" else [fixed, 1.1, g + side * (GAP / 2 - 0.04)]
            s = [0.08, 2.2, T + 0.06] if axis == "x" else [T + 0.06, 2.2, 0.08]
            out.append(box("%s Frame %d%s" % (name, k, "LR"[side > 0]), p, s, DARK, "Wood", collider=False,
                           roughness=0.6))
    return out

def room(name, x0, x1, z0, z1, floor=FLOOR_WOOD, floor_surface="Wood", ceiling="#5f5a52"):
    """A room's floor and ceiling (its walls are shared and listed apart)."""
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    return [box(name + " Floor", [cx, -0.1, cz], [w, 0.2, d], floor, floor_surface, tiling=0.7),
            box(name + " Ceiling", [cx, H + 0.1, cz], [w, 0.2, d], ceiling, "Plaster", collider=False, tiling=0.5)]

# ---- doors -----------------------------------------------------------------------------------------------------
def door(name, oid, centre, yaw, description, **fields):
    """A hinged door in a doorway whose centre is given, facing yaw: hinged at its left post, the leaf swings away
    from a player walking along the door's +Z."""
    hx, hz = rotated(-0.45, 0, yaw)
    leaf = box("Leaf", [0.45, 1.05, 0], [0.9, 2.1, 0.05], WOOD, "Wood", collider=False, tiling=1.2, roughness=0.7)
    knob = part("Knob", "Sphere", [0.8, 1.0, -0.05], [0.06, 0.06, 0.06], BRASS)
    plate = part("Plate", "Box", [0.8, 1.0, -0.03], [0.05, 0.15, 0.01], BRASS)
    return node(name, [centre[0] + hx, 0, centre[1] + hz], [leaf, knob, plate], rotation=[0, yaw, 0], id=oid,
                components=[{"type": "BoxCollider", "size": [0.9, 2.1, 0.05], "center": [0.45, 1.05, 0]},
                            {"type": "Outline"},
                            dict({"type": "Door", "_isInteractable": True, "_openAngles": [0, -95, 0],
                                  "_interactionDescription": description}, **fields)])

# ---- porch and hallway -----------------------------------------------------------------------------------------
START = [0, 0.05, -3.0]
HALL_BEAM_Z = 2.6          # the fallen beam the player crouches under
LIVING_DOOR_Z = 6.0        # the archway from the hallway into the living room
STUDY_DOOR_Z = 4.0         # the study's locked door in the hallway's east wall

def porch_and_hallway():
    objs = room("Porch", -3, 3, -4, 0, floor="#4a4038", floor_surface="Wood", ceiling="#3c3832")
    objs += room("Hallway", -1.5, 1.5, 0, 12)
    objs += [
        # the porch: a railing, posts, the front wall with its door
        box("Porch Rail W", [-2.95, 0.5, -2], [0.1, 1.0, 4], DARK, "Wood"),
        box("Porch Rail E", [2.95, 0.5, -2], [0.1, 1.0, 4], DARK, "Wood"),
        box("Porch Rail S W", [-2.0, 0.5, -3.95], [2.0, 1.0, 0.1], DARK, "Wood"),
        box("Porch Rail S E", [2.0, 0.5, -3.95], [2.0, 1.0, 0.1], DARK, "Wood"),
        box("Porch Step", [0, 0.02, -4.3], [2.0, 0.04, 0.6], "#3f3a34", "Stone", collider=False),
        box("Porch Back", [0, 1.4, -4.6], [6, 2.8, 0.2], "#0a0c10", collider=True),  # the night, a wall
    ]
    objs += wall("Front Wall", -3, 3, 0, "x", gaps=[0], color="#5d544a")
    objs += wall("Hallway West", 0, 12, -1.5, "z", gaps=[LIVING_DOOR_Z], color=WALLPAPER, surface="Plaster")
    objs += wall("Hallway East", 0, 8, 1.5, "z", gaps=[STUDY_DOOR_Z], color=WALLPAPER, surface="Plaster")
    objs += wall("Hallway North", -1.5, 1.5, 12, "x")
    objs.append(door("Front Door", "front-door", (0, 0), 0, "Open or close the door",
                     _openSound="DoorHorrorOpen"))
    objs.append(box("Fallen Beam", [0, 1.35, HALL_BEAM_Z], [3.0, 0.22, 0.25], DARK, "Wood", rotation=[0, 0, 3],
                    tiling=1.5))
    objs.append(model("Beam Chair", "Chair", [-1.1, 0, HALL_BEAM_Z - 0.6], 60))
    objs.append(model("Hall Painting", "Painting", [1.38, 1.6, 8.5], -90))
    objs.append(model("Hall Mirror", "Mirror", [-1.38, 1.5, 9.5], 90))
    # the rocking chair that rocks by itself, the fan that turns, the body that drops beside the way
    objs.append(model("RockingChair", "RockingChair", [-0.95, 0, 7.8], 120,
                      comps=[{"type": "RockingChair", "_rockingRotation": 9, "_rockingDuration": 1.6}]))
    objs.append({"name": "CeilingFan", "position": [0, H, 9.5], "components": [{"type": "CeilingFan", "_fanSpeed": 0.6}],
                 "children": [model("Fan", "CeilingFan", [0, 0, 0])]})
    objs.append(kit.hanging_body("HangingBody", "hanging", [0.95, 2.35, 5.0]))
    objs.append(trigger("BodyDropTrigger", [0, 1, 4.3], [3.0, 2, 0.6], [
        {"type": "DeadBodyDrop", "_deadBody": ref("hanging"), "_dropDuration": 0.6, "_dropHeightValue": 0.9}]))
    return objs

# ---- the living room: the key in the drawers, the wardrobe, the noise makers -------------------------------------
CHEST = (-8.55, 4.0)       # the chest of drawers against the west wall, facing east
KEY_DRAWER = 1             # the middle drawer holds the study key
DRAWER_PULL = 0.35         # how far a drawer opens
WARDROBE = (-5.0, 9.55)    # facing south, its back to the north wall

def drawers(name, x, z, yaw, key_in):
    """A chest of three drawers facing yaw; the drawer key_in holds the study key. A drawer slides along its
    parent's X: the chest's X is its front."""
    parts = [box("Carcass", [0, 0.48, 0], [0.5, 0.96, 1.0], DARK, "Wood", roughness=0.7),
             box("Top", [0, 0.98, 0], [0.54, 0.04, 1.06], WOOD, "Wood", collider=False)]
    for i in range(3):
        children = []
        if i == key_in:
            children.append(model("Study Key", "Key", [0, -0.07, -0.2], 30, oid="study-key", comps=[
                {"type": "BoxCollider", "size": [0.24, 0.08, 0.2], "center": [0.04, 0, 0]},
                {"type": "Rigidbody", "isKinematic": True}, {"type": "Outline"},
                {"type": "PickupItem", "_isInteractable": True, "_isConsumable": True,
                 "_interactionDescription": "Take the study key"}]))
        parts.append(model("Drawer %d" % i, "Drawer", [0.27, 0.2 + 0.26 * i, 0], 90,
                           oid="%s-drawer-%d" % (name.lower().replace(" ", "-"), i), children=children, comps=[
            {"type": "BoxCollider", "size": [0.92, 0.22, 0.06]},
            {"type": "AudioSource", "spatialBlend": 1, "playOnAwake": False}, {"type": "Outline"},
            {"type": "Drawer", "_isInteractable": True, "_openPosition": [0.27 + DRAWER_PULL, 0, 0],
             "_animationDuration": 0.3, "_openSound": "audio/effects/AlmirahMetalOpen_0.ogg",
             "_closeSound": "audio/effects/AlmirahMetalClose.ogg", "_interactionDescription": "Open or close the drawer"}]))
    return [node(name, [x, 0, z], parts, rotation=[0, yaw - 90, 0])]

def hiding_spot(name, oid, path, pos, facing, panel, walls, crouch, description, unhide):
    """A model the player hides in, facing +Z (facing 0) or -Z (180), whose own collider nodes are left out: its
    collider is the panel (centre, size) that the hidden player looks at to come out, walls (centre, size) are the
    rest of its shape. The player hides at its centre facing out and comes out unhide metres in front, along world
    Z, as the hiding spot moves the player."""
    o = model(name, path, pos, facing, oid=oid, comps=[
        {"type": "BoxCollider", "center": panel[0], "size": panel[1]},
        {"type": "Outline"},
        {"type": "HidingSpot", "_isInteractable": True, "_hidingTransform": ref(oid + "-point"),
         "_playerRotation": facing, "_crouch": crouch, "_unhidePosition": unhide,
         "_directionFactor": 1 if facing == 0 else -1, "_interactionDescription": description}],
        children=[{"name": "Point", "id": oid + "-point", "position": [0, 0.05, 0]}] +
                 [{"name": "Wall %d" % i, "position": c, "components": [{"type": "BoxCollider", "size": size}]}
                  for i, (c, size) in enumerate(walls)])
    o["components"][0]["colliders"] = False
    return [o]

def wardrobe(name, oid, x, z, facing):
    """A wardrobe to hide in: back, sides and top collide; the doors are the panel."""
    return hiding_spot(name, oid, "Wardrobe", [x, 0, z], facing, ([0, 1.05, 0.31], [1.1, 2.0, 0.04]),
                       [([0, 1.05, -0.31], [1.1, 2.1, 0.04]), ([-0.56, 1.05, 0], [0.04, 2.1, 0.6]),
                        ([0.56, 1.05, 0], [0.04, 2.1, 0.6]), ([0, 2.1, 0], [1.1, 0.06, 0.6])],
                       False, "Hide in the wardrobe, or step out of it", 1.0)

def noise_maker(name, path, pos, sound):
    return trigger(name, pos, [0.3, 0.35, 0.3], [{"type": "NoiseMaker", "_sound": sound}], layer="NotObstacle") | {
        "children": [model(name + " Model", path, [0, -0.17, 0])]}

def living_room():
    objs = room("Living Room", -9, -1.5, 2, 10)
    objs += wall("Living South", -9, -1.5, 2, "x", color=WALLPAPER)
    objs += wall("Living North", -9, -1.5, 10, "x", color=WALLPAPER)
    objs += wall("Living West", 2, 10, -9, "z", color=WALLPAPER)
    objs += drawers("Chest", CHEST[0], CHEST[1], 90, KEY_DRAWER)
    objs += wardrobe("Wardrobe", "living-wardrobe", WARDROBE[0], WARDROBE[1], 180)
    objs += [model("Living Table", "Table", [-5.5, 0, 4.5], 90),
             model("Living Chair", "Chair", [-4.6, 0, 4.2], -80),
             model("Sofa Table", "Table", [-3.0, 0, 8.8], 0),
             model("Living Shelf", "Bookshelf", [-8.75, 0, 7.5], 90),
             model("Living Painting", "Painting", [-5.0, 1.7, 2.12], 0),
             model("Living Candle", "Candle", [-5.5, 0.785, 4.8]),
             noise_maker("Bottle", "Bottle", [-5.2, 0.95, 4.3], "GlassBottle"),
             noise_maker("Pot", "Pot", [-3.2, 0.95, 8.9], "PotDrop")]
    return objs

# ---- the study: the book, three wheels and the secret door --------------------------------------------------------
STUDY_STAND = (6.0, 5.0)   # where the player turns the wheels, facing east
WHEEL_X = 7.85
WHEEL_Y = 1.6               # the wheels' centres, a little below the eye
WHEEL_DZ = (-0.45, 0.0, 0.45)
SECRET_X = 6.0             # the secret door in the study's north wall
BOOK = (4.6, 2.65)         # on the desk by the south wall

def study():
    objs = room("Study", 1.5, 8, 2, 8, floor="#5d4633")
    objs += wall("Study South", 1.5, 8, 2, "x", color="#6a5a4c")
    objs += wall("Study East", 2, 8, 8, "z", color="#6a5a4c")
    objs.append(door("Study Door", "study-door", (1.5, STUDY_DOOR_Z), 90,
                     "Locked. The study key must be somewhere in the living room",
                     _isLocked=True, _lockOpener=ref("study-key"), _openSound="DoorHorrorOpen"))
    objs.append(model("Desk", "Table", [BOOK[0], 0, BOOK[1] + 0.2], 0))
    objs.append(model("Desk Chair", "Chair", [BOOK[0], 0, BOOK[1] + 0.85], 180))
    objs.append(model("Book", "Book", [BOOK[0], 0.785, BOOK[1]], 15, oid="book", comps=[
        {"type": "BoxCollider", "size": [0.17, 0.05, 0.24], "center": [0, 0.025, 0]},
        {"type": "Rigidbody", "mass": 0.5}, {"type": "Outline"},
        {"type": "Book", "_isInteractable": True, "_isPickable": True,
         "_interactionDescription": "Take the old book"}]))
    objs.append(model("Desk Candle", "Candle", [BOOK[0] + 0.45, 0.785, BOOK[1] + 0.15]))
    for i, (dz, carving) in enumerate(zip(WHEEL_DZ, ("Sun", "Moon", "Eye"))):
        objs.append(node("Wheel %s" % carving, [WHEEL_X, WHEEL_Y, STUDY_STAND[1] + dz],
                         [model("Stone", "StoneWheel" + carving, [0, 0, 0], -90)], id="wheel-%d" % i,
                         components=[{"type": "BoxCollider", "size": [0.12, 0.6, 0.6]}, {"type": "Outline"},
                                     {"type": "WheelPuzzlePiece", "_isInteractable": True, "_direction": -1,
                                      "_interactionDescription": "Turn the %s wheel until its gold mark points up"
                                      % carving.lower()}]))
    objs.append(box("Wheel Marks", [WHEEL_X + 0.04, WHEEL_Y + 0.4, STUDY_STAND[1]], [0.02, 0.04, 1.3], GOLD, collider=False))
    objs.append({"name": "Wheel Puzzle", "components": [{"type": "WheelPuzzle", "_totalWheels": 3}]})
    objs += wall("Study North", 1.5, 8, 8, "x", gaps=[SECRET_X], color="#6a5a4c")
    secret = box("Secret Door", [SECRET_X, 1.2, 8], [1.0, 2.4, 0.16], "#5d5650", "Stone", id="secret-door")
    secret["components"].append({"type": "SecretDoor", "_movePosition": [1.0, 0, 0]})
    objs.append(secret)
    return objs

# ---- the library: the book on the lectern moves the bookshelf -------------------------------------------------------
LECTERN = (4.6, 11.0)      # the player stands at (SECRET_X, 11) and turns west to it
SHELF_DOOR_X = 6.0         # the doorway behind the bookshelf, in the north wall

def library():
    objs = room("Library", 1.5, 8, 8, 14, floor="#4f3b2b")
    objs += wall("Library East", 8, 14, 8, "z", color="#5a4a40")
    objs += wall("Library West", 8, 14, 1.5, "z", color="#5a4a40")
    objs += wall("Library North", 1.5, 8, 14, "x", gaps=[SHELF_DOOR_X], color="#5a4a40")
    objs += [model("Library Shelf %d" % i, "Bookshelf", [x, 0, z], yaw) for i, (x, z, yaw) in
             enumerate([(7.75, 9.5, -90), (7.75, 11.0, -90), (7.75, 12.5, -90), (1.75, 9.5, 90), (1.75, 12.5, 90),
                        (3.0, 13.75, 180)])]
    objs.append(node("Lectern", [LECTERN[0], 0, LECTERN[1]], [
        box("Post", [0, 0.55, 0], [0.12, 1.1, 0.12], DARK, "Wood", collider=False),
        box("Foot", [0, 0.04, 0], [0.5, 0.08, 0.4], DARK, "Wood", collider=False),
        box("Desk", [0, 1.2, 0], [0.45, 0.05, 0.35], WOOD, "Wood", collider=False, rotation=[0, 0, 12])],
        id="lectern", components=[
            {"type": "BoxCollider", "size": [0.5, 1.25, 0.4], "center": [0, 0.62, 0]}, {"type": "Outline"},
            {"type": "PlaceableSpot", "_isInteractable": True, "_placeSpot": ref("lectern-top"),
             "_placeableItem": ref("book"), "_placeRotation": [0, 90, 12],
             "_interactionDescription": "Lay the old book on the lectern",
             "_onItemPlaced": [{"target": "book", "component": "Book", "method": "OnPlace"},
                               {"target": "bookshelf", "component": "MoveBookshelf", "method": "Move"}]}]))
    objs.append({"name": "Lectern Top", "id": "lectern-top", "position": [LECTERN[0], 1.27, LECTERN[1]]})
    objs.append(model("Bookshelf", "Bookshelf", [SHELF_DOOR_X, 0, 13.75], 180, oid="bookshelf", comps=[
        {"type": "BoxCollider", "size": [1.1, 2.0, 0.36], "center": [0, 1.0, 0]},
        {"type": "MoveBookshelf", "_movePosition": [1.2, 0, 0]}]))
    objs.append(model("Library Candle Stand", "CandleStand", [2.3, 0, 10.5]))
    return objs

# ---- the kitchen: the crowbar and the planked doorway -----------------------------------------------------------
KITCHEN_STAND = (SHELF_DOOR_X, 17.0)
PLANKS_Z = 17.0            # the planked doorway in the kitchen's west wall (x = 1.5)
CROWBAR_SPOTS = [(7.35, 0.93, 17.0), (4.4, 0.8, 18.9), (6.8, 0.05, 15.2)]  # counter, table, floor

def kitchen():
    objs = room("Kitchen", 1.5, 8, 14, 20, floor="#4c4a44", floor_surface="Stone")
    objs += wall("Kitchen East", 14, 20, 8, "z", color="#767064")
    objs += wall("Kitchen West", 14, 20, 1.5, "z", gaps=[PLANKS_Z], color="#767064")
    objs += wall("Kitchen North", 1.5, 8, 20, "x", color="#767064")
    objs += [box("Counter", [7.55, 0.45, 17.0], [0.8, 0.9, 2.4], "#4a3a2c", "Wood"),
             box("Counter Top", [7.55, 0.91, 17.0], [0.84, 0.04, 2.44], "#77726a", "Stone", collider=False),
             model("Kitchen Table", "Table", [4.4, 0, 18.9], 0),
             model("Kitchen Chair", "Chair", [3.6, 0, 18.5], 100),
             model("Kitchen Pot", "Pot", [7.5, 0.93, 16.0]),
             model("Kitchen Candle", "Candle", [4.8, 0.785, 19.0])]
    objs += [{"name": "Crowbar Spot %d" % i, "id": "crowbar-spot-%d" % i, "position": list(p)}
             for i, p in enumerate(CROWBAR_SPOTS)]
    objs.append(model("Crowbar", "Crowbar", list(CROWBAR_SPOTS[0]), 80, oid="crowbar", comps=[
        {"type": "BoxCollider", "size": [0.8, 0.05, 0.1], "center": [0, 0.02, 0]},
        {"type": "Rigidbody", "mass": 2, "isKinematic": True}, {"type": "Outline"},
        {"type": "Crowbar", "_isInteractable": True, "_isPickable": True,
         "_holdPositionOffset": [0.4, -0.45, 0.7], "_holdRotationOffset": [0, 90, 70],
         "_interactionDescription": "Take the crowbar"},
        {"type": "RandomLocationSpawner", "_spawnPoints": [ref("crowbar-spot-%d" % i) for i in range(3)]}]))
    planks = [model("Plank %d" % i, "Plank", [0, y, 0], 90, rotation=[r, 90, 0])
              for i, (y, r) in enumerate([(1.7, 8), (1.3, -6), (0.9, 4)])]
    objs.append(node("Planks", [1.5 + 0.14, 0, PLANKS_Z], planks, id="planks", components=[
        {"type": "BoxCollider", "size": [0.06, 1.3, 1.2], "center": [0, 1.3, 0]},
        {"type": "Outline", "outlineWidth": 0},
        {"type": "WoodenPlanks", "_isInteractable": True, "_outline": ref("planks"),
         "_interactionDescription": "Nailed shut. With a crowbar in hand, pry the planks off"}]))
    return objs

# ---- the back hall and the double door ----------------------------------------------------------------------------
DOUBLE_DOOR_Z = 20.0

def back_hall():
    objs = room("Back Hall", -1.5, 1.5, 12, 20)
    objs += wall("Back Hall West", 12, 20, -1.5, "z", color=WALLPAPER)
    def wing(name, x, cx, extra=()):
        return node(name, [x, 0, 0], [box("Panel", [cx, 1.1, 0], [0.88, 2.2, 0.05], DARK, "Wood", collider=False,
                                          tiling=1.3),
                                      part("Ring", "Cylinder", [cx * 0.15, 1.05, -0.04], [0.1, 0.02, 0.1], BRASS,
                                           rotation=[90, 0, 0])] + list(extra),
                    id=name.lower(), components=[{"type": "BoxCollider", "size": [0.88, 2.2, 0.05],
                                                  "center": [cx, 1.1, 0]}])
    # The planks the game manager copies on each respawn ride on the left wing's far face: swung aside while the
    # door is open, across the doorway (with no turn, as the copies are made) once it has slammed shut.
    barricade = node("BarricadingPlanks", [0.9, 0, 0.1], [
        model("Plank %d" % i, "Plank", [0, y, 0], 0, rotation=[0, 0, r]) | {"scale": [1.5, 1, 1]}
        for i, (y, r) in enumerate([(1.5, 7), (1.0, -5)])], id="barricade",
        components=[{"type": "BoxCollider", "size": [1.8, 1.0, 0.06], "center": [0, 1.25, 0]}])
    objs.append(node("Double Door", [0, 0, DOUBLE_DOOR_Z], [wing("Left Wing", -0.9, 0.44, [barricade]),
                                                            wing("Right Wing", 0.9, -0.44)], id="double-door",
                     components=[{"type": "BoxCollider", "isTrigger": True, "size": [1.8, 2.2, 0.3],
                                  "center": [0, 1.1, 0]},
                                 {"type": "Outline", "outlineWidth": 0},
                                 {"type": "DoubleDoor", "_isInteractable": True, "_leftDoor": ref("left wing"),
                                  "_rightDoor": ref("right wing"), "_openSound": "DoorHorrorOpen",
                                  "_leftDoorOpenAngles": [0, 100, 0], "_rightDoorOpenAngles": [0, -100, 0],
                                  "_outline": ref("double-door"),
                                  "_interactionDescription": "Open the double door"}]))
    objs.append(trigger("Slam Trigger", [0, 1, DOUBLE_DOOR_Z + 1.6], [2.0, 2, 0.6], [
        {"type": "DoorAutoClose", "_door": ref("double-door"), "_crowBar": ref("crowbar"),
         "_missionText": ref("mission-ritual")}]))
    objs.append(model("Back Hall Stand", "CandleStand", [-1.15, 0, 18.8]))
    return objs

# ---- the back wing: the ghost's ring, the hiding spots, the ritual room --------------------------------------------
BEDROOM_WARDROBE = (-6.3, 24.45)  # against the gallery wall, facing north
RESPAWN = [0, 0.05, 22.6]   # clear of the slam trigger behind the double door
RING = [("wp0", [5.0, 0, 22.0]), ("wp1", [-5.0, 0, 22.0]), ("wp2", [-5.0, 0, 28.0]), ("wp3", [-5.0, 0, 34.0]),
        ("wp4", [5.0, 0, 34.0]), ("wp5", [5.0, 0, 28.0])]
GHOST_START = [5.0, 0, 29.0]
RITUAL_DOOR_X = 0.0        # the ritual room's way in, from the north corridor (z = 32)
CIRCLE = (0.0, 27.0)       # the magic circle's centre
RELICS = [  # item, where it lies, the bearing of its spot on the circle seen from the circle's centre
    ("Skull", (-6.5, 0.56, 31.2), -108),     # the bedroom's nightstand
    ("Bowl", (-2.4, 0.79, 28.5), -36),       # the ritual room's side tables and altar
    ("Dagger", (-1.9, 0.94, 31.2), 180),
    ("Bell", (2.4, 0.79, 28.5), 36),
    ("Idol", (2.3, 0.94, 34.6), 108),        # the north corridor
]

def back_wing():
    objs = room("Gallery", -7, 7, 20, 24)
    objs += room("Bedroom", -7, -3, 24, 32)
    objs += room("Servants Room", 3, 7, 24, 32, floor="#55483a")
    objs += room("North Corridor", -7, 7, 32, 36)
    objs += room("Ritual Room", -3, 3, 24, 32, floor="#4a4642", floor_surface="Stone", ceiling="#3e3a36")
    objs += wall("Gallery South W", -7, -1.5, 20, "x", color="#5e564c")
    objs += [box("Double Door Post W", [-1.2, H / 2, DOUBLE_DOOR_Z], [0.6, H, T], "#5e564c", "Plaster"),
             box("Double Door Post E", [1.2, H / 2, DOUBLE_DOOR_Z], [0.6, H, T], "#5e564c", "Plaster"),
             box("Double Door Lintel", [0, 2.5, DOUBLE_DOOR_Z], [1.8, 0.6, T], "#5e564c", "Plaster")]
    objs += wall("Wing West", 20, 36, -7, "z", color="#5e564c")
    objs += wall("Wing East", 20, 36, 7, "z", color="#5e564c")
    objs += wall("Wing North", -7, 7, 36, "x", color="#5e564c")
    objs += wall("Gallery North W", -7, -3, 24, "x", gaps=[-5], color="#5e564c")
    objs += wall("Gallery North E", 3, 7, 24, "x", gaps=[5], color="#5e564c")
    objs += wall("Ritual South", -3, 3, 24, "x", color=STONE, surface="Stone")
    objs += wall("Ritual West", 24, 32, -3, "z", color=STONE, surface="Stone")
    objs += wall("Ritual East", 24, 32, 3, "z", color=STONE, surface="Stone")
    objs += wall("Corridor South W", -7, -3, 32, "x", gaps=[-5], color="#5e564c")
    objs += wall("Corridor South E", 3, 7, 32, "x", gaps=[5], color="#5e564c")
    objs += wall("Ritual North", -3, 3, 32, "x", gaps=[RITUAL_DOOR_X], color=STONE, surface="Stone")
    # hiding spots: the bedroom's wardrobe and under its bed
    objs += wardrobe("Bedroom Wardrobe", "bedroom-wardrobe", BEDROOM_WARDROBE[0], BEDROOM_WARDROBE[1], 0)
    # under the bed: the hidden player faces the foot board, and comes out past it
    objs += hiding_spot("Bed", "bed", "Bed", [-5.6, 0, 29.6], 0, ([0, 0.6, 1.02], [1.04, 1.2, 0.06]),
                        [([0, 0.5, 0], [1.04, 0.4, 1.96]), ([0, 0.55, -1.0], [1.04, 1.1, 0.06])], True,
                        "Hide under the bed, or crawl out", 1.6)
    objs += [model("Nightstand", "ChestOfDrawers", [-6.5, 0, 31.2], 90) | {"scale": [0.5, 0.55, 0.5]},
             model("Bedroom Painting", "Painting", [-6.88, 1.7, 28.0], 90),
             model("Servants Table", "Table", [6.4, 0, 25.0], 90),
             model("Servants Shelf", "Bookshelf", [6.75, 0, 29.0], -90),
             model("Corridor Table W", "Table", [-2.3, 0, 34.6], 0) | {"scale": [0.6, 1.2, 0.6]},
             model("Ritual Table W", "Table", [-2.4, 0, 28.5], 90) | {"scale": [0.5, 1, 0.5]},
             model("Ritual Table E", "Table", [2.4, 0, 28.5], 90) | {"scale": [0.5, 1, 0.5]},
             model("Corridor Table E", "Table", [2.3, 0, 34.6], 0) | {"scale": [0.6, 1.2, 0.6]},
             model("Altar", "Table", [-1.9, 0, 31.2], 0) | {"scale": [1.0, 1.2, 0.8]},
             model("Gallery Painting", "Painting", [-3.5, 1.7, 20.12], 0),
             model("Gallery Mirror", "Mirror", [3.5, 1.5, 20.12], 0),
             noise_maker("Gallery Bottle", "Bottle", [5.6, 0.17, 23.5], "GlassBottle")]
    # the body in the servants' room that gets up when the player comes near
    objs.append(trigger("DeadBody", [4.2, 0, 30.5], [2.4, 2, 2.4], [
        {"type": "Model", "model": "models/DeadBody.glb"}, {"type": "Animator", "controller": "anim/Corpse.json"},
        {"type": "DeadBody"}]) | {"rotation": [0, 200, 0]})
    # the ritual: the circle and its five spots, the relics around the wing
    objs.append(model("Magic Circle", "MagicCircle", [CIRCLE[0], 0.01, CIRCLE[1]], oid="magic-circle",
                      comps=[{"type": "MagicCircle"}]))
    for i, (item, at, bearing) in enumerate(RELICS):
        objs.append(model(item, "Ritual" + item, list(at), oid="relic-%d" % i, comps=[
            {"type": "BoxCollider", "size": [0.2, 0.25, 0.2], "center": [0, 0.12, 0]},
            {"type": "Rigidbody", "mass": 0.5, "isKinematic": True}, {"type": "Outline"},
            {"type": "PickupItem", "_isInteractable": True, "_isPickable": True, "_itemIndex": i,
             "_interactionDescription": "Take the ritual %s" % item.lower()}]))
        sx, sz = CIRCLE[0] + 1.1 * math.sin(math.radians(bearing)), CIRCLE[1] + 1.1 * math.cos(math.radians(bearing))
        objs.append(node("Circle Spot %d" % i, [sx, 0, sz], [
            box("Plinth", [0, 0.3, 0], [0.3, 0.6, 0.3], "#8a8178", "Stone", collider=False)], id="spot-%d" % i,
            components=[{"type": "BoxCollider", "size": [0.3, 0.6, 0.3], "center": [0, 0.3, 0]}, {"type": "Outline"},
                        {"type": "AudioSource", "clip": "audio/effects/RelicPlace.ogg", "spatialBlend": 1,
                         "playOnAwake": False, "volume": 0.9},
                        {"type": "PlaceableSpot", "_isInteractable": True, "_placeSpot": ref("spot-%d-top" % i),
                         "_placeableItem": ref("relic-%d" % i), "_placeRotation": [0, bearing, 0],
                         "_interactionDescription": "Place the ritual %s here" % item.lower(),
                         "_onItemPlaced": [{"target": "magic-circle", "component": "MagicCircle",
                                            "method": "ItemPlaced"},
                                           {"target": "spot-%d" % i, "component": "AudioSource", "method": "Play"}]}]))
        objs.append({"name": "Circle Spot %d Top" % i, "id": "spot-%d-top" % i, "position": [sx, 0.62, sz]})
    objs += [{"name": n, "id": i, "position": p} for i, p in RING for n in [i.upper()]]
    objs += [{"name": "GhostRespawn0", "id": "ghost-respawn-0", "position": [6.0, 0, 35.0]},
             {"name": "GhostRespawn1", "id": "ghost-respawn-1", "position": [-6.0, 0, 35.0]}]
    objs.append(kit.ghost(GHOST_START, 180, [w for w, _ in RING], ["ghost-respawn-0", "ghost-respawn-1"], 2,
                          model="models/Ghost.glb", controller="anim/Ghost.json"))
    objs.append({"name": "RespawnPoint", "id": "respawn", "position": RESPAWN})
    return objs

# ---- light and sound ----------------------------------------------------------------------------------------------
WARM, MOON = [1, 0.6, 0.28], [0.45, 0.55, 0.85]

def lights_and_sound():
    candles = [("Porch Lantern", [-2.6, 1.9, -0.35], 1.6, 5), ("Hall Candle", [-1.1, 1.05, HALL_BEAM_Z - 0.6], 1.2, 4),
               ("Living Candle Light", [-5.5, 1.0, 4.8], 1.8, 5), ("Desk Candle Light", [BOOK[0] + 0.45, 1.0, BOOK[1] + 0.15], 1.6, 5),
               ("Library Candle Light", [2.3, 1.5, 10.5], 1.6, 5), ("Kitchen Candle Light", [4.8, 1.0, 19.0], 1.5, 5),
               ("Back Hall Candle Light", [-1.15, 1.5, 18.8], 1.4, 4), ("Altar Candle Light", [-1.9, 1.2, 31.2], 1.6, 5)]
    objs = [light(n, p, WARM, i, r, 0.35) for n, p, i, r in candles]
    objs += [light("Moonlight Porch", [0, 2.4, -4.2], MOON, 1.2, 7),
             # the gallery's windows, so that a player who has just come through the double door sees the way on
             light("Moonlight Gallery W", [-5.0, 2.3, 23.6], MOON, 2.4, 8),
             light("Moonlight Gallery E", [5.0, 2.3, 23.6], MOON, 2.4, 8),
             light("Moonlight Bedroom", [-6.7, 2.3, 28.0], MOON, 1.2, 6),
             light("Moonlight Servants", [6.7, 2.3, 27.0], MOON, 1.0, 6),
             light("Moonlight Corridor", [0, 2.4, 35.7], MOON, 1.0, 7),
             light("Circle Glow", [CIRCLE[0], 0.6, CIRCLE[1]], [0.9, 0.25, 0.15], 1.8, 4.5, 0.2)]
    for name, p in [("RoomToneHouse", [0, 1.5, 6]), ("RoomToneWing", [0, 1.5, 28])]:
        objs.append({"name": name, "position": p, "components": [
            {"type": "AudioSource", "clip": "audio/ambient/HouseAmbience.ogg", "loop": True, "spatialBlend": 1,
             "minDistance": 4, "maxDistance": 20, "volume": 0.3},
            {"type": "AudioDistanceController", "Player": ref("player"), "MaxDistance": 16}]})
    return objs

# ---- the player and the interface ---------------------------------------------------------------------------------
def rect(anchor_min, anchor_max, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": [0.5, 0.5],
            "anchoredPosition": pos, "sizeDelta": size}

FULL = ([0, 0], [1, 1], [0, 0], [0, 0])
CREAM, RED = [0.92, 0.9, 0.85, 1], [0.62, 0.08, 0.06, 1]

def text(name, r, string, size, color, oid=None, active=True):
    o = {"name": name, "components": [rect(*r), {"type": "Text", "text": string, "fontSize": size, "color": color,
                                                 "alignment": "MiddleCenter", "raycastTarget": False}]}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o

def button(name, oid, r, color, label, target, component, method, label_color=CREAM):
    o = {"name": name, "components": [rect(*r), {"type": "Image", "shape": "RoundedRectangle", "cornerRadius": 18,
                                                 "color": color},
                                      {"type": "Button", "onClick": [{"target": target, "component": component,
                                                                      "method": method}]}],
         "children": [text("Label", FULL, label, 48, label_color)]}
    if oid:
        o["id"] = oid
    return o

# the first minute's lines, each shown while the player stands in its trigger: (id, text, trigger centre, size). The
# mission lines say what to do; the control tips under them say how, by the device the player used last (the keys
# and the mouse, a gamepad, the touch screen).
MISSIONS = [("mission-enter", "Find a way into the house", [0, 1, -2.0], [5.8, 2, 3.9]),
            ("tip-search", "Search the living room", [-2.6, 1, LIVING_DOOR_Z], [1.6, 2, 1.6]),
            ("tip-circle", "Five relics belong on the circle", [0, 1, 31.0], [1.6, 2, 1.6])]
CONTROL_TIPS = [
    ("tip-walk", ("W A S D to walk. Right-click, then the mouse looks around",
                  "Left stick to walk, right stick to look around",
                  "The joystick walks. Drag the screen to look around"), [0, 1, -2.6], [5.8, 2, 2.6]),
    ("tip-use", ("Look at the door and press E", "Look at the door and press A", "Look at the door and tap USE"),
     [0, 1, -0.65], [2.0, 2, 1.3]),
    ("tip-crouch", ("Left Ctrl crouches under the beam, and again stands up",
                    "B crouches under the beam, and again stands up",
                    "CROUCH gets you under the beam, and again stands up"), [0, 1, HALL_BEAM_Z - 1.1], [2.8, 2, 1.6]),
    ("tip-run", ("Hold Left Shift to run. The house is listening",
                 "Hold the left trigger to run. The house is listening",
                 "Hold RUN to run. The house is listening"), [0, 1, 10.5], [2.8, 2, 2.4]),
    ("tip-hide", ("To hide, look at the wardrobe and press E", "To hide, look at the wardrobe and press A",
                  "To hide, look at the wardrobe and tap USE"), [-5.0, 1, LIVING_DOOR_Z], [2.6, 2, 2.0])]

def tip_line(i, oid, lines):
    """A control tip under the mission line, in the words of the device used last. Neighbouring tips take turns on
    two lines, since the player stands in both of their volumes for a moment."""
    keys, pad, touch = lines
    o = text("Control Tip %d" % i, ([0.5, 1], [0.5, 1], [0, -215 - 60 * (i % 2)], [1600, 60]), keys, 40,
             [0.92, 0.88, 0.8, 0],
             oid=oid, active=False)
    o["components"].append({"type": "DeviceText", "_keysAndMouse": keys, "_gamepad": pad, "_touch": touch})
    return o

def interface():
    hud = kit.rig("HUD")
    hud["id"] = "hud"
    hud["children"] += [
        kit.use_button(), kit.crouch_button(),
        # under the on-screen controls, where no button covers a long line
        text("Hint", ([0.5, 0], [0.5, 0], [0, 50], [1400, 70]), "", 44, [0.92, 0.88, 0.8, 0], oid="hint"),
        text("Mission", ([0.5, 1], [0.5, 1], [0, -140], [1600, 70]), "She is awake. Find the ritual room", 48,
             [0.9, 0.3, 0.25, 0], oid="mission-ritual", active=False),
    ] + [text("Tip %d" % i, ([0.5, 1], [0.5, 1], [0, -140], [1600, 70]), line, 48, [0.92, 0.88, 0.8, 0], oid=oid,
              active=False) for i, (oid, line, _, _) in enumerate(MISSIONS)] + [
        tip_line(i, oid, lines) for i, (oid, lines, _, _) in enumerate(CONTROL_TIPS)]
    tips = [trigger("Tip Trigger %d" % i, centre, size, [
        {"type": "MissionUITrigger", "_uiText": ref(oid), "_hideOnExit": True, "_fadeDuration": 0.6,
         "_fadeInTarget": 0.9}])  # what to do next, brighter than the tips on how
        for i, (oid, _, centre, size) in enumerate(MISSIONS)] + [
        trigger("Control Tip Trigger %d" % i, centre, size, [
            {"type": "MissionUITrigger", "_uiText": ref(oid), "_hideOnExit": True, "_fadeDuration": 0.6,
             "_fadeInTarget": 0.8}]) for i, (oid, _, centre, size) in enumerate(CONTROL_TIPS)]
    flow = {"name": "FlowCanvas", "components": [{"type": "Canvas", "sortOrder": 10, "fitSafeArea": False}],
            "children": [
        # after a death: the mantra's words while it sounds, and what to do better
        {"name": "BlackPanel", "id": "black", "active": False, "components": [rect(*FULL),
                                                                             {"type": "Image", "color": [0, 0, 0, 1]}],
         "children": [text("Mantra", ([0, 0.5], [1, 0.5], [0, 40], [-200, 80]), "Om Ovelka namah ... aa ja ...", 52,
                           [0.62, 0.1, 0.08, 1]),
                      text("Advice", ([0, 0.5], [1, 0.5], [0, -60], [-200, 60]),
                           "She let you go. When her bells come near, hide.", 40, [0.92, 0.9, 0.85, 0.7])]},
        {"name": "GameOverPanel", "id": "gameover", "active": False,
         "components": [rect(*FULL), {"type": "Image", "color": [0.02, 0.0, 0.0, 0.88]}, {"type": "FreePointer"}],
         "children": [text("Title", ([0, 0.5], [1, 0.5], [0, 170], [0, 220]), "OVELKA FOUND YOU", 120, RED),
                      text("Subtitle", ([0, 0.5], [1, 0.5], [0, 20], [-200, 80]), "No lives left. The house keeps you.",
                           48, CREAM),
                      button("Restart", None, ([0.5, 0.5], [0.5, 0.5], [0, -180], [520, 130]), RED, "TRY AGAIN",
                             "game", "GameManager", "RestartGame")]},
        {"name": "EndingPanel", "id": "ending", "active": False,
         "components": [rect(*FULL), {"type": "Image", "color": [0, 0, 0, 1]}],
         "children": [text("Card", ([0, 0.5], [1, 0.5], [0, 0], [-200, 160]), "The ritual is done. Ovelka is at rest.",
                           64, CREAM, oid="ending-card")]},
        {"name": "NoConnectionPopUp", "id": "popup", "active": False,
         "components": [rect(*FULL), {"type": "Image", "color": [0, 0, 0, 0.8]}, {"type": "FreePointer"},
                        {"type": "NoConnectionPopUp", "retryButton": ref("retry"), "quitButton": ref("quit"),
                         "noConnectionText": ref("popup-text")}],
         "children": [{"name": "Card", "components": [
             rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1100, 620]),
             {"type": "Image", "shape": "RoundedRectangle", "cornerRadius": 28, "color": [0.085, 0.065, 0.055, 0.98],
              "raycastTarget": False}], "children": [
             text("Title", ([0, 1], [1, 1], [0, -110], [0, 120]), "NO CONNECTION", 80, RED),
             text("Message", ([0, 0.5], [1, 0.5], [0, 30], [-160, 170]),
                  "Ovelka cannot reach the internet.\nCheck your connection, then try again.", 44, CREAM,
                  oid="popup-text"),
             button("Retry", "retry", ([0.5, 0], [0.5, 0], [-200, 110], [340, 120]), RED, "RETRY", "connectivity",
                    "NoConnectionPopUpControl", "RetryButtonClicked"),
             button("Quit", "quit", ([0.5, 0], [0.5, 0], [200, 110], [340, 120]), [0.22, 0.19, 0.17, 1], "QUIT",
                    "connectivity", "NoConnectionPopUpControl", "QuitButtonClicked", [0.7, 0.67, 0.6, 1])]}]}]}
    return [hud, flow] + tips

def player_rig(start=START, yaw=0):
    player = kit.rig("Player")
    player["position"], player["rotation"] = list(start), [0, yaw, 0]
    player["components"] = [c for c in player["components"] if c["type"] != "GodMode"]
    player["components"] += [{"type": "Inventory"},
                             {"type": "InteractionController", "_interactionText": ref("hint")},
                             {"type": "HideSounds", "_hideClip": "audio/effects/HideIn.ogg",
                              "_leaveClip": "audio/effects/HideOut.ogg", "_volume": 0.8}]
    player["children"][0]["children"].append(kit.scare_face())
    torch = kit.rig("Torch")
    ax, az = rotated(0.28, 0.15, yaw)
    torch["position"], torch["rotation"] = [start[0] + ax, start[1] + 1.3, start[2] + az], [0, yaw, 0]
    torch["id"] = "torch"
    # a wider beam than the sandbox's: in the house's narrow rooms the way on is to the side as often as ahead
    next(c for c in torch["components"] if c["type"] == "Light").update({"spotAngle": 52, "innerSpotAngle": 14})
    debug = kit.rig("DebugCanvas")
    debug["components"] = [c for c in debug["components"] if c["type"] != "DebugCanvas"] + [
        {"type": "DebugCanvas", "_onlyWithDeveloperOverlay": True}]
    return [player, torch, kit.rig("InputManager"), kit.rig("SoundManager"), debug]

def services():
    return [{"name": "SceneLoader", "components": [{"type": "SceneLoader"}]},
            {"name": "Ads", "components": [{"type": "AdMobAdsManager"}]},
            {"name": "Connectivity", "id": "connectivity", "components": [
                {"type": "CheckOnline"},
                {"type": "NoConnectionPopUpControl", "_noConnectionPopUp": ref("popup"),
                 "_checkOnline": ref("connectivity")}]},
            {"name": "GameManager", "id": "game", "components": [
                {"type": "GameManager", "_ovelkaTransform": ref("ovelka"), "_playerTransform": ref("player"),
                 "_playerRespawnPoint": ref("respawn"), "_blackPanel": ref("black"), "_gameOverPanel": ref("gameover"),
                 "_barricadingPlanks": ref("barricade")}]},
            # the ritual's cut scene: a camera over the circle while the player's view, interface, torch and the
            # ghost are away (it hears for the player meanwhile); then the ending
            # tagged as the main camera, so that it is drawn while the player's camera is away
            {"name": "CutScene", "id": "cut-scene", "active": False, "tag": "MainCamera",
             "position": [CIRCLE[0] + 2.2, 2.3, CIRCLE[1] - 2.6],
             "rotation": [32, -40, 0], "components": [{"type": "Camera", "fieldOfView": 55, "near": 0.05, "far": 30}, {"type": "AudioListener"}],
             # a light over the camera, and the circle's glow just before its centre, along the view
             "children": [light("Cut Scene Light", [0, 0.5, 0], [1, 0.5, 0.3], 8, 10, 0.4),
                          light("Cut Scene Glow", [0, 0.6, 3.4], [1, 0.25, 0.12], 8, 5, 0.5)]},
            {"name": "CutSceneManager", "components": [
                {"type": "CutSceneManager", "_playerCamera": ref("camera"), "_playerCanvas": ref("hud"),
                 "_torch": ref("torch"), "_ovelka": ref("ovelka"), "_cutScene": ref("cut-scene"),
                 "_cutSceneDuration": 4}]},
            {"name": "EndingSequence", "components": [
                {"type": "EndingSequence", "_cutScene": ref("cut-scene"), "_fadePanel": ref("ending"),
                 "_endingCard": ref("ending-card"), "_fadeDuration": 2, "_cardDuration": 5000}]}]

# ---- the scene ----------------------------------------------------------------------------------------------------
# Where the screenshots of the rooms are taken from (docs/screenshots/house-NAME.png): x, z and heading.
VIEWS = {"porch": (0, -3.6, 0), "hallway": (0, 1.0, 0), "living-room": (-2.2, 6.0, -120),
         "study": (2.3, 5.6, 110), "library": (2.6, 9.0, 40), "kitchen": (6.0, 15.0, -35),
         "gallery": (-0.5, 22.6, -80), "bedroom": (-4.2, 25.2, -30), "north-corridor": (-6.2, 34.0, 90),
         "ritual-room": (0.0, 31.4, 180)}

def scene(start=START, yaw=0):
    return {"name": "ExperimentScene", "objects": [
        {"name": "Environment", "components": [{"type": "Environment", "ambientColor": [0.3, 0.38, 0.55],
                                                "ambientIntensity": 0.11, "fogColor": [0.008, 0.01, 0.016],
                                                "fogDensity": 0.08, "exposure": 1.2}]},
        {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "AssetPath": "nav/ExperimentScene.navmesh",
                                            "_agentRadius": 0.3, "_agentHeight": 1.9}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "PauseMenu", "components": [{"type": "PauseMenu"}]},
    ] + porch_and_hallway() + living_room() + study() + library() + kitchen() + back_hall() + back_wing()
      + lights_and_sound() + player_rig(start, yaw) + interface() + services()}

# ---- the playthroughs ---------------------------------------------------------------------------------------------
CROUCH_SPEED = 0.8           # the rig's crouched speed, m/s

class Walker(kit.Script):
    """A script that keeps the player's place and heading, so that steps can say where to go."""

    def __init__(self, header, start=0.5, device="mixed"):
        super().__init__(header, start, device=device)
        self.x, self.z, self.heading = START[0], START[2], 0.0
        self.house_t0 = 0.0   # the script's time of the house's first step, less 0.5 s

    def face(self, heading):
        d = (heading - self.heading + 180) % 360 - 180
        if abs(d) > 0.01:
            self.turn(d)
        self.heading = heading

    def face_point(self, x, z):
        self.face(math.degrees(math.atan2(x - self.x, z - self.z)))

    def go(self, x, z, speed=None):
        """Turns toward (x, z) and walks there."""
        self.face_point(x, z)
        self.walk(math.hypot(x - self.x, z - self.z), speed=speed)
        self.x, self.z = x, z

    def look_at(self, x, y, z):
        """Turns and pitches toward a point; returns the pitch to undo."""
        self.face_point(x, z)
        down = math.degrees(math.atan2(EYE - y, math.hypot(x - self.x, z - self.z)))
        self.pitch(down)
        return down

    def until(self, t):
        assert t >= self.t, "the script is at %.1f s already, past %.1f s" % (self.t, t)
        self.t = t

def front_of_house(w, crowbar_spot):
    """From the porch through every puzzle of the front of the house, to just past the double door."""
    w.note("the porch: walk to the front door and open it")
    w.go(0, -1.0)
    w.use(1.2)
    w.note("crouch under the fallen beam, stand up, walk on: the body drops beside the way")
    w.go(0, HALL_BEAM_Z - 1.0)
    w.crouch()
    w.go(0, HALL_BEAM_Z + 1.0, speed=CROUCH_SPEED)
    w.crouch()
    w.go(0, LIVING_DOOR_Z)
    w.note("the living room: the middle drawer of the chest holds the study key")
    w.go(-7.2, LIVING_DOOR_Z)
    w.go(-7.2, CHEST[1])
    front = CHEST[0] + 0.27
    down = w.look_at(front, 0.2 + 0.26 * KEY_DRAWER, CHEST[1])
    w.use(0.6)
    w.pitch(-down)
    down = w.look_at(front + DRAWER_PULL - 0.2, 0.2 + 0.26 * KEY_DRAWER - 0.07, CHEST[1])
    w.use(0.5)
    w.pitch(-down)
    w.note("the wardrobe: in, and out again")
    w.go(-7.2, 7.5)
    w.go(WARDROBE[0], 7.5)
    w.face(0)
    w.use(2.0)
    w.use(1.0)
    w.z, w.heading = WARDROBE[1] - 1.0, 180.0
    w.note("back to the hallway, and the locked study door opens with the key")
    w.go(WARDROBE[0], LIVING_DOOR_Z)
    w.go(0, LIVING_DOOR_Z)
    w.go(0, STUDY_DOOR_Z)
    w.face(90)
    w.use(1.4)
    w.note("the study: eight presses turn each wheel home; the secret door opens")
    w.go(STUDY_STAND[0], STUDY_DOOR_Z)
    w.go(STUDY_STAND[0], STUDY_STAND[1])
    w.face(90)
    for dz in WHEEL_DZ:
        w.face(90 - math.degrees(math.atan2(dz, WHEEL_X - STUDY_STAND[0])))
        for _ in range(8):
            w.use(1.15)
    w.note("the old book from the desk")
    w.go(STUDY_STAND[0], 3.6)
    down = w.look_at(BOOK[0], 0.81, BOOK[1])
    w.use(0.5)
    w.pitch(-down)
    w.note("through the secret door to the lectern: the book on it moves the bookshelf")
    w.go(SECRET_X, LECTERN[1])
    down = w.look_at(LECTERN[0], 1.0, LECTERN[1])
    w.use(2.0)
    w.pitch(-down)
    w.note("behind the bookshelf, the kitchen: the crowbar")
    w.go(SHELF_DOOR_X, 15.0)
    w.go(*KITCHEN_STAND)
    spot = CROWBAR_SPOTS[crowbar_spot]
    down = w.look_at(spot[0], spot[1], spot[2])
    w.use(0.5)
    w.pitch(-down)
    w.note("the crowbar pries the planks off; through the back hall to the double door")
    w.go(2.6, PLANKS_Z)
    w.use(1.0)
    w.go(0, PLANKS_Z)
    w.go(0, DOUBLE_DOOR_Z - 1.0)
    w.use(1.2)
    w.note("through the double door: it slams shut behind, and she wakes")
    w.go(0, RESPAWN[2])

def back_wing_playthrough(w):
    """Beyond the double door: caught once, hidden from her patrol, the five relics onto the circle. The times are
    those of her ring with SEED (she walks it at her patrol speed)."""
    w.note("she comes round through the gallery and catches the player: the jump scare, the black panel")
    w.wait(10.0)
    w.note("back at the respawn point; she walks the bedroom and goes on north: wait for her to pass")
    w.until(w.house_t0 + 117.5)
    w.note("into the bedroom and the wardrobe before she comes round again; out once she is past and away north")
    w.go(-5.0, RESPAWN[2])
    w.go(-5.0, 25.6)
    w.face_point(BEDROOM_WARDROBE[0], BEDROOM_WARDROBE[1] + 0.31)  # level: the look stays put while hidden
    w.use(0.6)
    w.heading, w.x, w.z = 0.0, BEDROOM_WARDROBE[0], BEDROOM_WARDROBE[1]
    w.until(w.house_t0 + 136.0)
    w.use(1.0)
    w.z += 1.0
    w.note("the skull on the nightstand")
    w.go(-4.2, 26.5)
    w.go(-4.2, 31.2)
    relic(w, 0)
    w.note("through the north corridor into the ritual room, to the circle")
    w.go(-5.0, 31.2)
    w.go(-5.0, 33.3)
    w.go(RITUAL_DOOR_X, 33.3)
    to_circle(w)
    place(w, 0)
    w.note("the bowl, the dagger and the bell in the ritual room")
    for i, stand in ((1, (-1.4, CIRCLE_WAY[1])), (2, (-1.0, 29.9)), (3, (1.4, CIRCLE_WAY[1]))):
        w.go(*CIRCLE_WAY)
        w.go(*stand)
        relic(w, i)
        to_circle(w)
        place(w, i)
    w.note("the idol from the north corridor, once she is past; the fifth relic performs the ritual")
    # her ring takes RING_PERIOD; she is out of the north corridor from IDOL_WINDOW[0] to IDOL_WINDOW[1] of it
    k = max(0, math.ceil((w.t - w.house_t0 - IDOL_WINDOW[1]) / RING_PERIOD))
    w.until(max(w.t, w.house_t0 + IDOL_WINDOW[0] + k * RING_PERIOD))
    w.go(*CIRCLE_WAY)
    w.go(RITUAL_DOOR_X, 33.4)
    relic(w, 4)
    to_circle(w)
    place(w, 4)
    w.note("the cut scene, the fade, the card, the credits")
    w.wait(14.0)

CIRCLE_WAY = (0.0, 29.6)     # north of the circle's spots: the way to its centre is between the two nearest

def to_circle(w):
    w.go(*CIRCLE_WAY)
    w.go(*CIRCLE)

def relic(w, i):
    _, (x, y, z), _ = RELICS[i]
    down = w.look_at(x, y + 0.1, z)
    w.use(0.5)
    w.pitch(-down)

def place(w, i):
    bearing = RELICS[i][2]
    sx, sz = CIRCLE[0] + 1.1 * math.sin(math.radians(bearing)), CIRCLE[1] + 1.1 * math.cos(math.radians(bearing))
    down = w.look_at(sx, 0.5, sz)
    w.use(0.6)
    w.pitch(-down)

SEED = 7
# Her ring with SEED, in seconds after the first step in the house: its period from the first respawn on, and a
# stretch of it with her far from the north corridor.
RING_PERIOD = 21.0
IDOL_WINDOW = (162.5, 172.5)

# From the first step in the house to the slam of the double door, as the keys and drags play it: her ring
# starts there, so the back wing's times count from it on every device.
FRONT_OF_HOUSE = None

PLAYTHROUGHS = (("house.txt", "keyboard", "the keyboard and the mouse"), ("house-pad.txt", "gamepad", "the gamepad"),
                ("house-touch.txt", "touch", "touch"))

def playthrough(name, device, by):
    run = "build/ovelka --headless --script scripts/playthrough/%s --seed %d --seconds %d --log run.txt"
    w = Walker(["The game from the title to the credits by %s: the car, every puzzle of the house, caught" % by,
                "once, hidden from a patrol, the five relics on the circle, the ending. Written by",
                "tools/make-house/make-house.py from the house's geometry. Run: " + run % (name, SEED, 240),
                "  --probe-url http://127.0.0.1:PORT/ (a local server that answers: the title checks the connection)"],
               start=1.0, device=device)
    if device == "gamepad":
        w.take_controls()  # plugged in before the menus, which it plays too
    w.note("the title: PLAY; in the car at the gate: ENTER THE HOUSE")
    w.pick("Menu/Play")
    w.pick("Menu/Enter")
    w.house_t0 = w.t - 0.5
    if device != "gamepad":
        w.take_controls()
    front_of_house(w, crowbar_spot=2)  # where the random spawner puts it with SEED, after the menus (the floor)
    w.house_t0 = w.t - FRONT_OF_HOUSE
    back_wing_playthrough(w)
    w.write(os.path.join(ROOT, "scripts/playthrough", name))
    print("wrote scripts/playthrough/%s, %.1f s" % (name, w.t))

def playthroughs():
    global FRONT_OF_HOUSE
    reference = Walker([])
    front_of_house(reference, crowbar_spot=2)
    FRONT_OF_HOUSE = reference.t
    for name, device, by in PLAYTHROUGHS:
        playthrough(name, device, by)

    run = "build/ovelka --headless --script scripts/playthrough/%s --seed %d --seconds %d --log run.txt"
    w = Walker(["Into the house and caught three times: twice back at the gallery, then the game-over panel, whose TRY AGAIN",
                "shows the house ad and, once it is closed, starts the house afresh. Written by",
                "tools/make-house/make-house.py. Run: " + run % ("house-game-over.txt", SEED, 175) + " --scene",
                "  ExperimentScene --probe-url http://127.0.0.1:PORT/"])
    w.house_t0 = 0.0
    front_of_house(w, crowbar_spot=1)  # straight into the house with SEED: the table
    w.note("she comes round the ring and catches the player at the respawn point, again and again")
    w.until(GAME_OVER_AT)
    w.at("press FlowCanvas/GameOverPanel/Restart", 3.5)
    w.at("press HouseAdCard/Card/Close", 2.0)
    w.write(os.path.join(ROOT, "scripts/playthrough/house-game-over.txt"))
    print("wrote scripts/playthrough/house-game-over.txt, %.1f s" % w.t)

GAME_OVER_AT = 160.0         # after the third catch with SEED

if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--view":  # the house with the player at a view, for a screenshot
        x, z, heading = VIEWS[sys.argv[2]]
        kit.write_scene(sys.argv[3], scene([x, 0.05, z], heading))
        sys.exit(0)
    out = os.path.join(ROOT, "assets/scenes/ExperimentScene.json")
    kit.write_scene(out, scene())
    print("wrote", out)
    playthroughs()
