"""Shared by the scene generators (tools/make-lab, tools/make-ghostlab, tools/make-house): building scene objects,
taking the sandbox's player rig, writing a scene, and writing an input script that walks and turns by dead
reckoning. Sections: objects; the ghost and her scare; the rig; files; input scripts.
"""
import copy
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


def use_button(input_id="input"):
    """A round USE button that sets the input manager's interact value while pressed."""
    return {"name": "UseButton", "components": [rect((1, 0), (-440, 260), (160, 160)),
        {"type": "Image", "shape": "Circle", "color": [1, 1, 1, 0.14]},
        {"type": "TouchButton", "onPress": [{"target": input_id, "component": "InputManager",
                                             "method": "SetInteractInputValue", "arg": True}]}],
     "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
          "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "USE", "fontSize": 40, "alignment": "MiddleCenter", "color": [0.85, 0.8, 0.7, 0.9]}]}]}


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
class Script:
    """An input script that walks straight and turns by touch drags on a clock of its own: a turn of d degrees is a
    drag of d x fps / sensitivity pixels in one frame (a finger moving up pitches the view down); a walk of m metres
    holds W for m / speed seconds."""

    def __init__(self, header, start=0.5, walk_speed=1.6, sensitivity=9, fps=60):
        self.lines = ["# " + h for h in header]
        self.t = start
        self.walk_speed, self.sensitivity, self.fps = walk_speed, sensitivity, fps

    def at(self, text, wait=0.0):
        self.lines.append("%.3f %s" % (self.t, text))
        self.t += wait

    def note(self, text):
        self.lines.append("# " + text)

    def drag(self, dx, dy):
        self.at("touch 0 began 960 700", 0.05)
        self.at("touch 0 moved %d %d" % (960 + round(dx), 700 + round(dy)), 0.05)
        self.at("touch 0 ended %d %d" % (960 + round(dx), 700 + round(dy)), 0.15)

    def turn(self, deg):
        self.drag(deg * self.fps / self.sensitivity, 0)

    def pitch(self, deg):
        self.drag(0, deg * self.fps / self.sensitivity)

    def walk(self, metres, key="w", speed=None):
        self.at("key down " + key, metres / (speed or self.walk_speed))
        self.at("key up " + key, 0.3)

    def use(self, wait=0.4):
        self.at("key down e", 0.05)
        self.at("key up e", wait)

    def wait(self, seconds):
        self.t += seconds

    def write(self, path):
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")
