# ghost.py: Ovelka, a tall thin pale woman (2.1 m) in a long torn dress, long black hair over her face, bare grey
# feet with anklet bells and long fingers; rigged, with "Idle", "Patrol", "Chase", "Attack" and "JumpScare".
import math

import bmesh
import numpy as np

import common as c

BONES = [
    ("Hips", (0, 0, 1.05), (0, 0, 1.2), None),
    ("Spine", (0, 0, 1.2), (0, 0, 1.45), "Hips"),
    ("Chest", (0, 0, 1.45), (0, 0, 1.68), "Spine"),
    ("Neck", (0, 0, 1.68), (0, -0.01, 1.8), "Chest"),
    ("Head", (0, -0.01, 1.8), (0, -0.01, 2.05), "Neck"),
]
for side, s in (("L", 1), ("R", -1)):
    BONES += [
        ("Shoulder." + side, (0.03 * s, 0, 1.64), (0.17 * s, 0, 1.64), "Chest"),
        ("UpperArm." + side, (0.17 * s, 0, 1.64), (0.21 * s, 0, 1.3), "Shoulder." + side),
        ("Forearm." + side, (0.21 * s, 0, 1.3), (0.24 * s, -0.02, 0.97), "UpperArm." + side),
        ("Hand." + side, (0.24 * s, -0.02, 0.97), (0.25 * s, -0.03, 0.87), "Forearm." + side),
        ("Fingers." + side, (0.25 * s, -0.03, 0.87), (0.255 * s, -0.035, 0.72), "Hand." + side),
        ("Thigh." + side, (0.085 * s, 0, 1.02), (0.095 * s, 0, 0.56), "Hips"),
        ("Shin." + side, (0.095 * s, 0, 0.56), (0.1 * s, 0.02, 0.1), "Thigh." + side),
        ("Foot." + side, (0.1 * s, 0.02, 0.1), (0.1 * s, -0.13, 0.02), "Shin." + side),
    ]


def body(mat):
    """Limbs and torso as a skin-modifier tube along the bones, smoothed once."""
    bm = bmesh.new()
    radius = {}
    verts = {}

    def v(key, co, r):
        if key not in verts:
            verts[key] = bm.verts.new(co)
            verts[key].index = len(radius)
            radius[key] = r
        return verts[key]

    def edge(a, b):
        bm.edges.new((verts[a], verts[b]))

    v("hip", (0, 0, 1.02), 0.11)
    v("waist", (0, 0, 1.25), 0.085)
    v("chest", (0, 0, 1.5), 0.1)
    v("neck0", (0, 0, 1.66), 0.05)
    v("neck1", (0, -0.01, 1.8), 0.04)
    edge("hip", "waist"), edge("waist", "chest"), edge("chest", "neck0"), edge("neck0", "neck1")
    for side, s in (("L", 1), ("R", -1)):
        v("sh" + side, (0.16 * s, 0, 1.63), 0.04)
        v("el" + side, (0.21 * s, 0, 1.3), 0.028)
        v("wr" + side, (0.24 * s, -0.02, 0.97), 0.022)
        v("pa" + side, (0.25 * s, -0.03, 0.88), 0.026)
        v("hk" + side, (0.08 * s, 0, 1.0), 0.07)
        v("kn" + side, (0.095 * s, 0, 0.56), 0.045)
        v("an" + side, (0.1 * s, 0.02, 0.1), 0.032)
        v("to" + side, (0.1 * s, -0.12, 0.025), 0.025)
        edge("chest", "sh" + side), edge("sh" + side, "el" + side), edge("el" + side, "wr" + side)
        edge("wr" + side, "pa" + side)
        edge("hip", "hk" + side), edge("hk" + side, "kn" + side), edge("kn" + side, "an" + side)
        edge("an" + side, "to" + side)
        # Long thin fingers, fanned a little.
        for k, dx in enumerate((-0.018, -0.006, 0.006, 0.018)):
            tip = "fi%s%d" % (side, k)
            v(tip, ((0.25 + dx) * s, -0.035 - 0.004 * k, 0.70 + abs(dx)), 0.006)
            edge("pa" + side, tip)
    index = {key: vert.index for key, vert in verts.items()}
    obj = c.new_object("Body", bm, mat)
    obj.modifiers.new("Skin", "SKIN")
    for key, i in index.items():
        obj.data.skin_vertices[""].data[i].radius = (radius[key], radius[key])
    obj.data.skin_vertices[""].data[index["hip"]].use_root = True
    obj.modifiers.new("Smooth", "SUBSURF").levels = 1
    apply_modifiers(obj)
    head = c.sphere("Head", 0.095, (0, -0.015, 1.9), mat, 16, 12, scale=(0.85, 0.95, 1.15))
    obj = c.join("Body", [obj, head])
    c.smooth(obj)
    return obj


def apply_modifiers(obj):
    import bpy
    bpy.context.view_layer.objects.active = obj
    for m in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


def torn_texture(size=128, seed=3):
    """Cloth: off-white with stains, a ragged hem and holes cut out by alpha (v = 0 at the hem)."""
    u = np.linspace(0, 1, size, endpoint=False)
    uu, vv = np.meshgrid(u, u)
    pts = np.stack([np.cos(uu * 2 * math.pi), np.sin(uu * 2 * math.pi), vv * 4], -1).reshape(-1, 3)
    n = c.noise3(pts, 3.0, seed).reshape(size, size)
    hem = 0.12 + 0.1 * (0.5 + 0.5 * c.noise3(pts, 9.0, seed + 1).reshape(size, size))
    alpha = (vv > hem).astype(float)
    holes = c.noise3(pts, 14.0, seed + 2).reshape(size, size)
    alpha *= (holes < 0.82 - 0.5 * np.clip(0.4 - vv, 0, 1)).astype(float)
    shade = 0.62 + 0.12 * n - 0.3 * np.clip(0.45 - vv, 0, 1)
    rgba = np.zeros((size, size, 4))
    rgba[..., 0], rgba[..., 1], rgba[..., 2] = shade, shade * 0.97, shade * 0.9
    rgba[..., 3] = alpha
    return rgba


def hair_texture(size=64, seed=5):
    """Strands: dark lines along v with ragged ends (v = 0 at the tips)."""
    rng = np.random.RandomState(seed)
    rgba = np.zeros((size, size, 4))
    for k in range(26):
        x = rng.uniform(0, size)
        w = rng.uniform(1.5, 3.5)
        end = rng.uniform(0.0, 0.35)
        cols = np.arange(size)
        d = np.abs(((cols - x + size / 2) % size) - size / 2)
        strand = np.clip(1.2 - d / w, 0, 1)
        for row in range(size):
            if row / size >= end:
                rgba[row, :, 3] = np.maximum(rgba[row, :, 3], strand)
    shade = 0.05 + 0.05 * rng.rand(size, size)
    rgba[..., 0], rgba[..., 1], rgba[..., 2] = shade, shade, shade * 1.1
    rgba[..., 3] = (rgba[..., 3] > 0.5).astype(float)
    return rgba


def dress(mat):
    # Chest to the floor, flaring below the knees; long sleeves torn at the elbows and wrists.
    profile = [(0.105, 1.62), (0.12, 1.5), (0.095, 1.3), (0.14, 1.08), (0.17, 0.85), (0.2, 0.6), (0.25, 0.35),
               (0.3, 0.1)]
    skirt = c.lathe("Dress", profile, 24, mat, cap=False, uv=True)
    parts = [skirt]
    for side, s in (("L", 1), ("R", -1)):
        sleeve = c.lathe("Sleeve" + side, [(0.05, 0), (0.04, -0.33), (0.045, -0.62)], 10, mat, cap=False, uv=True)
        turn = c.Vector((0, 0, -1)).rotation_difference(c.Vector((0.055 * s, -0.02, -0.66))).to_matrix().to_4x4()
        sleeve.data.transform(c.Matrix.Translation((0.17 * s, 0, 1.63)) @ turn)
        parts.append(sleeve)
    obj = c.join("Dress", parts)
    c.smooth(obj)
    return obj


def hair(mat):
    """Cards hanging from the crown: over the face to the chest, and down the back."""
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    rng = np.random.RandomState(7)
    cards = 40
    for k in range(cards):
        a = 2 * math.pi * k / cards + rng.uniform(-0.08, 0.08)
        front = math.sin(a) < 0  # -Y is the face
        length = rng.uniform(0.55, 0.75) if front else rng.uniform(0.7, 0.95)
        r0 = 0.075
        top = np.array((r0 * math.cos(a) * 0.9, r0 * math.sin(a) - 0.015, 2.02))
        out = np.array((math.cos(a), math.sin(a), 0))
        side = np.array((-math.sin(a), math.cos(a), 0))
        width = rng.uniform(0.07, 0.1)
        rows = []
        for i in range(7):
            t = i / 6
            bulge = 0.1 * math.sin(min(t * 3.2, math.pi)) + 0.02
            z = top[2] - length * t
            centre = top + out * bulge + np.array((0, 0, z - top[2]))
            if front:
                centre[1] = min(centre[1], -0.105 - 0.05 * t)  # in front of the face and chest
            rows.append((bm.verts.new(centre - side * width / 2), bm.verts.new(centre + side * width / 2), t))
        for i in range(6):
            f = bm.faces.new((rows[i][0], rows[i][1], rows[i + 1][1], rows[i + 1][0]))
            for loop, (uu, vv) in zip(f.loops, ((0, 1 - rows[i][2]), (1, 1 - rows[i][2]),
                                               (1, 1 - rows[i + 1][2]), (0, 1 - rows[i + 1][2]))):
                loop[uv].uv = (uu, vv)
    obj = c.new_object("Hair", bm, mat)
    c.smooth(obj)
    return obj


def bells(mat):
    parts = []
    for side, s in (("L", 1), ("R", -1)):
        for k in range(7):
            a = 2 * math.pi * k / 7
            parts.append(c.sphere("Bell", 0.011, (0.1 * s + 0.04 * math.cos(a), 0.02 + 0.04 * math.sin(a), 0.13),
                                  mat, 6, 4))
        ring = c.lathe("Anklet", [(0.038, 0.145), (0.038, 0.138)], 12, mat, cap=False)
        ring.data.transform(c.Matrix.Translation((0.1 * s, 0.02, 0)))
        parts.append(ring)
    return c.join("Bells", parts)


def key(t, rot, loc=None):
    return (t, rot, loc)


def sym(bone, rots):
    """The same rotations on both sides; rotations about Y and Z change sign on the right."""
    out = {bone + ".L": rots}
    out[bone + ".R"] = [(a, -d if a in ("Y", "Z") else d) for a, d in rots]
    return out


def merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            out[k] = out.get(k, []) + list(v)
    return out


def arms_down(spread=6):
    return merge(sym("UpperArm", [("Y", -spread)]), sym("Fingers", [("X", -8)]))


def clips(rig):
    # Idle: she stands with a slow sway, the head sinking and lifting, the fingers curling.
    idle = []
    for i, t in enumerate((0, 1, 2, 3, 4)):
        s = (-1, 1, -1, 1, -1)[i]
        idle.append(key(t, merge(arms_down(), {"Spine": [("Y", 2 * s)], "Chest": [("X", 4)],
                                               "Neck": [("X", 12 + 3 * s)], "Head": [("Y", 6 * s), ("X", 8)]},
                                 sym("Fingers", [("X", -10 - 6 * s)]))))
    c.clip(rig, "Idle", idle)

    # Patrol: a slow swaying walk, hips rolling, head lolling, arms hanging.
    patrol = []
    period = 2.4
    for i in range(9):
        t = period * i / 8
        ph = 2 * math.pi * i / 8
        sw = math.sin(ph)
        patrol.append(key(t, merge(
            arms_down(8),
            {"Hips": [("Y", 7 * sw), ("Z", 5 * sw)], "Spine": [("Y", -5 * sw), ("X", 6)],
             "Chest": [("X", 4)], "Neck": [("X", 14)], "Head": [("Y", 10 * math.sin(ph + 1)), ("X", 10)],
             "Thigh.L": [("X", -22 * sw)], "Thigh.R": [("X", 22 * sw)],
             "Shin.L": [("X", 25 * max(0.0, -math.cos(ph)))], "Shin.R": [("X", 25 * max(0.0, math.cos(ph)))],
             "UpperArm.L": [("X", 10 * sw)], "UpperArm.R": [("X", -10 * sw)]}),
            {"Hips": (0, 0, -0.02 * abs(math.cos(ph)))}))
    c.clip(rig, "Patrol", patrol)

    # Chase: a lunging, jerky run: bent forward, arms reaching, the head snapping from side to side.
    chase = []
    period = 0.8
    snaps = (18, -14, 22, -20, 18)
    for i in range(5):
        t = period * i / 4
        ph = 2 * math.pi * i / 4
        sw = math.cos(ph)
        chase.append(key(t, merge(
            {"Hips": [("X", 25), ("Z", 8 * sw)], "Spine": [("X", 12)], "Chest": [("X", 6)],
             "Neck": [("X", -25)], "Head": [("Y", snaps[i]), ("X", -10)],
             "Thigh.L": [("X", -50 * sw)], "Thigh.R": [("X", 50 * sw)],
             "Shin.L": [("X", 60 * max(0.0, sw))], "Shin.R": [("X", 60 * max(0.0, -sw))],
             "UpperArm.L": [("X", -75 + 15 * sw), ("Y", -10)], "UpperArm.R": [("X", -75 - 15 * sw), ("Y", 10)],
             "Forearm.L": [("X", -10)], "Forearm.R": [("X", -10)]},
            sym("Fingers", [("X", 20)])), {"Hips": (0, -0.05, -0.06 + 0.04 * abs(math.sin(ph)))}))
    c.clip(rig, "Chase", chase)

    # Attack: arms raised, head tilted, a lean in.
    raised = merge({"Hips": [("X", 8)], "Chest": [("X", 10)], "Neck": [("Y", 25)], "Head": [("Y", 30), ("X", 10)],
                    "UpperArm.L": [("X", -150), ("Y", -25)], "UpperArm.R": [("X", -150), ("Y", 25)],
                    "Forearm.L": [("X", -20)], "Forearm.R": [("X", -20)]}, sym("Fingers", [("X", 35)]))
    c.clip(rig, "Attack", [key(0, arms_down()), key(0.25, raised), key(0.7, merge(raised, {"Chest": [("X", 18)]})),
                           key(1.0, raised)])

    # JumpScare: the close-up pose: leaning into the face, head cocked, fingers spread toward the eyes.
    scare = merge({"Hips": [("X", 15)], "Spine": [("X", 15)], "Chest": [("X", 12)], "Neck": [("Y", 20), ("X", -20)],
                   "Head": [("Y", 35)], "UpperArm.L": [("X", -95), ("Y", -30)], "UpperArm.R": [("X", -95), ("Y", 30)],
                   "Forearm.L": [("X", -25)], "Forearm.R": [("X", -25)]}, sym("Fingers", [("X", -20)]))
    c.clip(rig, "JumpScare", [key(0, scare), key(0.5, merge(scare, {"Head": [("X", 12)]})), key(1.0, scare)])


def build(out):
    c.reset()
    rig = c.armature("Ovelka", BONES)
    skin_mat = c.material("Skin", (0.55, 0.58, 0.6), roughness=0.75)
    cloth = c.image("DressCloth", torn_texture())
    dress_mat = c.material("Dress", (0.85, 0.83, 0.78), roughness=0.95, texture=cloth, alpha_clip=0.5)
    hair_mat = c.material("Hair", (0.04, 0.035, 0.035), roughness=0.6, texture=c.image("HairStrands", hair_texture()),
                          alpha_clip=0.5)
    bell_mat = c.material("Bells", (0.75, 0.58, 0.25), roughness=0.35, metallic=1.0)

    b = body(skin_mat)
    c.weather(b, (1, 1, 1), 0.2, 4.0, seed=1, grime=0.5)
    c.skin(b, rig)
    d = dress(dress_mat)
    c.weather(d, (1, 1, 1), 0.3, 3.0, seed=2, grime=0.6)
    c.skin(d, rig, allowed={"Hips", "Spine", "Chest", "Neck", "Shoulder.L", "Shoulder.R", "UpperArm.L", "UpperArm.R",
                            "Forearm.L", "Forearm.R", "Thigh.L", "Thigh.R", "Shin.L", "Shin.R"})
    h = hair(hair_mat)
    c.skin(h, rig, allowed={"Head", "Neck", "Chest"}, falloff=2)
    bl = bells(bell_mat)
    c.skin(bl, rig, allowed={"Shin.L", "Shin.R"}, keep=1)
    clips(rig)
    for o in (b, d, h, bl):
        print("triangles", o.name, c.triangles(o))
    c.export(out, animations=True)
