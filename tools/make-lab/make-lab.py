#!/usr/bin/env python3
"""Writes assets/scenes/InteractionLab.json and its playthrough, scripts/playthrough/interaction-lab.txt.

The lab is a corridor along +Z (x from -2 to 2) in four rooms: a drawer with the key and an unlocked door; a wardrobe
and the locked door; the crowbar, the planks and the double door with its trigger; the chapel with the lectern and
its bookshelf, the magic circle with five pedestals and their items, and three stone wheels behind the shelf that
open a secret door. The player rig, the torch, the sound manager and the HUD are the sandbox's. The script walks the
centre line and turns by touch drags whose lengths follow from the geometry here: run it again after a change.
Run: tools/make-lab/make-lab.py
"""
import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scenekit"))
import scenekit as kit
from scenekit import rig, ROOT

EYE = 1.6            # camera height above the floor

def mat(color, surface=None, rough=0.8, tiling=1.0, emission=None, ei=None):
    m = {"color": color, "roughness": rough}
    if surface: m["surface"] = surface; m["tiling"] = tiling
    if emission: m["emission"] = emission; m["emissionIntensity"] = ei
    return m

def box(name, pos, scale, material, collider=True, mesh="Box", rot=None, children=None, comps=None, oid=None, **extra):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}
    if rot: o["rotation"] = list(rot)
    if oid: o["id"] = oid
    if collider: o["components"].append({"type": "BoxCollider"})
    o["components"] += comps or []
    if children: o["children"] = children
    o.update(extra)
    return o

def group(name, pos, children, rot=None, comps=None, oid=None, **extra):
    o = {"name": name, "position": list(pos), "components": comps or [], "children": children}
    if rot: o["rotation"] = list(rot)
    if oid: o["id"] = oid
    o.update(extra)
    return o

PLASTER = mat("#9c9284", "Plaster", 0.85, 0.6)
WOOD = mat("#5a3d28", "Wood", 0.7, 1.0)
DARK_WOOD = mat("#3b271a", "Wood", 0.7, 1.3)
STONE = mat("#77726a", "Stone", 0.95, 0.8)
BRASS = mat("#b08d3c", None, 0.35)
RED = mat("#7a1010", None, 0.6, emission=[0.5, 0.02, 0.02], ei=0.3)
GOLD = mat("#c9a23a", None, 0.3, emission=[0.6, 0.45, 0.1], ei=0.25)

objects = [rig("Environment"), rig("EventSystem"), rig("PauseMenu")]

# ---- The shell: floor, ceiling, long walls, partitions with doorways at x = 0.
objects += [box("Floor", (0, -0.1, 10.5), (4.4, 0.2, 23.4), mat("#6e5440", "Wood", 0.75, 0.7)),
            box("Ceiling", (0, 2.9, 10.5), (4.4, 0.2, 23.4), mat("#6f6a62", "Plaster", 0.9, 0.5), collider=False),
            box("Wall West", (-2.1, 1.4, 10.5), (0.2, 2.8, 23.4), PLASTER),
            box("Wall East", (2.1, 1.4, 10.5), (0.2, 2.8, 23.4), PLASTER),
            box("Wall Start", (0, 1.4, -1.1), (4.4, 2.8, 0.2), PLASTER),
            box("Wall End", (0, 1.4, 22.1), (4.4, 2.8, 0.2), STONE)]

def partition(name, z, gap, material=PLASTER):
    half = gap / 2
    side = (2.0 - half)
    return [box(name + " Left", (-(half + side / 2), 1.4, z), (side, 2.8, 0.15), material),
            box(name + " Right", (half + side / 2, 1.4, z), (side, 2.8, 0.15), material),
            box(name + " Lintel", (0, 2.45, z), (gap, 0.7, 0.15), material)]

def frame(name, z, gap):
    # The visible door frame: two posts and a head, a little proud of the wall.
    return [box(name + " Post L", (-gap / 2 - 0.04, 1.05, z), (0.08, 2.1, 0.22), DARK_WOOD, collider=False),
            box(name + " Post R", (gap / 2 + 0.04, 1.05, z), (0.08, 2.1, 0.22), DARK_WOOD, collider=False),
            box(name + " Head", (0, 2.14, z), (gap + 0.16, 0.08, 0.22), DARK_WOOD, collider=False)]

def door(name, z, fields, oid):
    # Hinged at its left post; the leaf swings away from the player.
    leaf = box("Leaf", (0.45, 1.05, 0), (0.9, 2.1, 0.05), WOOD, collider=False)
    handle = box("Handle", (0.8, 1.0, -0.05), (0.12, 0.03, 0.03), BRASS, collider=False)
    plate = box("Plate", (0.8, 1.0, -0.03), (0.05, 0.14, 0.01), BRASS, collider=False)
    d = group(name, (-0.45, 0, z), [leaf, handle, plate], oid=oid,
              comps=[{"type": "BoxCollider", "size": [0.9, 2.1, 0.05], "center": [0.45, 1.05, 0]},
                     {"type": "Outline"},
                     dict({"type": "Door", "_isInteractable": True, "_openAngles": [0, -95, 0]}, **fields)])
    return d

# Room 1: the chest of drawers with the key, and the unlocked study door at z = 4.
objects += partition("Partition 1", 4, 1.0) + frame("Study Frame", 4, 0.9)
objects.append(door("Study Door", 4, {"_interactionDescription": "Open the door"}, "study-door"))
CHEST_X, CHEST_Z = 1.55, 1.5
drawer = group("Drawer", (0, 0.62, 0), [
    box("Front", (-0.24, 0, 0), (0.04, 0.2, 0.7), WOOD, collider=False),
    box("Knob", (-0.27, 0, 0), (0.03, 0.05, 0.05), BRASS, collider=False),
    box("Bottom", (0, -0.09, 0), (0.46, 0.02, 0.66), DARK_WOOD, collider=False),
    group("Key", (0.0, -0.06, 0.0), [box("Bow", (0, 0, -0.06), (0.05, 0.02, 0.05), GOLD, collider=False, mesh="Cylinder"),
                                      box("Shank", (0, 0, 0.03), (0.02, 0.02, 0.12), GOLD, collider=False)],
          oid="key", comps=[{"type": "BoxCollider", "size": [0.12, 0.05, 0.22]},
                            {"type": "Rigidbody", "isKinematic": True}, {"type": "Outline"},
                            {"type": "PickupItem", "_isInteractable": True, "_isConsumable": True,
                             "_interactionDescription": "Take the key"}])],
    comps=[{"type": "BoxCollider", "size": [0.06, 0.2, 0.7], "center": [-0.24, 0, 0]},
           {"type": "AudioSource", "spatialBlend": 1, "playOnAwake": False}, {"type": "Outline"},
           {"type": "Drawer", "_isInteractable": True, "_openPosition": [-0.4, 0, 0], "_animationDuration": 0.3,
            "_openSound": "audio/effects/AlmirahMetalOpen_0.ogg", "_closeSound": "audio/effects/AlmirahMetalClose.ogg",
            "_interactionDescription": "Open the drawer"}])
objects.append(group("Chest", (CHEST_X, 0, CHEST_Z), [
    box("Carcass Top", (0, 0.76, 0), (0.5, 0.04, 0.76), DARK_WOOD),
    box("Carcass Side L", (0, 0.38, -0.37), (0.5, 0.76, 0.02), DARK_WOOD),
    box("Carcass Side R", (0, 0.38, 0.37), (0.5, 0.76, 0.02), DARK_WOOD),
    box("Carcass Lower", (0, 0.25, 0), (0.5, 0.5, 0.72), DARK_WOOD),
    box("Carcass Back", (0.24, 0.6, 0), (0.02, 0.3, 0.72), DARK_WOOD, collider=False), drawer]))

# Room 2: the wardrobe and the locked cellar door at z = 8.
objects += partition("Partition 2", 8, 1.0) + frame("Cellar Frame", 8, 0.9)
objects.append(door("Cellar Door", 8, {"_isLocked": True, "_lockOpener": {"ref": "key"},
                                      "_interactionDescription": "Locked. Find its key",
                                      "_openSound": "DoorHorrorOpen"}, "cellar-door"))
WARD_X, WARD_Z = -1.65, 6.0
objects += [box("Wardrobe Back", (-1.98, 1.0, WARD_Z), (0.04, 2.0, 1.1), DARK_WOOD),
            box("Wardrobe Side L", (WARD_X, 1.0, WARD_Z - 0.53), (0.7, 2.0, 0.04), DARK_WOOD),
            box("Wardrobe Side R", (WARD_X, 1.0, WARD_Z + 0.53), (0.7, 2.0, 0.04), DARK_WOOD),
            box("Wardrobe Top", (WARD_X, 2.02, WARD_Z), (0.74, 0.06, 1.14), DARK_WOOD)]
objects.append(box("Wardrobe", (-1.3, 1.0, WARD_Z), (0.04, 1.96, 1.02), WOOD, children=[
    box("Door Line", (-0.6, 0, 0), (0.5, 1, 0.01), mat("#1a120c"), collider=False),
    box("Handle L", (-1.2, 0.02, -0.06), (0.8, 0.05, 0.03), BRASS, collider=False),
    box("Handle R", (-1.2, 0.02, 0.06), (0.8, 0.05, 0.03), BRASS, collider=False)],
    comps=[{"type": "Outline"}, {"type": "HidingSpot", "_isInteractable": True, "_hidingTransform": {"ref": "hiding-point"},
            "_playerRotation": 90, "_crouch": False, "_unhidePosition": 1.0, "_directionFactor": 1,
            "_interactionDescription": "Hide"}]))
objects.append({"name": "Hiding Point", "id": "hiding-point", "position": [-1.62, 0.05, WARD_Z]})

# Room 3: the crowbar on a shelf, the planks across the double door at z = 13, the trigger behind it.
objects += partition("Partition 3", 13, 1.8, STONE)
SHELF_Z = 10.5
objects.append(box("Tool Shelf", (1.85, 1.35, SHELF_Z), (0.3, 0.04, 0.8), DARK_WOOD))
objects.append(box("Crowbar", (1.75, 1.58, SHELF_Z), (0.06, 0.45, 0.06), mat("#8a2e1c", None, 0.45), oid="crowbar",
                   comps=[{"type": "Rigidbody", "mass": 2}, {"type": "Outline"},
                          {"type": "Crowbar", "_isInteractable": True, "_isPickable": True,
                           "_holdPositionOffset": [0.4, -0.45, 0.7], "_holdRotationOffset": [70, 0, 0],
                           "_interactionDescription": "Take the crowbar"}]))
def wing(name, x, cx):
    return group(name, (x, 0, 0), [box("Panel", (cx, 1.05, 0), (0.88, 2.1, 0.05), DARK_WOOD, collider=False),
                                   box("Ring", (cx * 0.15, 1.05, -0.04), (0.1, 0.1, 0.02), BRASS, collider=False, mesh="Cylinder")],
                 oid=name.lower(), comps=[{"type": "BoxCollider", "size": [0.88, 2.1, 0.05], "center": [cx, 1.05, 0]}])
objects.append(group("Chapel Doors", (0, 0, 13), [wing("Left Wing", -0.9, 0.44), wing("Right Wing", 0.9, -0.44)],
                     oid="chapel-doors",
                     comps=[{"type": "BoxCollider", "isTrigger": True, "size": [1.8, 2.1, 0.3], "center": [0, 1.05, 0]},
                            {"type": "Outline", "outlineWidth": 0},
                            {"type": "DoubleDoor", "_isInteractable": True, "_leftDoor": {"ref": "left wing"},
                             "_rightDoor": {"ref": "right wing"}, "_openSound": "DoorHorrorOpen",
                             "_leftDoorOpenAngles": [0, 100, 0], "_rightDoorOpenAngles": [0, -100, 0],
                             "_outline": {"ref": "chapel-doors"}, "_interactionDescription": "Open the chapel"}]))
planks = [box("Plank %d" % i, (0, y, 0), (2.0, 0.16, 0.04), mat(c, "Wood", 0.8, 1.6), collider=False, rot=(0, 0, r))
          for i, (y, r, c) in enumerate([(1.75, 8, "#6b4a2e"), (1.35, -6, "#5e4128"), (0.95, 4, "#735235")])]
nails = [box("Nail %d" % i, (x, y, -0.03), (0.03, 0.03, 0.02), mat("#30302e", None, 0.4), collider=False)
         for i, (x, y) in enumerate([(-0.92, 1.62), (0.92, 1.88), (-0.92, 1.45), (0.92, 1.25), (-0.92, 0.9), (0.92, 1.0)])]
objects.append(group("Planks", (0, 0, 12.85), planks + nails, oid="planks",
                     comps=[{"type": "BoxCollider", "size": [2.0, 1.2, 0.06], "center": [0, 1.35, 0]},
                            {"type": "Outline", "outlineWidth": 0},
                            {"type": "WoodenPlanks", "_isInteractable": True, "_outline": {"ref": "planks"},
                             "_interactionDescription": "Nailed shut. Pry the planks off"}]))
objects.append({"name": "Slam Trigger", "position": [0, 1, 14.6], "layer": "Ignore Raycast", "components": [
    {"type": "BoxCollider", "isTrigger": True, "size": [3.8, 2, 0.6]},
    {"type": "DoorAutoClose", "_door": {"ref": "chapel-doors"}, "_crowBar": {"ref": "crowbar"},
     "_missionText": {"ref": "mission"}}]})

# Room 4: the chapel. At STAND_A the book (left) goes onto the lectern behind it, which slides the bookshelf on the
# right wall off the three stone wheels; aligned, they open the secret door in the end wall. At STAND_B the five
# ritual items stand on brackets in front of the five pedestals of the magic circle.
STAND_A, STAND_B = 16.0, 18.0
def bracketed(name, oid, bearing, stand_z, size, material, mesh, type_, fields):
    ix, iz = math.sin(math.radians(bearing)), stand_z + math.cos(math.radians(bearing))
    return [box(name + " Bracket", (ix, EYE - size[1] / 2 - 0.015, iz), (0.22, 0.03, 0.22), DARK_WOOD),
            box(name + " Post", (ix, (EYE - size[1] / 2 - 0.03) / 2, iz), (0.04, EYE - size[1] / 2 - 0.03, 0.04),
                DARK_WOOD),
            box(name, (ix, EYE, iz), size, material, mesh=mesh, oid=oid,
                comps=[{"type": "Rigidbody", "mass": 0.5}, {"type": "Outline"},
                       dict({"type": type_, "_isInteractable": True, "_isPickable": True,
                             "_interactionDescription": "Take the " + name.lower()}, **fields)])]
def pedestal(name, oid, bearing, stand_z, item, fields, top=1.8):
    px, pz = 1.7 * math.sin(math.radians(bearing)), stand_z + 1.7 * math.cos(math.radians(bearing))
    return [box(name, (px, top / 2, pz), (0.34, top, 0.34), STONE, oid=oid,
                comps=[{"type": "Outline"},
                       dict({"type": "PlaceableSpot", "_isInteractable": True, "_placeSpot": {"ref": oid + "-top"},
                             "_placeableItem": {"ref": item}}, **fields)]),
            {"name": name + " Top", "id": oid + "-top", "position": [px, top + 0.12, pz]}]

objects += bracketed("Book", "book", -90, STAND_A, (0.06, 0.26, 0.2), mat("#4a1414", None, 0.7), "Box", "Book", {})
objects += pedestal("Lectern", "lectern", -90, STAND_A, "book", {
    "_placeRotation": [0, 90, 0], "_interactionDescription": "Lay the book on the lectern",
    "_onItemPlaced": [{"target": "book", "component": "Book", "method": "OnPlace"},
                      {"target": "bookshelf", "component": "MoveBookshelf", "method": "Move"}]}, top=1.75)
shelf_books = [box("Books %d" % i, (-0.55, -0.75 + 0.5 * i, 0), (0.2, 0.3, 1.6), mat(c, None, 0.8), collider=False)
               for i, c in enumerate(["#3c2418", "#2a3820", "#402020", "#26283a"])]
objects.append(group("Bookshelf", (1.75, 1.1, STAND_A), shelf_books, oid="bookshelf",
                     comps=[{"type": "BoxCollider", "size": [0.45, 2.2, 1.8]},
                            {"type": "MoveBookshelf", "_movePosition": [0, 0, 1.9]}]))
objects[-1]["children"].append(box("Carcass", (0, 0, 0), (0.45, 2.2, 1.8), DARK_WOOD, collider=False))
WHEEL_X = 1.95
for i, dz in enumerate([-0.45, 0.0, 0.45]):
    stone = box("Stone", (0, 0, 0), (0.6, 0.08, 0.6), STONE, collider=False, mesh="Cylinder", rot=(0, 0, 90))
    mark = box("Mark", (-0.05, 0.22, 0), (0.04, 0.14, 0.05), GOLD, collider=False)
    groove = box("Groove", (-0.045, 0, 0), (0.02, 0.56, 0.03), mat("#2a2622"), collider=False)
    objects.append(group("Wheel %d" % (i + 1), (WHEEL_X, EYE, STAND_A + dz), [stone, mark, groove],
                         oid="wheel-%d" % i,
                         comps=[{"type": "BoxCollider", "size": [0.1, 0.6, 0.6]}, {"type": "Outline"},
                                {"type": "WheelPuzzlePiece", "_isInteractable": True, "_direction": -1,
                                 "_interactionDescription": "Turn the wheel"}]))
objects.append(box("Aligned Marks", (WHEEL_X - 0.06, EYE + 0.4, STAND_A), (0.02, 0.04, 1.3), GOLD, collider=False))
objects.append({"name": "Wheel Puzzle", "components": [{"type": "WheelPuzzle", "_totalWheels": 3}]})
objects.append(box("Secret Door", (1.45, 1.2, 21.9), (0.9, 2.4, 0.2), STONE, oid="secret-door",
                   comps=[{"type": "SecretDoor", "_movePosition": [-0.95, 0, 0]}]))
objects.append(box("Secret Passage", (1.45, 1.2, 21.99), (0.8, 2.3, 0.01), mat("#050505", None, 1.0), collider=False))

objects.append(box("Circle", (0, 0.005, STAND_B + 1.7), (2.8, 0.01, 2.8), RED, collider=False, mesh="Cylinder",
                   comps=[{"type": "MagicCircle"}], oid="magic-circle"))
objects.append(box("Circle Inner", (0, 0.008, STAND_B + 1.7), (2.4, 0.01, 2.4), mat("#2a1a14", None, 0.9),
                   collider=False, mesh="Cylinder"))
RITUAL = [("Candle", "Cylinder", (0.08, 0.22, 0.08), mat("#e8dcc0", None, 0.6, emission=[1, 0.7, 0.35], ei=0.5)),
          ("Skull", "Sphere", (0.18, 0.2, 0.2), mat("#d8d0bc", None, 0.7)),
          ("Bell", "Cylinder", (0.14, 0.18, 0.14), GOLD),
          ("Dagger", "Box", (0.04, 0.26, 0.04), mat("#a8a8b0", None, 0.3)),
          ("Urn", "Cylinder", (0.16, 0.24, 0.16), RED)]
BEARINGS = [-60, -30, 0, 30, 60]  # degrees from +Z, seen from STAND_B
for i, ((item, mesh, size, m), a) in enumerate(zip(RITUAL, BEARINGS)):
    objects += bracketed(item, "item-%d" % i, a, STAND_B, size, m, mesh, "PickupItem", {"_itemIndex": i})
    objects += pedestal("Pedestal %d" % (i + 1), "pedestal-%d" % i, a, STAND_B, "item-%d" % i, {
        "_placeRotation": [0, a, 0], "_interactionDescription": "Place the " + item.lower(),
        "_onItemPlaced": [{"target": "magic-circle", "component": "MagicCircle", "method": "ItemPlaced"}]})

# Light: candles by the circle, a lamp in each room.
for i, (x, z) in enumerate([(-1.7, 2.5), (1.7, 6.5), (-1.7, 11), (-1.6, 16), (1.6, 18.5)]):
    objects.append({"name": "Lamp %d" % (i + 1), "position": [x, 2.2, z], "components": [
        {"type": "Light", "lightType": "Point", "color": [1, 0.62, 0.3], "intensity": 1.6, "range": 5,
         "flicker": 0.3, "flickerSpeed": 6}]})

# ---- The rig: the sandbox's player, torch, input, sound manager and HUD, with the interaction parts.
player = rig("Player")
player["position"] = [0, 0.05, 0]
player["rotation"] = [0, 0, 0]
player["components"] = [c for c in player["components"] if c["type"] != "GodMode"]
player["components"] += [{"type": "Inventory"},
                         {"type": "InteractionController", "_interactionText": {"ref": "hint"}}]
objects += [player, rig("Torch"), rig("InputManager"), rig("SoundManager")]
objects[-3]["position"] = [0.15, 1.3, -0.28]
hud = rig("HUD")
hud["children"] += [kit.use_button(), kit.hint(), kit.mission("Something woke up. Find a way out")]
objects.append(hud)

scene = {"name": "InteractionLab", "objects": objects}
kit.write_scene(os.path.join(ROOT, "assets/scenes/InteractionLab.json"), scene)
print("wrote assets/scenes/InteractionLab.json with", len(objects), "objects")

# ---- The playthrough: walks the centre line and turns by touch drags.
script = kit.Script(["Solves the interaction lab: drawer and key, both doors, the wardrobe, the crowbar and the planks, the",
                     "double door and its trigger, the book on the lectern, the three wheels and the secret door, the magic circle.",
                     "Written by tools/make-lab/make-lab.py from the lab's geometry. Run: build/ovelka --headless",
                     "  --scene InteractionLab --script scripts/playthrough/interaction-lab.txt --seconds 70 --log run.txt",
                     "  --probe-url http://127.0.0.1:9/"])
at, note, turn, pitch, walk, use = script.at, script.note, script.turn, script.pitch, script.walk, script.use

note("the chest on the right: open the drawer, take the key")
walk(CHEST_Z)
turn(90)
pitch(math.degrees(math.atan2(EYE - 0.62, CHEST_X - 0.24)))
use(0.6)
key_pitch = math.degrees(math.atan2(EYE - 0.56, CHEST_X - 0.4))
pitch(key_pitch - math.degrees(math.atan2(EYE - 0.62, CHEST_X - 0.24)))
use()
pitch(-key_pitch)
turn(-90)
note("the study door, and on to the wardrobe")
use(1.2)
walk(WARD_Z - CHEST_Z)
turn(-90)
use(1.0)
note("hidden; out again a metre along +Z, facing +X")
use(1.0)
walk(-(-1.62))
turn(-90)
note("the cellar door opens with the key")
use(1.3)
walk(SHELF_Z - (WARD_Z + 1.0))
note("the crowbar, then the planks and the chapel doors")
turn(90)
use()
turn(-90)
use(0.6)
use(1.0)
note("through the doors: they slam behind")
walk(STAND_A - SHELF_Z)
note("the book onto the lectern: the bookshelf slides off the wheels")
turn(-90)
use()
use(4.0)
turn(180)
for dz, name in [(-0.45, "right"), (0.0, "middle"), (0.45, "left")]:
    bearing = math.degrees(math.atan2(dz, WHEEL_X))
    note("the %s wheel: eight presses turn it home and lock it" % name)
    turn(-bearing)
    for _ in range(8):
        use(1.15)
    turn(bearing)
turn(-90)
note("the magic circle: each item onto the pedestal behind it")
walk(STAND_B - STAND_A)
heading = 0
for a in BEARINGS:
    turn(a - heading)
    heading = a
    use()
    use()
turn(-heading)
at("key down w", 0.0)
script.lines.append("%.3f key up w" % (script.t + 0.01))
script.write(os.path.join(ROOT, "scripts/playthrough/interaction-lab.txt"))
print("wrote scripts/playthrough/interaction-lab.txt, %.1f s" % script.t)
