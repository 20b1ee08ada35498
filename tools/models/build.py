# build.py: makes the models in assets/models/ with Blender, headless:
#   blender -t 1 --background --factory-startup --python tools/models/build.py -- assets/models [Name ...]
# (tools/models/make-models runs it so, and checks a rebuild against the committed files).
# Every model is made from nothing by its script, with fixed seeds.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import deadbody  # noqa: E402
import ghost  # noqa: E402
import props  # noqa: E402

MODELS = {"Ghost": ghost.build, "DeadBody": deadbody.build, **props.MODELS}

argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
out_dir = argv[0] if argv else "assets/models"
names = argv[1:] or list(MODELS)
for name in names:
    MODELS[name](os.path.join(out_dir, name + ".glb"))
    print("built", name)
