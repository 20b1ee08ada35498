#!/usr/bin/env python3
"""Films the house's playthroughs at their milestones (docs/screenshots/play-NAME.png, pad-NAME.png, touch-NAME.png)
in a virtual display. Each playthrough runs headless first, and the frames of its milestones are read from that log;
then one windowed run simulates every frame and draws only those. The probe is a local server on 127.0.0.1.
  tools/make-house/playthrough-shots.py [house|pad|touch|game-over]...      (after building build/ovelka)"""
import math
import os
import re
import subprocess
import sys
import tempfile
import threading
from functools import partial
from http.server import HTTPServer, SimpleHTTPRequestHandler

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))
SEED = 7
WATCHES = ["Ovelka/Ovelka.currentState", "FlowCanvas/BlackPanel/GameObject.active",
           "Magic Circle/MagicCircle._placedItemCount", "FlowCanvas/EndingPanel/Card/GameObject.active",
           "Menu/Heading/Text.text", "Player/MovementController.IsPlayerHidden", "Planks/GameObject.active",
           "Player/Transform.position", "Ovelka/Transform.position", "FlowCanvas/GameOverPanel/GameObject.active"]

# A milestone: the picture's name, the log text it follows (each found after the one before) and frames after it.
# "closest": the frame at which she comes nearest the hidden player, at the next hiding.
HOUSE = [
    ("porch", "[watch] Ovelka/Ovelka.currentState = Idle", 80),
    ("hallway", "DoorHorrorOpen.ogg", 200),
    ("living-room-drawer", "AlmirahMetalOpen_0.ogg on 'Drawer 1'", 8),
    ("hidden-in-wardrobe", "HideIn.ogg on 'Player'", 30),
    ("study-wheels", "RockDragShort.ogg", 20),
    ("library-lectern", "placed", 20),  # the old book on the lectern
    ("planks", "[watch] Planks/GameObject.active = false", -45),
    ("double-door-shut", "PossessedLaugh.ogg", 110),  # her mission line faded in
    ("caught", "TesmiScream.ogg", 6),
    ("black-panel", "[watch] FlowCanvas/BlackPanel/GameObject.active = true", 60),
    ("patrol-passing", "closest", 60),  # a second on, she walks in front of the doors
    ("ritual-room", "[watch] Magic Circle/MagicCircle._placedItemCount = 1", 20),
    ("ritual", "[watch] Magic Circle/MagicCircle._placedItemCount = 5", 90),
    ("ending-card", "[watch] FlowCanvas/EndingPanel/Card/GameObject.active = true", 60),
    ("credits", "[watch] Menu/Heading/Text.text = CREDITS", 420),
]
# The pad's focus frame in the car and its words in the tips; the touch controls and their words.
PAD = [("car", "Destroying banner view.", 40), ("hallway", "DoorHorrorOpen.ogg", 200),
       ("drawer", "AlmirahMetalOpen_0.ogg", 8)]
TOUCH = [("car", "Destroying banner view.", 40), ("hallway", "DoorHorrorOpen.ogg", 200),
         ("respawn", "[watch] FlowCanvas/BlackPanel/GameObject.active = false", 150)]
# The third death: the game-over panel and its restart.
GAME_OVER = [("game-over", "[watch] FlowCanvas/GameOverPanel/GameObject.active = true", 60)]
# Each run: its script, how long it lasts headless, the pictures' prefix, its milestones, its window (of a modest
# size, the HUD scaled with it; the script's own screen for runs that turn by drags, since a drag of fewer pixels
# looks less far) and the scene it starts in (none: the title).
RUNS = {"house": ("house.txt", 240, "play", HOUSE, "960x540", None),
        "pad": ("house-pad.txt", 270, "pad", PAD, "960x540", None),
        "touch": ("house-touch.txt", 240, "touch", TOUCH, "1920x1080", None),
        "game-over": ("house-game-over.txt", 175, "play", GAME_OVER, "1920x1080", "ExperimentScene")}

LINE = re.compile(r"t=\S+ frame=(\d+) \[\w+\] (.*)")
POSITION = re.compile(r"\[watch\] (Player|Ovelka)/Transform\.position = \[([^,]+), [^,]+, ([^\]]+)\]")


def closest_while_hidden(lines, start):
    """The frame, after line start, at which she is nearest the player during the next hiding."""
    player = ghost = None
    hidden = False
    best = (math.inf, None)
    for i, (frame, text) in enumerate(lines):
        m = POSITION.match(text)
        if m:
            p = (float(m.group(2)), float(m.group(3)))
            if m.group(1) == "Player":
                player = p
            else:
                ghost = p
        if i <= start:
            continue
        if text.endswith("IsPlayerHidden = true"):
            hidden = True
        elif text.endswith("IsPlayerHidden = false") and hidden:
            return best[1]
        if hidden and player and ghost:
            best = min(best, (math.dist(player, ghost), frame))
    return best[1]


def milestone_frames(log, milestones):
    lines = [(int(m.group(1)), m.group(2)) for m in map(LINE.match, open(log)) if m]
    frames, at = [], 0
    for name, text, offset in milestones:
        if text == "closest":
            frame = closest_while_hidden(lines, at)
            frame = frame and frame + offset
        else:
            found = next((i for i in range(at, len(lines)) if text in lines[i][1]), None)
            if found is None:
                sys.exit("playthrough-shots: '%s' not in the log after the milestone before %s" % (text, name))
            at = found
            frame = lines[found][0] + offset
        if frame is None or frame < 1:
            sys.exit("playthrough-shots: no frame for %s" % name)
        frames.append((name, frame))
    return frames


def main():
    runs = sys.argv[1:] or list(RUNS)
    tmp = tempfile.mkdtemp()
    class Quiet(SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    server = HTTPServer(("127.0.0.1", 0), partial(Quiet, directory=tmp))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    probe = "http://127.0.0.1:%d/" % server.server_port
    game = os.path.join(ROOT, "build/ovelka")
    env = dict(os.environ, LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2"), SDL_AUDIODRIVER="dummy")
    for run in runs:
        script, seconds, prefix, milestones, window, scene = RUNS[run]
        common = ["--script", os.path.join(ROOT, "scripts/playthrough", script), "--seed", str(SEED),
                  "--probe-url", probe, "--reachability", "local"] + (["--scene", scene] if scene else [])
        log = os.path.join(tmp, run + ".log")
        subprocess.run([game, "--headless", "--seconds", str(seconds), "--log", log,
                        "--settings-dir", os.path.join(tmp, run + "-headless")] + common +
                       [a for w in WATCHES for a in ("--watch", w)], check=True, env=env)
        shots = milestone_frames(log, milestones)
        args = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", game, "--window", window, "--draw-only-screenshots",
                "--settings-dir", os.path.join(tmp, run + "-window")] + common
        for name, frame in shots:
            args += ["--screenshot-at", "%d:%s" % (frame, os.path.join(ROOT, "docs/screenshots",
                                                                     "%s-%s.png" % (prefix, name)))]
        subprocess.run(args, check=True, env=env, stdout=subprocess.DEVNULL)
        for name, frame in shots:
            print("%s-%s.png: frame %d" % (prefix, name, frame))
    server.shutdown()
    subprocess.run(["rm", "-rf", tmp])


if __name__ == "__main__":
    main()
