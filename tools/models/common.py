# common.py: what every model script shares: an empty scene, materials, weathering by vertex colour, generated
# textures, bone weights by distance, pose keys and the export. Blender's axes: Z up, the model faces -Y.
import math
import os
import random

import bpy
import bmesh
import numpy as np
from mathutils import Matrix, Quaternion, Vector

FPS = 30


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0  # clips start at 0 s
    random.seed(1)


def material(name, color, roughness=0.8, metallic=0.0, emission=None, texture=None, alpha_clip=None):
    """A metallic-roughness material; texture is an image for the base colour in place of color (its alpha cuts
    out when alpha_clip is set)."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nodes = m.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color, 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    m.use_backface_culling = texture is None  # cloth and hair cards show both faces
    if texture is not None:  # the texture carries the colour: color is ignored
        tex = nodes.new("ShaderNodeTexImage")
        tex.image = texture
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if alpha_clip is not None:
            m.node_tree.links.new(tex.outputs["Alpha"], bsdf.inputs["Alpha"])
            m.blend_method = "CLIP"
            m.alpha_threshold = alpha_clip
    return m


def image(name, rgba):
    """A packed PNG image from an (h, w, 4) array of 0..1 values, first row at the bottom."""
    h, w, _ = rgba.shape
    img = bpy.data.images.new(name, w, h, alpha=True)
    img.pixels.foreach_set(np.clip(rgba, 0, 1).astype(np.float32).ravel())
    img.file_format = "PNG"
    img.pack()
    return img


def noise3(p, scale, seed=0):
    """Smooth deterministic noise in -1..1 at the points p (n, 3): a sum of a few sines."""
    rng = np.random.RandomState(seed)
    total = np.zeros(len(p))
    for octave in range(4):
        d = rng.normal(size=3)
        d /= np.linalg.norm(d)
        f = scale * (2 ** octave)
        total += np.sin(p @ d * f + rng.uniform(0, 6.28)) / (2 ** octave)
    return total / 1.9


def weather(obj, color, variation=0.25, scale=3.0, seed=0, grime=0.35):
    """Vertex colours: the colour darkened by noise (stains) and toward the bottom (dirt); white means no change
    to the material's own colour, so colour holds the tint relative to it."""
    mesh = obj.data
    pts = np.array([obj.matrix_world @ v.co for v in mesh.vertices])
    n = noise3(pts, scale, seed)
    zmin, zmax = pts[:, 2].min(), pts[:, 2].max()
    height = (pts[:, 2] - zmin) / max(zmax - zmin, 1e-6)
    shade = 1.0 - variation * (0.5 + 0.5 * n) - grime * np.clip(0.25 - height, 0, 1) * 2
    shade = np.clip(shade, 0.2, 1.0)
    attr = mesh.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    cols = np.zeros((len(pts), 4))
    cols[:, :3] = np.outer(shade, color)
    cols[:, 3] = 1
    attr.data.foreach_set("color", cols.astype(np.float32).ravel())


def new_object(name, bm, mat=None):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    if mat is not None:
        mesh.materials.append(mat)
    return obj


def box(name, size, location=(0, 0, 0), mat=None, bevel=0.0):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=size, verts=bm.verts)
    bmesh.ops.translate(bm, vec=location, verts=bm.verts)
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=bm.edges[:] + bm.verts[:], offset=bevel, segments=1, affect="EDGES")
    return new_object(name, bm, mat)


def cylinder(name, radius, depth, location=(0, 0, 0), mat=None, segments=16, axis="Z", radius2=None):
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=depth)
    if axis == "X":
        bmesh.ops.rotate(bm, matrix=Matrix.Rotation(math.pi / 2, 3, "Y"), verts=bm.verts)
    elif axis == "Y":
        bmesh.ops.rotate(bm, matrix=Matrix.Rotation(math.pi / 2, 3, "X"), verts=bm.verts)
    bmesh.ops.translate(bm, vec=location, verts=bm.verts)
    return new_object(name, bm, mat)


def sphere(name, radius, location=(0, 0, 0), mat=None, segments=12, rings=8, scale=(1, 1, 1)):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=radius)
    bmesh.ops.scale(bm, vec=scale, verts=bm.verts)
    bmesh.ops.translate(bm, vec=location, verts=bm.verts)
    return new_object(name, bm, mat)


def lathe(name, profile, segments=16, mat=None, cap=True, uv=False):
    """A surface of revolution about Z from (radius, z) pairs, top to bottom; UVs run around (u) and down (v)."""
    bm = bmesh.new()
    rings = []
    for r, z in profile:
        ring = [bm.verts.new((r * math.cos(2 * math.pi * i / segments), r * math.sin(2 * math.pi * i / segments), z))
                for i in range(segments)]
        rings.append(ring)
    uv_layer = bm.loops.layers.uv.new("UVMap") if uv else None
    for k in range(len(rings) - 1):
        for i in range(segments):
            j = (i + 1) % segments
            f = bm.faces.new((rings[k][i], rings[k][j], rings[k + 1][j], rings[k + 1][i]))
            if uv_layer:
                us = (i / segments, (i + 1) / segments, (i + 1) / segments, i / segments)
                vs = (k, k, k + 1, k + 1)
                for loop, u, v in zip(f.loops, us, vs):
                    loop[uv_layer].uv = (u, 1 - v / (len(rings) - 1))
    if cap:
        bm.faces.new(rings[0][::-1])
        bm.faces.new(rings[-1])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return new_object(name, bm, mat)


def join(name, objects):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    return obj


def smooth(obj):
    for p in obj.data.polygons:
        p.use_smooth = True


def parent(child, parent_obj, keep=True):
    child.parent = parent_obj
    if keep:
        child.matrix_parent_inverse = parent_obj.matrix_world.inverted()


def triangles(obj):
    obj.data.calc_loop_triangles()
    return len(obj.data.loop_triangles)


# ---- Rigs


def armature(name, bones):
    """bones: (name, head, tail, parent or None) in order; returns the armature object."""
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, head, tail, par in bones:
        b = arm.edit_bones.new(bname)
        b.head, b.tail = head, tail
        b.roll = 0
        if par:
            b.parent = arm.edit_bones[par]
            b.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def _segment_distance(p, a, b):
    ab = b - a
    t = np.clip(((p - a) @ ab) / max(ab @ ab, 1e-9), 0, 1)
    return np.linalg.norm(p - (a + np.outer(t, ab)), axis=1)


def skin(obj, rig, allowed=None, falloff=4.0, keep=3):
    """Weights by distance to each bone (the nearest few, 1 / d^falloff), then the armature modifier."""
    names = [b.name for b in rig.data.bones if allowed is None or b.name in allowed]
    pts = np.array([obj.matrix_world @ v.co for v in obj.data.vertices])
    dist = np.stack([_segment_distance(pts, np.array(rig.matrix_world @ rig.data.bones[n].head_local),
                                       np.array(rig.matrix_world @ rig.data.bones[n].tail_local)) for n in names], 1)
    w = 1.0 / np.maximum(dist, 1e-3) ** falloff
    order = np.argsort(-w, axis=1)[:, :keep]
    groups = {n: obj.vertex_groups.new(name=n) for n in names}
    for vi in range(len(pts)):
        sel = order[vi]
        ws = w[vi, sel] / w[vi, sel].sum()
        for bi, wt in zip(sel, ws):
            if wt > 0.01:
                groups[names[bi]].add([vi], float(wt), "REPLACE")
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    obj.parent = rig


def rigid(obj, rig, bone):
    """The whole object moves with one bone."""
    g = obj.vertex_groups.new(name=bone)
    g.add(list(range(len(obj.data.vertices))), 1.0, "REPLACE")
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    obj.parent = rig


def pose_key(rig, frame, rotations, locations=None):
    """Keys every bone at frame: rotations maps bone -> (axis, degrees) pairs about the armature's axes
    ("X", "Y", "Z"), applied in order; bones not named are keyed at rest."""
    for pb in rig.pose.bones:
        q = Quaternion()
        rest = pb.bone.matrix_local.to_quaternion()
        for axis, deg in rotations.get(pb.name, ()):
            world = Quaternion(Vector({"X": (1, 0, 0), "Y": (0, 1, 0), "Z": (0, 0, 1)}[axis]), math.radians(deg))
            q = (rest.inverted() @ world @ rest) @ q
        pb.rotation_quaternion = q
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        loc = (locations or {}).get(pb.name)
        pb.location = rest.inverted() @ Vector(loc) if loc else Vector((0, 0, 0))
        pb.keyframe_insert("location", frame=frame)


def clip(rig, name, keys, interpolation="LINEAR"):
    """An action of pose keys [(seconds, rotations, locations)], on an NLA track of its name (one glTF
    animation each)."""
    if rig.animation_data is None:
        rig.animation_data_create()
    act = bpy.data.actions.new(name)
    rig.animation_data.action = act
    for t, rot, loc in keys:
        pose_key(rig, round(t * FPS), rot, loc)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = interpolation
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    rig.animation_data.action = None


def _position_key(co):
    return (round(co.x, 5), round(co.y, 5), round(co.z, 5))


def _sort(elements, key):
    """Sorts a bmesh sequence by any key (bmesh itself takes only numbers)."""
    elements.index_update()
    rank = {e.index: r for r, e in enumerate(sorted(elements, key=key))}
    elements.sort(key=lambda e: rank[e.index])


def triangulate_all():
    """Quads split along a fixed diagonal (left to the exporter, the split of a bent quad varies between runs), then
    vertices and triangles put in an order of their positions: joining and splitting do not keep one order from run
    to run, and the exported triangles and the normals summed over them follow it."""
    for obj in bpy.context.scene.objects:
        if obj.type != "MESH":
            continue
        bm = bmesh.new()
        bm.from_mesh(obj.data)
        bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
        _sort(bm.verts, lambda v: _position_key(v.co))
        _sort(bm.faces, lambda f: (f.material_index, sorted(_position_key(v.co) for v in f.verts)))
        bm.to_mesh(obj.data)
        bm.free()


def export(path, animations=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    triangulate_all()
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                              export_colors=True, export_animations=animations, export_skins=animations,
                              export_force_sampling=True, export_frame_step=1, export_extras=False,
                              export_cameras=False, export_lights=False, export_image_format="AUTO",
                              export_nla_strips=True, export_def_bones=False)
