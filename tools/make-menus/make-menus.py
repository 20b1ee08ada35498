#!/usr/bin/env python3
"""Writes the five menu scenes: assets/scenes/MenuScene.json, CarMenuScene.json, SettingsScene.json,
AboutScene.json and CreditsScene.json.

Every menu stands before the same dark house at night, in fog, with a light drifting along its porch behind the UI;
the title menu and the pages look at it from the lane, the car menu from the driver's seat of a car parked at the
gate, with rain, wipers and lightning. The UI is laid out on a 1920 x 1080 canvas: off-white text, dark plates, one
accent colour (the blood red) for hover and focus. Every control is a Button (or the quality Dropdown) with
ScaleUpOnHover, so the pointer, a finger, the keys and a gamepad all reach it; a page's Back is its cancel button.
Sections: helpers; the house; the car; the UI; the scenes.
Run: tools/make-menus/make-menus.py
"""
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEXT = [0.92, 0.9, 0.85, 1]     # off-white
MUTED = [0.62, 0.6, 0.56, 1]
ACCENT = [0.62, 0.08, 0.06, 1]  # blood red: hover, focus, the title's underline

# ---- helpers ---------------------------------------------------------------------------------------------------
def mat(color, surface=None, rough=0.85, tiling=1.0, emission=None, ei=None):
    m = {"color": color, "roughness": rough}
    if surface:
        m.update({"surface": surface, "tiling": tiling})
    if emission:
        m.update({"emission": emission, "emissionIntensity": ei})
    return m

def box(name, pos, scale, material, rot=None, mesh="Box", shadows=True, comps=None, children=None, **extra):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if not shadows:
        renderer["castShadows"] = False
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": [renderer] + (comps or [])}
    if rot:
        o["rotation"] = list(rot)
    if children:
        o["children"] = children
    o.update(extra)
    return o

def group(name, pos, children, rot=None, comps=None, **extra):
    o = {"name": name, "position": list(pos), "components": comps or [], "children": children}
    if rot:
        o["rotation"] = list(rot)
    o.update(extra)
    return o

def light(name, pos, color, intensity, rng, kind="Point", rot=None, comps=None, **fields):
    o = {"name": name, "position": list(pos),
         "components": [dict({"type": "Light", "lightType": kind, "color": color, "intensity": intensity,
                              "range": rng}, **fields)] + (comps or [])}
    if rot:
        o["rotation"] = list(rot)
    return o

def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}

FILL = rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))

def text(name, r, words, size, color=TEXT, align="MiddleCenter", **extra):
    o = {"name": name, "components": [r, {"type": "Text", "text": words, "fontSize": size, "color": color,
                                          "alignment": align, "raycastTarget": False}]}
    o.update(extra)
    return o

def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c

def button(name, r, label, on_click, cancel=False, size=52):
    """A dark red plate that lights up in the accent colour under the pointer and with the focus, and grows."""
    b = {"type": "Button", "onClick": on_click, "normalColor": [0.32, 0.3, 0.3, 0.82],
         "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.75, 0.7, 0.7, 1]}
    if cancel:
        b["cancel"] = True
    return {"name": name, "components": [r, {"type": "Image", "shape": "RoundedRectangle", "cornerRadius": 14,
                                              "color": ACCENT}, b, {"type": "ScaleUpOnHover", "_finalScale": 1.08,
                                                                    "_duration": 0.15}],
            "children": [text("Label", FILL, label, size)]}

def loader(method):
    return [call("loader", "SceneLoader", method)]

# ---- the house -------------------------------------------------------------------------------------------------
PLASTER = mat("#5d5850", "Plaster", 0.9, 0.35)
DARK_WOOD = mat("#2e2119", "Wood", 0.8, 0.8)
ROOF = mat("#24211f", "Stone", 0.95, 0.4)
STONE = mat("#4a4740", "Stone", 0.95, 0.5)
GROUND = mat("#1f231c", "Stone", 1.0, 0.15)
BARK = mat("#1c1713", "Wood", 1.0, 2.0)
IRON = mat("#1a1a1c", None, 0.5)
DARK_GLASS = mat("#0b0d12", None, 0.2)
LIT_GLASS = mat("#3a2812", None, 0.4, emission=[0.9, 0.42, 0.12], ei=0.7)

def gable(name, x, z, width, depth, base, height):
    """A pitched roof of two slabs over a block, ridge along x."""
    slope = math.degrees(math.atan2(height, depth / 2))
    length = math.hypot(height, depth / 2) + 0.35
    return [box(name + " Front", (x, base + height / 2, z - depth / 4), (width + 0.5, 0.18, length), ROOF,
                rot=(-slope, 0, 0)),
            box(name + " Back", (x, base + height / 2, z + depth / 4), (width + 0.5, 0.18, length), ROOF,
                rot=(slope, 0, 0))]

def windows(name, x0, x1, y, z, count, lit=()):
    out = []
    for i in range(count):
        x = x0 + (x1 - x0) * i / max(1, count - 1)
        glass = LIT_GLASS if i in lit else DARK_GLASS
        out += [box(f"{name} {i} Glass", (x, y, z), (0.9, 1.4, 0.05), glass, shadows=False),
                box(f"{name} {i} Frame", (x, y - 0.75, z - 0.05), (1.1, 0.1, 0.15), DARK_WOOD, shadows=False)]
    return out

def tree(name, x, z, lean, height=7.0):
    trunk = box("Trunk", (0, height / 2, 0), (0.35, height, 0.35), BARK, mesh="Cylinder")
    branches = [box(f"Branch {i}", (0.0, height * (0.55 + 0.12 * i), 0), (0.12, 2.6 - 0.5 * i, 0.12), BARK,
                    mesh="Cylinder", rot=(0, 70 * i, 40 + 15 * i * (-1) ** i)) for i in range(3)]
    return group(name, (x, 0, z), [trunk] + branches, rot=(0, 0, lean))

def house(z):
    """The house across the lane: a two-storey block, a tower on its left, a porch, a fence and a gate."""
    w, d, h = 12.0, 8.0, 6.4
    parts = [box("Ground", (0, -0.05, z - 10), (80, 0.1, 60), GROUND, shadows=False),
             box("Body", (0, h / 2, z), (w, h, d), PLASTER),
             box("Tower", (-w / 2 - 1.2, 4.5, z - 1.0), (3.4, 9.0, 3.4), PLASTER),
             box("Tower Roof", (-w / 2 - 1.2, 10.0, z - 1.0), (2.6, 2.6, 2.6), ROOF, rot=(0, 45, 0)),
             box("Chimney", (3.5, h + 2.2, z + 1.0), (0.9, 2.6, 0.9), STONE),
             box("Door", (0, 1.2, z - d / 2 - 0.03), (1.3, 2.4, 0.1), DARK_WOOD),
             box("Porch Roof", (0, 3.0, z - d / 2 - 1.3), (6.0, 0.15, 2.6), ROOF, rot=(-8, 0, 0)),
             box("Porch Floor", (0, 0.25, z - d / 2 - 1.3), (6.0, 0.5, 2.6), DARK_WOOD),
             box("Porch Post L", (-2.8, 1.5, z - d / 2 - 2.5), (0.2, 3.0, 0.2), DARK_WOOD),
             box("Porch Post R", (2.8, 1.5, z - d / 2 - 2.5), (0.2, 3.0, 0.2), DARK_WOOD)]
    parts += gable("Roof", 0, z, w, d, h, 3.0)
    front = z - d / 2 - 0.03
    parts += windows("Upper Window", -4.5, 4.5, 4.6, front, 4, lit=(2,))
    parts += windows("Lower Window", -4.5, -2.2, 1.9, front, 2) + windows("Lower Window R", 2.2, 4.5, 1.9, front, 2)
    parts += windows("Tower Window", -w / 2 - 1.2, -w / 2 - 1.2, 6.8, z - 2.75, 1)
    # The fence along the lane, broken by the gate at x = 0.
    fence_z = z - d / 2 - 7
    for i, x in enumerate([x for x in range(-15, 16, 2) if abs(x) > 2]):
        parts.append(box(f"Fence Post {i}", (x, 0.8, fence_z), (0.12, 1.6, 0.12), IRON))
    parts += [box("Fence Rail L", (-8.5, 1.4, fence_z), (13, 0.06, 0.06), IRON),
              box("Fence Rail R", (8.5, 1.4, fence_z), (13, 0.06, 0.06), IRON),
              box("Gate Pillar L", (-1.8, 1.3, fence_z), (0.6, 2.6, 0.6), STONE),
              box("Gate Pillar R", (1.8, 1.3, fence_z), (0.6, 2.6, 0.6), STONE)]
    for i in range(7):
        parts.append(box(f"Gate Bar {i}", (-1.3 + i * 0.43, 1.1, fence_z), (0.05, 2.2, 0.05), IRON))
    parts += [box("Gate Rail", (0, 1.9, fence_z), (3.0, 0.06, 0.06), IRON),
              tree("Tree L", -11, z - 4, 6), tree("Tree R", 10, z - 6, -9, 8.0), tree("Tree Far", 16, z + 4, 3)]
    lights = [
        # Moonlight from high on the left: cold, low, long shadows.
        light("Moon", (-14, 16, z - 22), [0.55, 0.65, 0.95], 5, 80, "Spot", rot=(32, 32, 0), spotAngle=50,
              innerSpotAngle=30, shadows=True),
        # A lantern carried along the porch: the light behind the menu that moves.
        light("Lantern", (-3.5, 1.6, z - d / 2 - 1.6), [1.0, 0.62, 0.3], 4, 9, flicker=0.35, flickerSpeed=5,
              comps=[{"type": "DriftingLight", "_offset": [7, 0, 0], "_duration": 9}]),
        # The candle in the upper window.
        light("Window Candle", (1.5, 4.6, front + 0.6), [1.0, 0.5, 0.2], 1.2, 4, flicker=0.5, flickerSpeed=7)]
    return group("House", (0, 0, 0), parts), lights

def environment(fog=0.035):
    return {"name": "Environment", "components": [{"type": "Environment", "ambientColor": [0.3, 0.36, 0.5],
                                                   "ambientIntensity": 0.16, "fogColor": [0.055, 0.065, 0.085],
                                                   "fogDensity": fog, "exposure": 1.8}]}

def camera(pos, rot, fov=55):
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(pos), "rotation": list(rot),
            "components": [{"type": "Camera", "fieldOfView": fov, "near": 0.05, "far": 90},
                           {"type": "AudioListener"}]}

def room_tone(volume=0.35):
    return {"name": "Room Tone", "components": [{"type": "AudioSource", "clip": "audio/ambient/HouseAmbience.ogg",
                                                 "loop": True, "playOnAwake": True, "spatialBlend": 0,
                                                 "volume": volume}]}

def common(cam):
    """What every menu scene holds: the look, the camera, the room tone, the event system and the loader."""
    h, lights = house(24)
    return [environment(), cam, room_tone(), h] + lights + [
        {"name": "EventSystem", "components": [{"type": "EventSystem", "focusColor": [0.85, 0.2, 0.12, 1]}]},
        {"name": "SceneLoader", "id": "loader", "components": [{"type": "SceneLoader"}]}]

LANE_CAMERA = camera((-5.5, 1.8, 0), (-8, -6, 0))

# ---- the car -----------------------------------------------------------------------------------------------------
CAR_PAINT = mat("#121417", None, 0.4)
CAR_TRIM = mat("#0c0c0d", None, 0.7)
DASH_GLOW = mat("#102018", None, 0.6, emission=[0.2, 0.9, 0.5], ei=0.6)

def car():
    """The driver's view: dashboard, wheel, pillars and roof edge, two wipers sweeping the rain; the camera sits at
    the driver's eye, 1.2 m up, the windscreen 0.9 m ahead."""
    wipers = []
    for i, x in enumerate((-0.55, 0.25)):
        # A wiper rocks about its pivot's local x axis, which the pivot's yaw turns to face the glass; its blade
        # stands 50 degrees up from the left, so it sweeps from lying flat to past upright.
        up = math.radians(50)
        blade = box("Blade", (0, 0.36 * math.sin(up), 0.36 * math.cos(up)), (0.012, 0.012, 0.72), CAR_TRIM,
                    rot=(-50, 0, 0), shadows=False)
        wipers.append(group(f"Wiper {i}", (x, 0.95, 1.25), [blade], rot=(0, -90, 0),
                            comps=[{"type": "RockingChair", "_rockingRotation": 55, "_rockingDuration": 0.9}]))
    parts = [box("Dashboard", (0, 0.78, 1.0), (1.9, 0.22, 0.55), CAR_TRIM),
             box("Gauges", (-0.35, 0.9, 0.8), (0.35, 0.08, 0.02), DASH_GLOW, shadows=False),
             box("Wheel", (-0.35, 0.95, 0.62), (0.38, 0.03, 0.38), CAR_TRIM, mesh="Cylinder", rot=(-62, 0, 0)),
             box("Pillar L", (-0.95, 1.3, 1.0), (0.08, 0.9, 0.1), CAR_PAINT, rot=(-28, 0, 8)),
             box("Pillar R", (0.95, 1.3, 1.0), (0.08, 0.9, 0.1), CAR_PAINT, rot=(-28, 0, -8)),
             box("Roof Edge", (0, 1.72, 0.75), (2.0, 0.12, 0.4), CAR_PAINT),
             box("Bonnet", (0, 0.72, 2.2), (1.8, 0.1, 1.9), CAR_PAINT, rot=(4, 0, 0))]
    return group("Car", (0, 0, 0), parts + wipers)

def rain(count=160, seed=7):
    """Streaks falling in a box in front of the car, 6 m high; Rain lets them fall and starts them again at the top."""
    rnd = random.Random(seed)
    drops = [box(f"Drop {i}", (rnd.uniform(-5, 5), rnd.uniform(0, 6), rnd.uniform(0.2, 9)), (0.008, 0.35, 0.008),
                 mat("#8c96a8", None, 0.2, emission=[0.5, 0.55, 0.65], ei=0.35), shadows=False) for i in range(count)]
    return group("Rain", (0, -0.5, 1.2), drops, rot=(0, 0, 6),
                 comps=[{"type": "AudioSource", "clip": "audio/ambient/Rain.ogg", "loop": True, "playOnAwake": True,
                         "spatialBlend": 0, "volume": 0.5},
                        {"type": "Rain", "_fallSpeed": 9, "_height": 6}])

def lightning(z):
    # High over the car, aimed at the facade.
    return light("Lightning", (2, 14, z - 16), [0.75, 0.82, 1.0], 0, 40, "Spot", rot=(42, -5, 0), spotAngle=80,
                 innerSpotAngle=40, comps=[{"type": "AudioSource", "clip": "audio/ambient/Thunder.ogg",
                                            "playOnAwake": False, "spatialBlend": 0, "volume": 0.8},
                                           {"type": "Lightning", "_minInterval": 4, "_maxInterval": 9,
                                            "_flashIntensity": 60, "_thunderDelay": 0.6}])

# ---- the UI ------------------------------------------------------------------------------------------------------
def canvas(name, children, sort=0):
    return {"name": name, "components": [{"type": "Canvas", "sortOrder": sort, "fitSafeArea": True}],
            "children": children}

def shade():
    """Darkens the side of the screen that holds the controls, so the text reads over the house."""
    return {"name": "Shade", "components": [rect((0, 0), (0, 0), (1100, 0), pivot=(0, 0.5), anchor_max=(0, 1)),
                                            {"type": "Image", "color": [0.0, 0.0, 0.01, 0.55],
                                             "raycastTarget": False}]}

def heading(words, sub=None):
    out = [text("Heading", rect((0, 1), (140, -150), (1000, 140), pivot=(0, 0.5)), words, 104, align="MiddleLeft"),
           {"name": "Underline", "components": [rect((0, 1), (140, -225), (420, 6), pivot=(0, 0.5)),
                                                {"type": "Image", "color": ACCENT, "raycastTarget": False}]}]
    if sub:
        out.append(text("Subheading", rect((0, 1), (140, -280), (1000, 60), pivot=(0, 0.5)), sub, 38, MUTED,
                        align="MiddleLeft"))
    return out

def back(method="LoadMenuScene", y=130):
    return button("Back", rect((0, 0), (140, y), (360, 100), pivot=(0, 0.5)), "BACK", loader(method), cancel=True)

def dialog(name, id, comps, title, message, message_id, buttons):
    """A card over a darkened screen, hidden until shown: a title, a message and a row of two buttons (name, label,
    on_click, extra button fields), the first on the left."""
    row = [dict(button(bname, rect((0.5, 0), (-200 + 400 * i, 110), (340, 120)), label, on_click, size=48,
                       cancel=cancel), **extra)
           for i, (bname, label, on_click, cancel, extra) in enumerate(buttons)]
    return {"name": name, "id": id, "active": False,
            "components": [FILL, {"type": "Image", "color": [0, 0, 0, 0.8]}] + comps,
            "children": [{"name": "Card", "components": [rect((0.5, 0.5), (0, 0), (1100, 620)),
                                                          {"type": "Image", "shape": "RoundedRectangle",
                                                           "cornerRadius": 28, "color": [0.085, 0.065, 0.055, 0.98],
                                                           "raycastTarget": False}],
                          "children": [
                              text("Title", rect((0, 1), (0, -110), (0, 120), anchor_max=(1, 1)), title, 80, ACCENT),
                              text("Message", rect((0, 0.5), (0, 30), (-160, 170), anchor_max=(1, 0.5)), message, 44,
                                   **({"id": message_id} if message_id else {}))] + row}]}

def popup():
    """The no-connection popup over the title menu; hidden until the check says offline."""
    return dialog("NoConnectionPopUp", "popup",
                  [{"type": "NoConnectionPopUp", "retryButton": {"ref": "retry"}, "quitButton": {"ref": "quit"},
                    "noConnectionText": {"ref": "popup-text"}}],
                  "NO CONNECTION", "Ovelka cannot reach the internet.\nCheck your connection, then try again.",
                  "popup-text",
                  [("Retry", "RETRY", [call("connectivity", "NoConnectionPopUpControl", "RetryButtonClicked")], False,
                    {"id": "retry"}),
                   ("Quit", "QUIT", [call("connectivity", "NoConnectionPopUpControl", "QuitButtonClicked")], False,
                    {"id": "quit"})])

def quit_prompt():
    """What Back on the title asks (QuitPrompt on the loader's object opens it): Stay, first and focused, is its
    cancel button, so that Back again closes it."""
    return dialog("QuitPopUp", "quit-prompt", [], "LEAVE THE HOUSE?", "She will still be here when you come back.",
                  None,
                  [("Stay", "STAY", [call("quitter", "QuitPrompt", "Close")], True, {}),
                   ("Quit", "QUIT", loader("QuitGame"), False, {})])

def rolling(name, body, height):
    """A column of text that rolls up from below the screen and out at the top, then again."""
    return {"name": name, "components": [rect((0.5, 0), (260, 0), (1100, height), pivot=(0.5, 1)),
                                         {"type": "Text", "text": body, "fontSize": 40, "color": TEXT,
                                          "alignment": "UpperCenter", "wrap": True, "raycastTarget": False},
                                         {"type": "ScrollingText", "_speed": 55, "_startY": -10,
                                          "_endY": 1090 + height}]}

# ---- the scenes --------------------------------------------------------------------------------------------------
def menu_scene():
    column = [("Play", "PLAY", [call("loader", "SceneLoader", "LoadCarMenuScene")]),
              ("Settings", "SETTINGS", loader("LoadSettingsScene")),
              ("About", "ABOUT", loader("LoadAboutScene")),
              ("Credits", "CREDITS", loader("LoadCreditsScene")),
              ("Quit", "QUIT", loader("QuitGame"))]
    controls = [button(name, rect((0, 1), (140, -400 - 110 * i), (420, 90), pivot=(0, 0.5)), label, on_click)
                for i, (name, label, on_click) in enumerate(column)]
    ui = canvas("Menu", [shade(),
                         text("Title", rect((0, 1), (130, -150), (1200, 220), pivot=(0, 0.5)), "OVELKA", 200,
                              align="MiddleLeft"),
                         {"name": "Underline", "components": [rect((0, 1), (140, -255), (560, 8), pivot=(0, 0.5)),
                                                              {"type": "Image", "color": ACCENT,
                                                               "raycastTarget": False}]},
                         text("Tagline", rect((0, 1), (140, -300), (1000, 60), pivot=(0, 0.5)),
                              "She is still in the house.", 40, MUTED, align="MiddleLeft")] + controls)
    services = [{"name": "Ads", "id": "ads", "components": [{"type": "AdMobAdsManager"},
                                                            {"type": "MenuBanner", "_adsManager": {"ref": "ads"}}]},
                {"name": "Connectivity", "id": "connectivity",
                 "components": [{"type": "CheckOnline"},
                                {"type": "NoConnectionPopUpControl", "_noConnectionPopUp": {"ref": "popup"},
                                 "_checkOnline": {"ref": "connectivity"}}]}]
    services.append({"name": "QuitPrompt", "id": "quitter",
                     "components": [{"type": "QuitPrompt", "_popup": {"ref": "quit-prompt"}}]})
    return common(LANE_CAMERA) + services + [ui, canvas("Popups", [popup(), quit_prompt()], sort=10)]

def car_menu_scene():
    # The low quality draws three lights: the candle in the window gives its place to the lightning.
    objects = [o for o in common(camera((-0.35, 1.2, 0), (-2, 0, 0), fov=62)) if o["name"] != "Window Candle"]
    objects += [car(), rain(), lightning(24)]
    objects[0]["components"][0]["fogDensity"] = 0.055
    ui = canvas("Menu", [
        text("Caption", rect((0.5, 1), (0, -120), (1600, 80)), "Midnight. The gate of the house is open.", 50),
        text("Subcaption", rect((0.5, 1), (0, -190), (1600, 60)), "She is waiting inside.", 38, MUTED),
        button("Enter", rect((0.5, 0), (190, 150), (560, 110)), "ENTER THE HOUSE",
               [call("loader", "SceneLoader", "LoadGameScene")]),
        button("Back", rect((0.5, 0), (-330, 150), (360, 110)), "BACK", loader("LoadMenuScene"), cancel=True)])
    return objects + [ui]

def settings_scene():
    quality = {"name": "Quality", "id": "dropdown",
               "components": [rect((0, 1), (700, -470), (420, 96), pivot=(0, 0.5)),
                              {"type": "Image", "shape": "RoundedRectangle", "cornerRadius": 14, "color": ACCENT},
                              {"type": "Dropdown", "captionText": {"ref": "caption"}, "itemHeight": 90},
                              {"type": "ScaleUpOnHover", "_finalScale": 1.08, "_duration": 0.15}],
               "children": [text("Caption", rect((0, 0), (-20, 0), (-80, 0), anchor_max=(1, 1)), "Low", 52,
                                 id="caption"),
                            text("Arrow", rect((1, 0.5), (-45, 0), (60, 60)), "\u25be", 44)]}
    ui = canvas("Menu", [shade()] + heading("SETTINGS", "Changes apply at once and are kept.") + [
        text("Quality Label", rect((0, 1), (140, -470), (540, 96), pivot=(0, 0.5)), "Graphics quality", 52,
             align="MiddleLeft"),
        quality,
        text("Quality Note", rect((0, 1), (140, -560), (1000, 60), pivot=(0, 0.5)),
             "Low for older phones; High for sharp shadows and film grain.", 34, MUTED, align="MiddleLeft"),
        back()])
    manager = {"name": "Graphics", "components": [
        {"type": "GraphicsSettingsManager", "_graphicsDropdown": {"ref": "dropdown"},
         "_zorvAssets": ["render/Low.json", "render/Medium.json", "render/High.json"]}]}
    return common(LANE_CAMERA) + [manager, ui]

ABOUT = """Ovelka is a first-person horror game for phones and desktops.

You come back at night to the house where she died. Walk its rooms by torchlight. Open the doors and drawers, find the keys, turn the stone wheels, pry the planks off with the crowbar.

Once the double door slams shut behind you, Ovelka is awake. Listen for her anklet bells and her murmurs. Stay out of her sight. Knock a bottle over to send her away, hide in a wardrobe or under a bed until she passes.

She can catch you twice. The third time, the house keeps you.

Gather the five ritual items and lay them on the magic circle to put her to rest.

CONTROLS
Touch: the joystick walks, a drag off the controls looks, RUN runs, USE uses.
Keyboard and mouse: W A S D walk, the mouse looks (the right button locks it), Left Shift runs, Left Ctrl crouches, E uses.
Gamepad: the left stick walks, the right stick looks, the left trigger runs, the south button uses.
Menus: the arrow keys, the d-pad or the left stick move between the controls, Enter or the south button picks, Escape or the east button goes back."""

CREDITS = """OVELKA

Design, code, models and sound
The Ovelka team

MADE WITH OUR OWN TOOLS
The engine layer: scenes, behaviours, sequences, tweens, input actions, on-screen controls and UI
ovelka-navbake, the navigation mesh baker
make-menus, make-lab and make-ghostlab, the scene generators
The Blender scripts that model the house's props and its ghost
make-sounds, which makes the sound effects with SoX and eSpeak NG
The headless runner and its input scripts

BUILT ON DEBIAN AND THESE LIBRARIES
SDL 2: window, input devices, touch
libepoxy: OpenGL loading
GLM: mathematics
Bullet: physics
Recast and Detour: navigation
OpenAL Soft: positional audio
libsndfile: audio decoding
nlohmann-json: scene files
tinygltf and stb: models and images
libcurl: the connectivity check
FreeType and the DejaVu fonts: text
Dear ImGui: the developer overlay
GoogleTest, Google Benchmark and Tweeny: tests and benchmarks
Mesa and Xvfb: screenshots
Blender, NumPy, SoX and eSpeak NG: asset tools
CMake, Ninja, GCC and Clang: the build

Thank you for playing.
Ovelka is at rest. For now."""

def page_scene(title, body, height):
    column = {"name": "Column", "components": [rect((0.5, 0), (260, 0), (1240, 0), anchor_max=(0.5, 1)),
                                               {"type": "Image", "color": [0.0, 0.0, 0.01, 0.5],
                                                "raycastTarget": False}]}
    ui = canvas("Menu", heading(title) + [column, rolling("Text", body, height), back()])
    return common(LANE_CAMERA) + [ui]

SCENES = {"MenuScene": menu_scene(), "CarMenuScene": car_menu_scene(), "SettingsScene": settings_scene(),
          "AboutScene": page_scene("ABOUT", ABOUT, 1500), "CreditsScene": page_scene("CREDITS", CREDITS, 1900)}

for name, objects in SCENES.items():
    with open(os.path.join(ROOT, "assets/scenes", name + ".json"), "w") as f:
        json.dump({"name": name, "objects": objects}, f, indent=1)
        f.write("\n")
    print(f"wrote assets/scenes/{name}.json with {len(objects)} objects")
