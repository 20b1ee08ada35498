#!/usr/bin/env python3
# make-gallery.py: writes assets/scenes/ModelGallery.json, a long dark room that shows every model of
# assets/models/ under the torch and a few candles; the ghost and the dead body play each of their clips in turn.
#   tools/models/make-gallery.py [assets/scenes/ModelGallery.json]
import json
import sys

out = sys.argv[1] if len(sys.argv) > 1 else "assets/scenes/ModelGallery.json"


def box(name, pos, scale, color, surface, tiling):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": "Box",
                            "material": {"color": color, "roughness": 0.85, "surface": surface, "tiling": tiling}}]}


def model(name, pos, yaw=0, controller=None, path=None):
    components = [{"type": "Model", "model": "models/%s.glb" % (path or name)}]
    if controller:
        components.append({"type": "Animator", "controller": controller})
    return {"name": name, "position": pos, "rotation": [0, yaw, 0], "components": components}


def candle_light(name, pos):
    return {"name": name, "position": pos,
            "components": [{"type": "Light", "lightType": "Point", "color": [1.0, 0.62, 0.3], "intensity": 2.0,
                            "range": 4.5, "flicker": 0.3, "flickerSpeed": 6}]}


objects = [
    {"name": "Environment", "components": [{"type": "Environment", "ambientColor": [0.35, 0.42, 0.6],
                                            "ambientIntensity": 0.06, "fogColor": [0.008, 0.01, 0.016],
                                            "fogDensity": 0.06, "exposure": 1.2}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.65, -1.2], "rotation": [10, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 62, "near": 0.05, "far": 40}],
     "children": [{"name": "Torch", "position": [0.28, -0.3, 0.15], "rotation": [2, -3, 0],
                   "components": [{"type": "Light", "lightType": "Spot", "color": [1.0, 0.94, 0.82],
                                  "intensity": 30, "range": 16, "spotAngle": 48, "innerSpotAngle": 14,
                                  "shadows": True}]}]},
    box("Floor", [0, -0.05, 5], [8, 0.1, 14], "#8a7460", "Wood", 0.8),
    box("Ceiling", [0, 2.95, 5], [8, 0.1, 14], "#6c675c", "Plaster", 0.5),
    box("Wall Back", [0, 1.45, 12.05], [8, 3, 0.1], "#9a968a", "Plaster", 0.6),
    box("Wall Left", [-4.05, 1.45, 5], [0.1, 3, 14], "#9a968a", "Plaster", 0.6),
    box("Wall Right", [4.05, 1.45, 5], [0.1, 3, 14], "#9a968a", "Plaster", 0.6),
    # The figures, in the aisle, facing the camera.
    model("Ghost", [0, 0, 2.6], 180, "anim/GhostGallery.json"),
    model("DeadBody", [-1.3, 0, 5.5], 150, "anim/CorpseGallery.json"),
    model("CeilingFan", [0, 2.9, 4.5]),
    # Along the left wall, facing the aisle.
    model("Door", [-3.9, 0, 1.5], 90),
    model("Wardrobe", [-3.65, 0, 3.2], 90),
    model("ChestOfDrawers", [-3.7, 0, 4.9], 90),
    model("Drawer", [-2.9, 0.12, 4.9], 90),
    model("Bookshelf", [-3.8, 0, 6.4], 90),
    model("Bed", [-2.9, 0, 8.6], 90),
    model("DoubleDoor", [-3.9, 0, 10.9], 90),
    # Along the right wall.
    model("Table", [3.0, 0, 1.8], -90),
    model("Candle", [3.1, 0.785, 1.5]),
    model("Bottle", [2.9, 0.785, 1.9]),
    model("Pot", [3.15, 0.785, 2.3]),
    model("Key", [2.8, 0.79, 1.35], 30),
    model("Book", [2.8, 0.785, 2.2], 15),
    model("Crowbar", [2.7, 0.8, 1.7], 80),
    model("Chair", [2.2, 0, 1.8], 90),
    model("RockingChair", [3.0, 0, 3.8], -120),
    model("CandleStand", [3.5, 0, 5.0]),
    model("Painting", [3.97, 1.6, 6.2], -90),
    model("Mirror", [3.97, 1.5, 7.4], -90),
    model("Plank", [3.4, 0.08, 8.6], -90),
    # The ritual room's end: the wheels on the back wall, the circle on the floor with its five items.
    model("StoneWheelSun", [-1.0, 1.4, 11.95], 180),
    model("StoneWheelMoon", [0, 1.4, 11.95], 180),
    model("StoneWheelEye", [1.0, 1.4, 11.95], 180),
    model("MagicCircle", [1.2, 0, 9.2]),
    model("RitualSkull", [1.2, 0, 10.1]),
    model("RitualDagger", [2.06, 0, 9.48], 0),
    model("RitualBowl", [1.73, 0, 8.47]),
    model("RitualBell", [0.67, 0, 8.47]),
    model("RitualIdol", [0.34, 0, 9.48]),
    candle_light("Candle Light", [3.1, 0.98, 1.5]),
    candle_light("Stand Light", [3.5, 1.42, 5.0]),
    candle_light("Circle Light", [1.2, 0.4, 9.2]),
]

with open(out, "w") as f:
    json.dump({"name": "ModelGallery", "objects": objects}, f, indent=1)
    f.write("\n")
