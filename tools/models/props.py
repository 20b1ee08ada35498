# props.py: the furniture and props of the old house, each built from boxes, cylinders and lathes, weathered by
# vertex colour, with a "ColliderBox" node around what the player bumps into. Sizes in metres; the front faces -Y.
import math

import bpy

import common as c

WOOD = (0.23, 0.14, 0.08)
DARK_WOOD = (0.12, 0.07, 0.04)
RUST = (0.32, 0.18, 0.1)
IRON = (0.2, 0.2, 0.21)
BRASS = (0.6, 0.45, 0.2)
STONE = (0.35, 0.33, 0.3)
CLOTH = (0.35, 0.3, 0.25)
BLOOD = (0.35, 0.02, 0.02)
GOLD = (0.75, 0.55, 0.15)
WAX = (0.85, 0.8, 0.65)


def mats():
    return {
        "wood": c.material("Wood", WOOD, 0.8),
        "dark": c.material("DarkWood", DARK_WOOD, 0.7),
        "rust": c.material("RustedMetal", RUST, 0.85, metallic=0.6),
        "iron": c.material("Iron", IRON, 0.5, metallic=1.0),
        "brass": c.material("Brass", BRASS, 0.35, metallic=1.0),
        "stone": c.material("Stone", STONE, 0.95),
        "cloth": c.material("Cloth", CLOTH, 1.0),
        "blood": c.material("RitualRed", BLOOD, 0.6),
        "gold": c.material("Gold", GOLD, 0.3, metallic=1.0),
        "wax": c.material("Wax", WAX, 0.6),
        "flame": c.material("Flame", (1.0, 0.6, 0.2), 1.0, emission=(1.0, 0.55, 0.15)),
        "glass": c.material("Glass", (0.12, 0.22, 0.15), 0.05),
        "mirror": c.material("Mirror", (0.6, 0.62, 0.65), 0.05, metallic=1.0),
        "canvas": c.material("Canvas", (0.3, 0.22, 0.15), 0.9),
        "paper": c.material("Paper", (0.55, 0.5, 0.4), 0.9),
    }


def finish(objects, seed=0, grime=0.35):
    for k, o in enumerate(objects):
        c.weather(o, (1, 1, 1), 0.3, 4.0 + k, seed=seed + k, grime=grime)


def group(name, children):
    """An empty parent node (a pivot the game can turn) over children."""
    root = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(root)
    for ch in children:
        ch.parent = root
    return root


def collider(size, location):
    box = c.box("ColliderBox", size, location)
    return box


# ---- Furniture


def door(m, width=0.9, height=2.1, with_frame=True):
    frame = [c.box("FrameL", (0.08, 0.14, height + 0.08), (-width / 2 - 0.04, 0, (height + 0.08) / 2), m["dark"]),
             c.box("FrameR", (0.08, 0.14, height + 0.08), (width / 2 + 0.04, 0, (height + 0.08) / 2), m["dark"]),
             c.box("FrameTop", (width + 0.16, 0.14, 0.08), (0, 0, height + 0.04), m["dark"])]
    # The leaf hangs on its hinge at the left edge: its node is the pivot.
    leaf = c.box("Panel", (width, 0.045, height), (width / 2, 0, height / 2), m["wood"], bevel=0.004)
    insets = [c.box("Inset", (width * 0.32, 0.012, height * 0.36), (width * (0.27 + 0.46 * i), -0.028, height * (0.28 + 0.44 * j)),
                    m["dark"]) for i in (0, 1) for j in (0, 1)]
    handle = [c.cylinder("Knob", 0.025, 0.06, (width - 0.08, -0.05, 1.0), m["brass"], 12, axis="Y"),
              c.box("Plate", (0.05, 0.01, 0.16), (width - 0.08, -0.025, 1.0), m["brass"])]
    finish(frame + [leaf] + insets, seed=11)
    panel = c.join("Leaf", [leaf] + insets)
    knob = c.join("Handle", handle)
    pivot = group("Hinge", [panel, knob])
    pivot.location = (-width / 2, 0, 0)
    if with_frame:
        c.join("Frame", frame)
    else:
        for f in frame:
            bpy.data.objects.remove(f)
    return pivot


def double_door(m):
    # Two wings hinged at the outer edges; the right one is the left one mirrored.
    left = door(m, 0.8, 2.2, with_frame=False)
    left.name = "WingL"
    right = door(m, 0.8, 2.2, with_frame=False)
    right.name = "WingR"
    right.location = (0.8, 0, 0)
    right.scale = (-1, 1, 1)
    frame = [c.box("FrameL", (0.1, 0.16, 2.3), (-0.85, 0, 1.15), m["dark"]),
             c.box("FrameR", (0.1, 0.16, 2.3), (0.85, 0, 1.15), m["dark"]),
             c.box("FrameTop", (1.8, 0.16, 0.1), (0, 0, 2.25), m["dark"])]
    finish(frame, seed=12)
    c.join("Frame", frame)


def wardrobe(m):
    body = [c.box("Carcass", (1.1, 0.6, 2.0), (0, 0, 1.05), m["rust"], bevel=0.01),
            c.box("Plinth", (1.14, 0.62, 0.1), (0, 0, 0.05), m["iron"]),
            c.box("Cornice", (1.16, 0.64, 0.06), (0, 0, 2.08), m["iron"])]
    finish(body, seed=21, grime=0.5)
    c.join("Body", body)
    for side, s in (("L", -1), ("R", 1)):
        leaf = [c.box("Sheet", (0.54, 0.02, 1.86), (s * 0.27, 0, 0), m["rust"]),
                c.box("Rib", (0.44, 0.01, 0.02), (s * 0.27, -0.014, 0.5), m["iron"]),
                c.box("Rib", (0.44, 0.01, 0.02), (s * 0.27, -0.014, -0.5), m["iron"]),
                c.cylinder("Pull", 0.012, 0.2, (s * 0.5, -0.03, 0), m["iron"], 8)]
        finish(leaf, seed=22 + (s > 0))
        d = c.join("Door" + side, leaf)
        hinge = group("Hinge" + side, [d])
        hinge.location = (s * 0.55, -0.31, 1.06)
    collider((1.1, 0.6, 2.1), (0, 0, 1.05))


def chest_of_drawers(m, name="ChestOfDrawers"):
    body = [c.box("Carcass", (1.0, 0.5, 0.9), (0, 0.02, 0.5), m["wood"], bevel=0.008),
            c.box("Top", (1.06, 0.54, 0.04), (0, 0.02, 0.97), m["dark"])]
    for k in range(4):
        c.box("Leg", (0.06, 0.06, 0.06), ((-0.45 if k % 2 else 0.45), (-0.2 if k < 2 else 0.24), 0.03), m["dark"])
    finish(body, seed=31)
    c.join("Body", body + [o for o in bpy.context.scene.objects if o.name.startswith("Leg")])
    for i in range(3):
        drawer(m, "Drawer%d" % i, (0, -0.235, 0.2 + 0.26 * i))
    collider((1.0, 0.5, 1.0), (0, 0.02, 0.5))


def drawer(m, name="Drawer", location=(0, 0, 0)):
    parts = [c.box("Front", (0.92, 0.03, 0.22), (0, 0, 0), m["dark"], bevel=0.004),
             c.box("Box", (0.86, 0.42, 0.18), (0, 0.22, 0.0), m["wood"]),
             c.cylinder("Knob", 0.018, 0.04, (-0.22, -0.03, 0), m["brass"], 10, axis="Y"),
             c.cylinder("Knob", 0.018, 0.04, (0.22, -0.03, 0), m["brass"], 10, axis="Y")]
    finish(parts[:2], seed=33)
    d = c.join(name, parts)
    d.location = location
    return d


def bookshelf(m):
    parts = [c.box("Side", (0.04, 0.35, 2.0), (-0.48, 0, 1.0), m["dark"]),
             c.box("Side", (0.04, 0.35, 2.0), (0.48, 0, 1.0), m["dark"]),
             c.box("Back", (1.0, 0.02, 2.0), (0, 0.17, 1.0), m["wood"])]
    for k in range(6):
        parts.append(c.box("Shelf", (0.92, 0.33, 0.03), (0, 0, 0.05 + 0.38 * k), m["dark"]))
    finish(parts, seed=41)
    c.join("Frame", parts)
    books = []
    import random
    rng = random.Random(4)
    for k in range(5):
        x = -0.44
        while x < 0.4:
            w = rng.uniform(0.025, 0.06)
            h = rng.uniform(0.2, 0.32)
            tint = rng.choice([(0.25, 0.05, 0.04), (0.1, 0.15, 0.1), (0.2, 0.15, 0.08), (0.08, 0.08, 0.15)])
            b = c.box("Book", (w, 0.22, h), (x + w / 2, -0.03, 0.065 + 0.38 * k + h / 2), m["paper"])
            c.weather(b, tint, 0.3, 6.0, seed=k)
            books.append(b)
            x += w + rng.uniform(0.0, 0.02)
    c.join("Books", books)
    collider((1.0, 0.36, 2.0), (0, 0, 1.0))


def table(m):
    parts = [c.box("Top", (1.4, 0.8, 0.05), (0, 0, 0.76), m["wood"], bevel=0.005),
             c.box("Apron", (1.3, 0.7, 0.1), (0, 0, 0.68), m["dark"])]
    for sx in (-0.63, 0.63):
        for sy in (-0.33, 0.33):
            parts.append(c.cylinder("Leg", 0.03, 0.73, (sx, sy, 0.365), m["dark"], 8, radius2=0.022))
    finish(parts, seed=51)
    c.join("Table", parts)
    collider((1.4, 0.8, 0.8), (0, 0, 0.4))


def chair(m):
    parts = [c.box("Seat", (0.44, 0.42, 0.04), (0, 0, 0.46), m["wood"])]
    for sx in (-0.19, 0.19):
        for sy in (-0.18, 0.18):
            parts.append(c.box("Leg", (0.04, 0.04, 0.46), (sx, sy, 0.23), m["dark"]))
        parts.append(c.box("Post", (0.04, 0.04, 0.5), (sx, 0.18, 0.71), m["dark"]))
    for z in (0.7, 0.85, 0.95):
        parts.append(c.box("Rail", (0.38, 0.025, 0.05), (0, 0.18, z), m["wood"]))
    finish(parts, seed=61)
    c.join("Chair", parts)
    collider((0.44, 0.42, 0.96), (0, 0, 0.48))


def rocking_chair(m):
    seat = chair_parts(m)
    rockers = []
    for sx in (-0.2, 0.2):
        # A bent runner: a row of short boxes along an arc.
        for k in range(9):
            a = math.radians(-28 + 7 * k)
            r = 1.0
            y, z = r * math.sin(a), 1.0 - r * math.cos(a)
            b = c.box("Rocker", (0.035, 0.13, 0.03), (sx, y, z + 0.02), m["dark"])
            b.rotation_euler = (a, 0, 0)
            rockers.append(b)
    bpy.context.view_layer.update()
    for b in rockers:
        b.data.transform(b.matrix_world)
        b.matrix_world = c.Matrix.Identity(4)
    finish(seat + rockers, seed=71)
    group("Rock", [c.join("Chair", seat + rockers)])  # the pivot the game rocks about X
    collider((0.5, 0.8, 1.0), (0, 0, 0.5))


def chair_parts(m):
    parts = [c.box("Seat", (0.46, 0.44, 0.04), (0, 0, 0.42), m["wood"])]
    for sx in (-0.2, 0.2):
        for sy in (-0.18, 0.18):
            parts.append(c.box("Leg", (0.035, 0.035, 0.38), (sx, sy, 0.23), m["dark"]))
        parts.append(c.box("Post", (0.04, 0.04, 0.7), (sx, 0.2, 0.76), m["dark"]))
        parts.append(c.box("Arm", (0.04, 0.4, 0.03), (sx, 0.0, 0.64), m["dark"]))
    for k in range(5):
        parts.append(c.box("Spindle", (0.02, 0.02, 0.6), (-0.16 + 0.08 * k, 0.2, 0.74), m["wood"]))
    return parts


def ceiling_fan(m):
    mount = [c.cylinder("Rod", 0.015, 0.4, (0, 0, -0.2), m["iron"], 8),
             c.cylinder("Canopy", 0.08, 0.05, (0, 0, -0.025), m["iron"], 16)]
    finish(mount, seed=81)
    c.join("Mount", mount)
    hub = [c.cylinder("Hub", 0.11, 0.12, (0, 0, 0), m["rust"], 16)]
    for k in range(3):
        a = 2 * math.pi * k / 3
        blade = c.box("Blade", (0.55, 0.13, 0.01), (0.36, 0, -0.03), m["wood"])
        blade.data.transform(c.Matrix.Rotation(a, 4, "Z"))
        hub.append(blade)
    finish(hub, seed=82)
    blades = c.join("Blades", hub)  # spun about Z by the game
    blades.location = (0, 0, -0.45)


def bed(m):
    parts = [c.box("Frame", (1.0, 2.0, 0.3), (0, 0, 0.3), m["dark"]),
             c.box("Head", (1.04, 0.06, 1.1), (0, 1.0, 0.55), m["dark"]),
             c.box("Foot", (1.04, 0.06, 0.6), (0, -1.0, 0.3), m["dark"])]
    for sx in (-0.48, 0.48):
        for sy in (-0.97, 0.97):
            parts.append(c.cylinder("Post", 0.035, 1.3 if sy > 0 else 0.8, (sx, sy, 0.65 if sy > 0 else 0.4), m["dark"], 8))
    cloth = [c.box("Mattress", (0.92, 1.9, 0.18), (0, 0, 0.54), m["cloth"], bevel=0.04),
             c.box("Pillow", (0.6, 0.35, 0.12), (0, 0.75, 0.68), m["cloth"], bevel=0.04),
             c.box("Sheet", (0.98, 1.3, 0.03), (0, -0.3, 0.64), m["cloth"], bevel=0.01)]
    finish(parts, seed=91)
    finish(cloth, seed=95, grime=0.6)
    c.join("Bed", parts + cloth)
    collider((1.04, 2.06, 0.7), (0, 0, 0.35))


def candle(m):
    wax = [c.cylinder("Wax", 0.02, 0.14, (0, 0, 0.07), m["wax"], 12),
           c.cylinder("Drip", 0.024, 0.02, (0, 0, 0.01), m["wax"], 12)]
    finish(wax, seed=101)
    c.join("Candle", wax)
    c.sphere("Flame", 0.012, (0, 0, 0.16), m["flame"], 8, 6, scale=(1, 1, 2.2))


def candle_stand(m):
    stand = [c.lathe("Stand", [(0.01, 1.2), (0.04, 1.19), (0.04, 1.17), (0.015, 1.15), (0.015, 0.2), (0.05, 0.15),
                               (0.12, 0.02), (0.12, 0.0)], 16, m["brass"])]
    finish(stand, seed=102, grime=0.5)
    c.join("Stand", stand)
    wax = [c.cylinder("Wax", 0.02, 0.18, (0, 0, 1.29), m["wax"], 12)]
    finish(wax, seed=103)
    c.join("Candle", wax)
    c.sphere("Flame", 0.012, (0, 0, 1.4), m["flame"], 8, 6, scale=(1, 1, 2.2))


def bottle(m):
    b = c.lathe("Bottle", [(0.012, 0.3), (0.014, 0.29), (0.013, 0.22), (0.04, 0.17), (0.042, 0.15), (0.042, 0.01),
                           (0.038, 0.0)], 16, m["glass"])
    c.smooth(b)
    finish([b], seed=111, grime=0.2)


def pot(m):
    p = c.lathe("Pot", [(0.13, 0.22), (0.14, 0.21), (0.13, 0.19), (0.16, 0.12), (0.15, 0.04), (0.1, 0.0)], 20,
                m["iron"])
    c.smooth(p)
    finish([p], seed=112, grime=0.6)


def key(m):
    parts = [c.lathe("Bow", [(0.02, 0.004), (0.02, -0.004)], 16, m["brass"], cap=False),
             c.cylinder("Shaft", 0.004, 0.07, (0.055, 0, 0), m["brass"], 8, axis="X"),
             c.box("Bit", (0.012, 0.004, 0.016), (0.082, 0, -0.01), m["brass"]),
             c.box("Bit", (0.008, 0.004, 0.01), (0.068, 0, -0.007), m["brass"])]
    finish(parts, seed=121, grime=0.1)
    c.join("Key", parts)


def book(m):
    parts = [c.box("Cover", (0.17, 0.24, 0.045), (0, 0, 0.0225), m["blood"], bevel=0.003),
             c.box("Pages", (0.16, 0.225, 0.037), (0.006, 0, 0.0225), m["paper"])]
    finish(parts, seed=131)
    c.join("Book", parts)
    collider((0.17, 0.24, 0.045), (0, 0, 0.0225))


def crowbar(m):
    parts = [c.cylinder("Shaft", 0.012, 0.75, (0, 0, 0), m["rust"], 8, axis="X"),
             c.box("Claw", (0.06, 0.016, 0.024), (0.39, 0, 0.02), m["rust"]),
             c.box("Hook", (0.02, 0.02, 0.09), (-0.38, 0, 0.04), m["rust"])]
    finish(parts, seed=141, grime=0.3)
    c.join("Crowbar", parts)
    collider((0.8, 0.03, 0.1), (0, 0, 0.02))


def plank(m):
    p = c.box("Plank", (1.2, 0.025, 0.16), (0, 0, 0), m["wood"], bevel=0.004)
    nails = [c.cylinder("Nail", 0.006, 0.03, (x, -0.015, 0), m["iron"], 6, axis="Y") for x in (-0.55, 0.55)]
    finish([p], seed=151, grime=0.2)
    c.join("Plank", [p] + nails)
    collider((1.2, 0.03, 0.16), (0, 0, 0))


def stone_wheel(m, carving):
    """A carved stone wheel facing -Y: a disc with a ring of notches and a raised symbol."""
    disc = c.cylinder("Disc", 0.3, 0.1, (0, 0, 0), m["stone"], 24, axis="Y")
    parts = [disc]
    for k in range(12):
        a = 2 * math.pi * k / 12
        parts.append(c.box("Notch", (0.03, 0.02, 0.05), (0.26 * math.cos(a), -0.055, 0.26 * math.sin(a)), m["stone"]))
    if carving == 0:  # a sun: rays
        for k in range(8):
            a = 2 * math.pi * k / 8
            r = c.box("Ray", (0.025, 0.02, 0.14), (0, 0, 0), m["stone"])
            r.data.transform(c.Matrix.Translation((0.11 * math.cos(a), -0.06, 0.11 * math.sin(a))) @
                             c.Matrix.Rotation(-a + math.pi / 2, 4, "Y"))
            parts.append(r)
        parts.append(c.cylinder("Sun", 0.06, 0.03, (0, -0.06, 0), m["stone"], 16, axis="Y"))
    elif carving == 1:  # a crescent moon
        for k in range(9):
            a = math.radians(-60 + 15 * k)
            parts.append(c.box("Moon", (0.04, 0.02, 0.04), (0.12 * math.cos(a + math.pi / 2) * -1, -0.06,
                                                             0.12 * math.sin(a + math.pi / 2)), m["stone"]))
    else:  # an eye
        for k in range(12):
            a = 2 * math.pi * k / 12
            parts.append(c.box("Lid", (0.03, 0.02, 0.02), (0.15 * math.cos(a), -0.06, 0.07 * math.sin(a)), m["stone"]))
        parts.append(c.cylinder("Pupil", 0.04, 0.03, (0, -0.06, 0), m["blood"], 12, axis="Y"))
    parts.append(c.box("Mark", (0.02, 0.025, 0.06), (0, -0.06, 0.24), m["gold"]))
    finish(parts, seed=161 + carving, grime=0.2)
    c.join("Wheel", parts)  # turned about Y by the game


def magic_circle(m):
    parts = []
    for r in (1.0, 0.9):
        parts.append(c.lathe("Ring", [(r + 0.02, 0.004), (r - 0.02, 0.004)], 64, m["blood"], cap=False))
    # A five-pointed star.
    pts = [(0.9 * math.cos(math.pi / 2 + 2 * math.pi * k / 5), 0.9 * math.sin(math.pi / 2 + 2 * math.pi * k / 5))
           for k in range(5)]
    for k in range(5):
        a, b = pts[k], pts[(k + 2) % 5]
        length = math.dist(a, b)
        line = c.box("Line", (length, 0.03, 0.004), (0, 0, 0), m["blood"])
        line.data.transform(c.Matrix.Translation(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0.004)) @
                            c.Matrix.Rotation(math.atan2(b[1] - a[1], b[0] - a[0]), 4, "Z"))
        parts.append(line)
    finish(parts, seed=171, grime=0.0)
    c.join("Circle", parts)


def ritual_item(m, kind):
    if kind == "Skull":
        parts = [c.sphere("Cranium", 0.08, (0, 0, 0.09), m["wax"], 12, 8, scale=(0.85, 1.0, 0.9)),
                 c.box("Jaw", (0.09, 0.07, 0.04), (0, -0.04, 0.03), m["wax"]),
                 c.sphere("Eye", 0.02, (0.03, -0.07, 0.09), m["dark"], 8, 6),
                 c.sphere("Eye", 0.02, (-0.03, -0.07, 0.09), m["dark"], 8, 6)]
    elif kind == "Dagger":
        parts = [c.box("Blade", (0.02, 0.005, 0.2), (0, 0, 0.2), m["iron"]),
                 c.box("Guard", (0.08, 0.015, 0.015), (0, 0, 0.095), m["gold"]),
                 c.cylinder("Grip", 0.012, 0.09, (0, 0, 0.045), m["blood"], 8)]
    elif kind == "Bowl":
        parts = [c.lathe("Bowl", [(0.1, 0.06), (0.095, 0.058), (0.07, 0.015), (0.04, 0.0)], 20, m["gold"])]
    elif kind == "Bell":
        parts = [c.lathe("Bell", [(0.005, 0.12), (0.02, 0.11), (0.03, 0.07), (0.05, 0.02), (0.05, 0.0)], 16, m["brass"]),
                 c.cylinder("Handle", 0.01, 0.08, (0, 0, 0.16), m["dark"], 8)]
    else:  # Idol
        parts = [c.cylinder("Base", 0.05, 0.03, (0, 0, 0.015), m["stone"], 12),
                 c.lathe("Body", [(0.001, 0.22), (0.035, 0.19), (0.03, 0.14), (0.045, 0.08), (0.04, 0.03)], 12, m["gold"])]
    finish(parts, seed=181 + len(kind), grime=0.2)
    c.join(kind, parts)


def painting(m):
    frame = [c.box("Frame", (0.7, 0.04, 0.9), (0, 0, 0), m["gold"], bevel=0.01)]
    finish(frame, seed=191, grime=0.5)
    c.join("Frame", frame)
    canvas = c.box("Canvas", (0.6, 0.01, 0.8), (0, -0.02, 0), m["canvas"])
    # A dim portrait: a pale oval face on the dark ground, in vertex colours.
    c.weather(canvas, (1, 1, 1), 0.5, 3.0, seed=192, grime=0.1)
    face = c.sphere("Face", 0.12, (0, -0.026, 0.12), m["wax"], 12, 8, scale=(0.8, 0.1, 1.1))
    c.weather(face, (0.8, 0.75, 0.65), 0.4, 8.0, seed=193, grime=0.0)
    c.join("Canvas", [canvas, face])


def mirror(m):
    frame = [c.box("Frame", (0.6, 0.04, 1.1), (0, 0, 0), m["dark"], bevel=0.01)]
    finish(frame, seed=201)
    c.join("Frame", frame)
    glass = c.box("Glass", (0.5, 0.01, 1.0), (0, -0.02, 0), m["mirror"])
    c.weather(glass, (1, 1, 1), 0.6, 5.0, seed=202, grime=0.3)


def builder(fn, *args):
    def build(out):
        c.reset()
        fn(mats(), *args)
        c.export(out)
    return build


MODELS = {
    "Door": builder(door),
    "DoubleDoor": builder(double_door),
    "Wardrobe": builder(wardrobe),
    "Drawer": builder(drawer),
    "ChestOfDrawers": builder(chest_of_drawers),
    "Bookshelf": builder(bookshelf),
    "Table": builder(table),
    "Chair": builder(chair),
    "RockingChair": builder(rocking_chair),
    "CeilingFan": builder(ceiling_fan),
    "Bed": builder(bed),
    "Candle": builder(candle),
    "CandleStand": builder(candle_stand),
    "Bottle": builder(bottle),
    "Pot": builder(pot),
    "Key": builder(key),
    "Book": builder(book),
    "Crowbar": builder(crowbar),
    "Plank": builder(plank),
    "StoneWheelSun": builder(stone_wheel, 0),
    "StoneWheelMoon": builder(stone_wheel, 1),
    "StoneWheelEye": builder(stone_wheel, 2),
    "MagicCircle": builder(magic_circle),
    "RitualSkull": builder(ritual_item, "Skull"),
    "RitualDagger": builder(ritual_item, "Dagger"),
    "RitualBowl": builder(ritual_item, "Bowl"),
    "RitualBell": builder(ritual_item, "Bell"),
    "RitualIdol": builder(ritual_item, "Idol"),
    "Painting": builder(painting),
    "Mirror": builder(mirror),
}
