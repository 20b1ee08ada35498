# deadbody.py: a man's corpse in a stained shirt and trousers, on the ghost's skeleton; rigged, with "Lie" (on his
# back), "GetUp" (sits up, kneels, stands) and "Drop" (hanging from the ceiling, then falling limp).
import common as c
import ghost


def clothes(shirt_mat, trouser_mat):
    shirt = c.lathe("Shirt", [(0.07, 1.68), (0.14, 1.62), (0.15, 1.45), (0.13, 1.2), (0.135, 1.0)], 16, shirt_mat)
    parts = [shirt]
    for s in (1, -1):
        sleeve = c.lathe("Sleeve", [(0.05, 0), (0.045, -0.3)], 10, shirt_mat, cap=False)
        turn = c.Vector((0, 0, -1)).rotation_difference(c.Vector((0.04 * s, 0, -0.34))).to_matrix().to_4x4()
        sleeve.data.transform(c.Matrix.Translation((0.17 * s, 0, 1.64)) @ turn)
        parts.append(sleeve)
    top = c.join("Shirt", parts)
    legs = []
    for s in (1, -1):
        leg = c.lathe("Leg", [(0.08, 1.03), (0.07, 0.56), (0.05, 0.14)], 12, trouser_mat, cap=False)
        leg.data.transform(c.Matrix.Translation((0.09 * s, 0, 0)))
        legs.append(leg)
    seat = c.lathe("Seat", [(0.001, 1.1), (0.14, 1.06), (0.145, 0.95)], 16, trouser_mat, cap=False)
    bottom = c.join("Trousers", legs + [seat])
    c.smooth(top)
    c.smooth(bottom)
    return top, bottom


def clips(rig):
    limp = ghost.merge(ghost.sym("UpperArm", [("Y", -12)]), ghost.sym("Fingers", [("X", 15)]))
    lying = ghost.merge(limp, {"Hips": [("X", -90)], "Neck": [("Y", 20)], "Head": [("Y", 15)],
                               "Thigh.L": [("Y", -4)], "Thigh.R": [("Y", 6)]})
    down = {"Hips": (0, 0.0, -0.9)}
    c.clip(rig, "Lie", [(0, lying, down), (2, lying, down)])

    sitting = ghost.merge(limp, {"Hips": [("X", -20)], "Spine": [("X", 15)], "Neck": [("X", 30)],
                                 "Thigh.L": [("X", -70)], "Thigh.R": [("X", -70)],
                                 "Shin.L": [("X", 10)], "Shin.R": [("X", 10)]})
    kneeling = ghost.merge(limp, {"Spine": [("X", 20)], "Neck": [("X", 25)], "Head": [("Y", 25)],
                                  "Thigh.L": [("X", -90)], "Shin.L": [("X", 90)],
                                  "Thigh.R": [("X", 10)], "Shin.R": [("X", 100)]})
    standing = ghost.merge(limp, {"Neck": [("X", 25), ("Y", 15)], "Head": [("Y", 20)], "Spine": [("X", 8)]})
    c.clip(rig, "GetUp", [(0, lying, down), (0.8, sitting, {"Hips": (0, -0.1, -0.8)}),
                          (1.8, kneeling, {"Hips": (0, -0.15, -0.45)}), (2.6, standing, None), (3.0, standing, None)])

    hanging = ghost.merge({"UpperArm.L": [("Y", -8)], "UpperArm.R": [("Y", 8)], "Neck": [("X", 40)],
                           "Head": [("X", 10)]}, ghost.sym("Fingers", [("X", 10)]))
    fallen = ghost.merge(limp, {"Hips": [("X", 90)], "Neck": [("Y", -30)], "Head": [("X", -20)],
                                "Thigh.L": [("X", -30)], "Shin.L": [("X", 60)], "UpperArm.L": [("X", -60)]})
    c.clip(rig, "Drop", [(0, hanging, {"Hips": (0, 0, 0.4)}), (0.3, hanging, {"Hips": (0, 0, 0.2)}),
                         (0.6, fallen, {"Hips": (0, 0, -0.85)}), (1.0, fallen, {"Hips": (0, 0, -0.88)})])


def build(out):
    c.reset()
    rig = c.armature("Corpse", ghost.BONES)
    skin_mat = c.material("Skin", (0.42, 0.4, 0.36), roughness=0.7)
    shirt_mat = c.material("Shirt", (0.45, 0.42, 0.36), roughness=1.0)
    trouser_mat = c.material("Trousers", (0.12, 0.11, 0.1), roughness=0.95)
    b = ghost.body(skin_mat)
    c.weather(b, (1, 1, 1), 0.35, 5.0, seed=301, grime=0.4)
    c.skin(b, rig)
    top, bottom = clothes(shirt_mat, trouser_mat)
    c.weather(top, (1.0, 0.85, 0.8), 0.5, 6.0, seed=302, grime=0.3)  # stains
    c.weather(bottom, (1, 1, 1), 0.3, 4.0, seed=303, grime=0.5)
    c.skin(top, rig, allowed={"Hips", "Spine", "Chest", "Neck", "Shoulder.L", "Shoulder.R", "UpperArm.L",
                              "UpperArm.R"})
    c.skin(bottom, rig, allowed={"Hips", "Thigh.L", "Thigh.R", "Shin.L", "Shin.R"})
    clips(rig)
    c.export(out, animations=True)
