"""Shared by the scene generators (tools/make-lab, tools/make-ghostlab, tools/make-house): building scene objects,
taking the sandbox's player rig, writing a scene, and writing an input script that walks and turns by dead
reckoning. Sections: objects; the ghost and her scare; the rig; files; input scripts.
"""
import copy
import math
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ---- objects ---------------------------------------------------------------------------------------------------
def box(name, pos, scale, color, surface=None, collider=True, tiling=0.6, layer=None, roughness=0.85, **extra):
    mat = {"color": color, "roughness": roughness}
    if surface:
        mat.update({"surface": surface, "tiling": tiling})
    comps = [{"type": "MeshRenderer", "mesh": extra.pop("mesh", "Box"), "material": mat}]
    if collider:
        comps.append({"type": "BoxCollider"})
    o = {"name": name, "position": pos, "scale": scale, "components": comps}
    if layer:
        o["layer"] = layer
    o.update(extra)
    return o

def part(name, mesh, pos, scale, color, rotation=None, emission=None, shadows=True):
    mat = {"color": color, "roughness": 0.9}
    if emission:
        mat.update({"emission": emission[0], "emissionIntensity": emission[1]})
    r = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
    if not shadows:
        r["castShadows"] = False
    o = {"name": name, "position": pos, "scale": scale, "components": [r]}
    if rotation:
        o["rotation"] = rotation
    return o

def node(name, pos, children, rotation=None, **extra):
    o = {"name": name, "position": pos, "children": children}
    if rotation:
        o["rotation"] = rotation
    o.update(extra)
    return o

def light(name, pos, color, intensity, rng, flicker=0.0):
    c = {"type": "Light", "lightType": "Point", "color": color, "intensity": intensity, "range": rng}
    if flicker:
        c.update({"flicker": flicker, "flickerSpeed": 7})
    return {"name": name, "position": pos, "components": [c]}

def trigger(name, pos, size, comps, layer="Ignore Raycast"):
    return {"name": name, "position": pos, "layer": layer,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}] + comps}

def ref(i):
    return {"ref": i}

# ---- the ghost and her scare -----------------------------------------------------------------------------------
SKIN, DRESS, HAIR, TORN = "#b9bcb8", "#d8d6cc", "#050505", "#bdbab0"

def ghost_figure():
    """Tall (2.1 m) and thin: a long torn pale dress, black hair over the face, grey bare feet, long arms. The
    animator moves Body, Body/Head, Body/ArmL and Body/ArmR (anim/Ovelka.json)."""
    arm = lambda side: [
        part("Sleeve", "Capsule", [0, -0.2, 0], [0.1, 0.2, 0.1], DRESS),
        part("Forearm", "Capsule", [0, -0.55, 0], [0.055, 0.2, 0.055], SKIN),
        part("Hand", "Sphere", [0, -0.8, 0.02], [0.07, 0.13, 0.05], SKIN),
        part("Fingers", "Box", [0, -0.9, 0.02], [0.05, 0.1, 0.02], SKIN),
    ]
    head = [
        part("Skull", "Sphere", [0, 0, 0], [0.19, 0.25, 0.21], SKIN),
        part("Hair Crown", "Sphere", [0, 0.03, -0.01], [0.21, 0.25, 0.23], HAIR),
        part("Hair Veil", "Box", [0, -0.22, 0.1], [0.22, 0.6, 0.04], HAIR),
        part("Hair Back", "Box", [0, -0.3, -0.07], [0.26, 0.75, 0.08], HAIR),
        part("Hair Strand L", "Box", [-0.1, -0.35, 0.08], [0.05, 0.7, 0.03], HAIR, rotation=[0, 0, -4]),
        part("Hair Strand R", "Box", [0.1, -0.4, 0.08], [0.05, 0.8, 0.03], HAIR, rotation=[0, 0, 5]),
    ]
    hem = []
    for i, (x, z, length) in enumerate([(-0.16, 0.1, 0.35), (0.0, 0.15, 0.22), (0.15, 0.08, 0.4), (-0.1, -0.12, 0.3),
                                        (0.12, -0.13, 0.26), (0.02, -0.16, 0.38)]):
        hem.append(part(f"Tatter {i}", "Box", [x, -0.92 - length / 2, z], [0.1, length, 0.02], TORN,
                        rotation=[0, x * 200, 0]))
    body = [
        part("Bodice", "Capsule", [0, 0.45, 0], [0.3, 0.28, 0.2], DRESS),
        part("Skirt", "Cylinder", [0, -0.35, 0], [0.42, 1.15, 0.34], DRESS),
        part("Skirt Hem", "Cylinder", [0, -0.85, 0.0], [0.46, 0.16, 0.38], TORN),
        part("Neck", "Cylinder", [0, 0.78, 0], [0.08, 0.12, 0.08], SKIN),
        node("Head", [0, 0.98, 0.02], head),
        node("ArmL", [-0.2, 0.66, 0], arm(-1)),
        node("ArmR", [0.2, 0.66, 0], arm(1)),
    ] + hem
    feet = [part("Foot L", "Box", [-0.09, 0.03, 0.06], [0.08, 0.05, 0.22], "#8a8c88"),
            part("Foot R", "Box", [0.09, 0.03, 0.02], [0.08, 0.05, 0.22], "#8a8c88")]
    return [node("Body", [0, 1.0, 0], body)] + feet

def ghost(position, yaw, waypoints, respawn_points, activation_delay, speed=2, model=None,
          controller="anim/Ovelka.json"):
    """Ovelka with her bells, murmurs and chase music; waypoints and respawn points are ids. Her figure is a model
    of assets/models/ (its controller moves the model's nodes) or else built of primitives."""
    o = {
        "name": "Ovelka", "id": "ovelka", "position": position, "rotation": [0, yaw, 0],
        "components": [
            {"type": "AudioSource", "clip": "audio/ghost/AnkletBells.ogg", "loop": True, "playOnAwake": False,
             "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 18, "volume": 0.6},
            {"type": "NavMeshAgent", "_speed": speed, "_angularSpeed": 540, "_acceleration": 30, "_radius": 0.3,
             "_height": 2.1},
            {"type": "Animator", "controller": controller},
            {"type": "Jumpscare", "_jumpScare": ref("scare")},
            {"type": "Ovelka", "_activationDelay": activation_delay,
             "_respawnPoints": [ref(r) for r in respawn_points],
             "_playerTransform": ref("player"),
             "waypoints": [ref(w) for w in waypoints],
             "obstacleMask": ["Default"],
             "_randomSounds": [f"audio/ghost/Murmur_{i}.ogg" for i in range(4)],
             "_randomSoundSource": ref("murmurs"), "_chaseMusicAudioSource": ref("chase-music")},
        ],
        "children": ghost_figure() + [
            {"name": "Murmurs", "id": "murmurs", "position": [0, 1.9, 0], "components": [
                {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2, "maxDistance": 20,
                 "volume": 0.5}]},
            {"name": "ChaseMusic", "id": "chase-music", "components": [
                {"type": "AudioSource", "clip": "audio/music/ChaseMusic.ogg", "loop": True, "playOnAwake": False,
                 "spatialBlend": 0.3, "volume": 0.55}]},
        ],
    }
    if model:
        o["components"].insert(2, {"type": "Model", "model": model})  # after the agent, as the labs have it
        o["children"] = o["children"][len(ghost_figure()):]
    return o

def hanging_body(name, oid, position):
    """A shrouded body on a rope, for the drop from the ceiling."""
    return {"name": name, "id": oid, "position": position, "children": [
        part("Shroud", "Capsule", [0, 0.0, 0], [0.36, 0.8, 0.3], "#8d8878"),
        part("Head", "Sphere", [0, 0.95, 0], [0.22, 0.26, 0.24], "#7d7a70"),
        part("Rope", "Cylinder", [0, 1.4, 0], [0.03, 0.5, 0.03], "#5a4a30")]}

def scare_face():
    """Her face filling the view, 0.45 m in front of the camera; the animator shakes it (anim/JumpScare.json)."""
    face = [
        part("Face", "Sphere", [0, 0, 0], [0.42, 0.56, 0.2], "#b4b9ad", emission=([0.45, 0.5, 0.46], 0.35),
             shadows=False),
        part("Socket L", "Sphere", [-0.1, 0.06, -0.085], [0.13, 0.1, 0.04], "#2a1416", shadows=False),
        part("Socket R", "Sphere", [0.1, 0.05, -0.085], [0.13, 0.1, 0.04], "#2a1416", shadows=False),
        part("Eye L", "Sphere", [-0.1, 0.06, -0.095], [0.09, 0.06, 0.04], "#000000", shadows=False),
        part("Eye R", "Sphere", [0.1, 0.05, -0.095], [0.09, 0.06, 0.04], "#000000", shadows=False),
        part("Pupil L", "Sphere", [-0.095, 0.055, -0.115], [0.018, 0.018, 0.01], "#d8dcd0",
             emission=([0.85, 0.9, 0.8], 0.8), shadows=False),
        part("Pupil R", "Sphere", [0.105, 0.045, -0.115], [0.018, 0.018, 0.01], "#d8dcd0",
             emission=([0.85, 0.9, 0.8], 0.8), shadows=False),
        part("Mouth", "Sphere", [0, -0.16, -0.085], [0.1, 0.22, 0.04], "#050000", shadows=False),
        part("Lips", "Sphere", [0, -0.16, -0.08], [0.13, 0.25, 0.04], "#3a2226", shadows=False),
        part("Hair L", "Box", [-0.24, 0.0, -0.06], [0.14, 0.9, 0.04], HAIR, rotation=[0, 0, 6], shadows=False),
        part("Hair R", "Box", [0.24, -0.02, -0.06], [0.14, 0.95, 0.04], HAIR, rotation=[0, 0, -6], shadows=False),
        part("Hair Top", "Sphere", [0, 0.2, 0.02], [0.5, 0.3, 0.22], HAIR, shadows=False),
    ]
    # Wet strands hanging over her face, the eyes showing between them.
    for i, (x, width, length, tilt) in enumerate([(-0.17, 0.05, 0.85, 4), (-0.035, 0.035, 0.7, 2),
                                                  (0.02, 0.02, 0.78, -3), (0.165, 0.045, 0.9, -5),
                                                  (-0.13, 0.015, 0.6, 9), (0.07, 0.015, 0.66, -8)]):
        face.append(part("Strand %d" % (i + 1), "Box", [x, 0.03, -0.12 - 0.004 * i], [width, length, 0.01], HAIR,
                         rotation=[0, 0, tilt], shadows=False))
    return {"name": "JumpScare", "id": "scare", "active": False, "position": [0, 0, 0.45],
            "components": [{"type": "Animator", "controller": "anim/JumpScare.json"}],
            "children": [node("Shake", [0, 0, 0], face)]}

# ---- the HUD's interaction parts ----------------------------------------------------------------------------
def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def _input_button(name, label, method, pos, size, alpha, font, input_id):
    """A round on-screen button that calls the input manager's METHOD with true when pressed."""
    return {"name": name, "components": [rect((1, 0), pos, (size, size)),
        {"type": "Image", "shape": "Circle", "color": [1, 1, 1, alpha]},
        {"type": "TouchButton", "onPress": [{"target": input_id, "component": "InputManager",
                                             "method": method, "arg": True}]}],
     "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
          "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
         {"type": "Text", "text": label, "fontSize": font, "alignment": "MiddleCenter", "color": [0.85, 0.8, 0.7, 0.9]}]}]}


def use_button(input_id="input"):
    """The USE button: one interact press per tap."""
    return _input_button("UseButton", "USE", "SetInteractInputValue", (-440, 260), 160, 0.14, 40, input_id)


def crouch_button(input_id="input"):
    """The CROUCH button, left of USE: each tap crouches or stands up, as Left Ctrl does."""
    return _input_button("CrouchButton", "CROUCH", "SetCrouchInputValue", (-640, 160), 140, 0.12, 30, input_id)


def hint(oid="hint"):
    """The look-at hint's line, transparent until the controller fades it in."""
    return {"name": "Hint", "id": oid, "components": [rect((0.5, 0), (0, 150), (1200, 70)),
        {"type": "Text", "text": "", "fontSize": 44, "alignment": "MiddleCenter", "color": [0.92, 0.88, 0.8, 0]}]}


def mission(text, oid="mission"):
    """The mission line that the double door's trigger fades in and out; hidden until then."""
    return {"name": "Mission", "id": oid, "active": False, "components": [rect((0.5, 1), (0, -140), (1400, 70)),
        {"type": "Text", "text": text, "fontSize": 48, "alignment": "MiddleCenter", "color": [0.9, 0.3, 0.25, 0]}]}

# ---- the rig ---------------------------------------------------------------------------------------------------
_sandbox = None

def rig(name):
    """A copy of the sandbox's object of that name (the player, torch, input and sound managers, the HUD)."""
    global _sandbox
    if _sandbox is None:
        _sandbox = json.load(open(os.path.join(ROOT, "assets/scenes/Sandbox.json")))
    return copy.deepcopy(next(o for o in _sandbox["objects"] if o["name"] == name))

# ---- files -----------------------------------------------------------------------------------------------------
def write_scene(path, scene):
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")

# ---- input scripts ---------------------------------------------------------------------------------------------
DEVICES = ("mixed", "keyboard", "gamepad", "touch")


class Script:
    """An input script on a clock of its own, played by one DEVICE: "keyboard" (W and the mouse, with the pointer
    locked by the right button; E, Left Ctrl, Enter on the menus), "gamepad" (the sticks, the south and east
    buttons), "touch" (the joystick, drags, the USE and CROUCH buttons, taps on the menus) or "mixed" (the keys and
    touch drags). A turn of d degrees is d x fps / sensitivity pixels of look (a drag, a mouse step, or the right stick
    at its look speed; a finger moving up pitches the view down); a walk of m metres holds forward for m / speed
    seconds."""

    JOYSTICK = (260, 240)     # the HUD joystick's centre on the script's 1920 x 1080 screen (y up)
    STICK_LOOK_SPEED = 1200   # pixels per second of look at full tilt of the right stick
    DEADZONE = (0.125, 0.925)  # the sticks' radial dead zone

    def __init__(self, header, start=0.5, walk_speed=1.6, sensitivity=9, fps=60, device="mixed"):
        assert device in DEVICES, device
        self.lines = ["# " + h for h in header]
        self.t = start
        self.walk_speed, self.sensitivity, self.fps, self.device = walk_speed, sensitivity, fps, device

    def at(self, text, wait=0.0, places=3):
        self.lines.append("%.*f %s" % (places, self.t, text))
        self.t += wait

    def note(self, text):
        self.lines.append("# " + text)

    def _on_frame(self):
        """Moves the clock to the middle of its next frame, so that a step lands on a known frame."""
        self.t = (math.floor(self.t * self.fps) + 1.5) / self.fps

    def look(self, dx, dy):
        """Moves the look by (dx, dy) pixels of a finger's drag (a positive dy pitches down); the mouse and the
        stick look up when pushed up, so they move the other way."""
        if self.device == "keyboard":
            self.at("mouse move %d %d" % (round(dx), -round(dy)), 0.25)
        elif self.device == "gamepad":
            px = math.hypot(dx, dy)
            per_frame = self.STICK_LOOK_SPEED / self.fps
            frames = max(1, math.ceil(px / per_frame))
            tilt = px / (per_frame * frames)  # after the dead zone
            lo, hi = self.DEADZONE
            raw = (lo + (hi - lo) * tilt) / px
            self._on_frame()
            self.at("pad 0 axis rightX %.5f" % (dx * raw), 0, 4)
            self.at("pad 0 axis rightY %.5f" % (-dy * raw), frames / self.fps, 4)
            self.at("pad 0 axis rightX 0", 0, 4)
            self.at("pad 0 axis rightY 0", 0.15, 4)
        else:
            self.at("touch 0 began 960 700", 0.05)
            self.at("touch 0 moved %d %d" % (960 + round(dx), 700 + round(dy)), 0.05)
            self.at("touch 0 ended %d %d" % (960 + round(dx), 700 + round(dy)), 0.15)

    def drag(self, dx, dy):
        self.look(dx, dy)

    def turn(self, deg):
        self.look(deg * self.fps / self.sensitivity, 0)

    def pitch(self, deg):
        self.look(0, deg * self.fps / self.sensitivity)

    def walk(self, metres, key="w", speed=None):
        hold = metres / (speed or self.walk_speed)
        places = 3
        if self.device != "mixed":  # held for whole frames, so that every device walks as far
            self._on_frame()
            hold, places = round(hold * self.fps) / self.fps, 4
        if self.device == "gamepad":
            axis, value = {"w": ("leftY", 1), "s": ("leftY", -1), "a": ("leftX", -1), "d": ("leftX", 1)}[key]
            self.at("pad 0 axis %s %d" % (axis, value), hold, places)
            self.at("pad 0 axis %s 0" % axis, 0.3, places)
        elif self.device == "touch":
            x, y = self.JOYSTICK
            dx, dy = {"w": (0, 150), "s": (0, -150), "a": (-150, 0), "d": (150, 0)}[key]
            self.t -= 0.05
            self.at("touch 1 began %d %d" % (x, y), 0.05, places)
            self.at("touch 1 moved %d %d" % (x + dx, y + dy), hold, places)
            self.at("touch 1 ended %d %d" % (x + dx, y + dy), 0.3, places)
        else:
            self.at("key down " + key, hold, places)
            self.at("key up " + key, 0.3, places)

    def _button(self, key, pad_button, hud_button, wait):
        if self.device == "gamepad":
            self.at("pad 0 down " + pad_button, 0.05)
            self.at("pad 0 up " + pad_button, wait)
        elif self.device == "touch":
            self.at("press HUD/" + hud_button, 0.05 + wait)
        else:
            self.at("key down " + key, 0.05)
            self.at("key up " + key, wait)

    def use(self, wait=0.4):
        self._button("e", "buttonSouth", "UseButton", wait)

    def crouch(self):
        self._button("leftCtrl", "buttonEast", "CrouchButton", 0.3)

    def pick(self, path, wait=1.0):
        """Picks the focused menu control (the first on a page), or taps PATH on a touch screen."""
        if self.device == "keyboard":
            self._button("enter", None, None, wait - 0.05)
        elif self.device == "gamepad":
            self._button(None, "buttonSouth", None, wait - 0.05)
        else:
            self.at("press " + path, wait)

    def take_controls(self):
        """What the device needs before it plays, in no time: the pad plugged in, the pointer locked for the mouse
        look (a click of the right button)."""
        if self.device == "gamepad":
            self.at("pad 0 added")
        elif self.device == "keyboard":
            self.at("mouse down right")
            self.at("mouse up right")

    def wait(self, seconds):
        self.t += seconds

    def write(self, path):
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")
