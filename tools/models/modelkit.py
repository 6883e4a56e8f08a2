"""Building blocks of the game's model scripts, run inside Blender (blender -b --python tools/models/X.py).

Every script describes its model in the game's own axes (x to the model's right, y up, z forward, metres),
so positions can be read straight from the templates; this module turns them into Blender's axes (z up,
the model facing -y) so the glTF exporter writes a file the game reads back in its axes. Parts are
meshes built from bevelled boxes, cylinders and spheres, box-projected for UVs, with named materials: a
material named like one in assets/materials/ is that asset in the game (skins reach the model through it).
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# The game's axes to Blender's: x' = -x, y' = -z, z' = y. A mirror (determinant -1), so faces are
# turned back after the change.
TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))
UV_METRES = 0.6  # one texture repeat per 60 cm, close to what the old primitives showed
# Round parts use this share of the segments their scripts ask for: the heaviest moment of the game
# draws every character twice more for the sun's two shadow cascades.
DETAIL = 0.75


def _segments(n, least=6):
    return max(least, int(round(n * DETAIL)))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 60  # every key time of the game's clips falls on a frame
    scene.frame_start = 0
    scene.frame_end = 0


_materials = {}


def material(name, color=(0.8, 0.8, 0.8), metallic=0.0, roughness=0.5, emissive=None, strength=1.0):
    """A named Principled material, made once per name."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_backface_culling = True  # closed shapes: exported single-sided
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (color[0], color[1], color[2], 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emissive is not None:
        bsdf.inputs["Emission"].default_value = (emissive[0], emissive[1], emissive[2], 1.0)
        bsdf.inputs["Emission Strength"].default_value = strength
    _materials[name] = m
    return m


class Shape:
    """Triangles and quads of one part in the game's axes, relative to the part's origin."""

    def __init__(self):
        self.verts = []
        self.faces = []
        self.face_materials = []
        self.materials = []

    def _material_index(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _take(self, bm, mat, matrix):
        bm.transform(matrix)
        base = len(self.verts)
        index = self._material_index(mat)
        self.verts.extend(tuple(v.co) for v in bm.verts)
        for f in bm.faces:
            self.faces.append(tuple(base + v.index for v in f.verts))
            self.face_materials.append(index)
        bm.free()

    def box(self, centre, size, mat, bevel=0.0, segments=2, rotate=None):
        """A box `size` (x, y, z) at `centre`; `bevel` rounds its edges (metres)."""
        bm = bmesh.new()
        bmesh.ops.create_cube(bm, size=1.0)
        bm.transform(Matrix.Diagonal((size[0], size[1], size[2], 1.0)))
        if bevel > 0:
            bmesh.ops.bevel(bm, geom=list(bm.verts) + list(bm.edges), offset=bevel, segments=segments,
                            profile=0.5, affect='EDGES', clamp_overlap=True)
        bm.verts.index_update()
        self._take(bm, mat, _placed(centre, rotate))

    def cylinder(self, centre, radius, length, mat, axis='y', segments=16, radius_end=None, rotate=None):
        """A capped cylinder (or a cone frustum with `radius_end`) of `length` along `axis`."""
        bm = bmesh.new()
        bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=_segments(segments), radius1=radius,
                              radius2=radius if radius_end is None else radius_end, depth=length)
        # create_cone builds along z; turn it onto the wanted axis of the game's space.
        turn = {'y': Matrix.Rotation(-math.pi / 2, 4, 'X'), 'x': Matrix.Rotation(math.pi / 2, 4, 'Y'),
                'z': Matrix.Identity(4)}[axis]
        bm.transform(turn)
        bm.verts.index_update()
        self._take(bm, mat, _placed(centre, rotate))

    def sphere(self, centre, radius, mat, scale=(1, 1, 1), segments=16, rings=8):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=_segments(segments), v_segments=_segments(rings, 4), radius=radius)
        bm.transform(Matrix.Diagonal((scale[0], scale[1], scale[2], 1.0)))
        bm.verts.index_update()
        self._take(bm, mat, _placed(centre, None))

    def wedge(self, centre, size, mat, taper=0.5):
        """A box whose top is `taper` times as deep as its bottom, sloping at the front (armour, noses)."""
        bm = bmesh.new()
        bmesh.ops.create_cube(bm, size=1.0)
        for v in bm.verts:
            if v.co.y > 0 and v.co.z > 0:
                v.co.z = -0.5 + taper
        bm.transform(Matrix.Diagonal((size[0], size[1], size[2], 1.0)))
        bm.verts.index_update()
        self._take(bm, mat, _placed(centre, None))

    def merge(self, other, offset=(0, 0, 0)):
        """Adds another shape's faces, moved by `offset`: parts that never move apart share one mesh
        (and one draw per material)."""
        base = len(self.verts)
        self.verts.extend((v[0] + offset[0], v[1] + offset[1], v[2] + offset[2]) for v in other.verts)
        remap = [self._material_index(m) for m in other.materials]
        for f, mi in zip(other.faces, other.face_materials):
            self.faces.append(tuple(base + i for i in f))
            self.face_materials.append(remap[mi])

    def triangles(self):
        return sum(len(f) - 2 for f in self.faces)


def _placed(centre, rotate):
    m = Matrix.Translation(Vector(centre))
    if rotate is not None:
        # (x, y, z) degrees in the game's axes, applied z, then y, then x as the templates do.
        rx, ry, rz = (math.radians(a) for a in rotate)
        m = m @ Matrix.Rotation(ry, 4, 'Y') @ Matrix.Rotation(rx, 4, 'X') @ Matrix.Rotation(rz, 4, 'Z')
    return m


def part(name, position=(0, 0, 0), shape=None, parent=None, smooth_angle=40.0, same_as=None):
    """An object of the model: a node named `name` at `position` (game axes, relative to its parent),
    with `shape` as its mesh, or the mesh of the object `same_as` (one mesh the game instances for both:
    left and right legs, four wheels), or empty."""
    data = same_as.data if same_as is not None else None
    if data is None and shape is not None and shape.faces:
        data = bpy.data.meshes.new(name)
        to_blender = TO_BLENDER.to_3x3()
        verts = [tuple(to_blender @ Vector(v)) for v in shape.verts]
        # The mirror turned every face inside out: reverse each corner list.
        faces = [tuple(reversed(f)) for f in shape.faces]
        data.from_pydata(verts, [], faces)
        for m in shape.materials:
            data.materials.append(m)
        for poly, index in zip(data.polygons, shape.face_materials):
            poly.material_index = index
            poly.use_smooth = True
        data.use_auto_smooth = True
        data.auto_smooth_angle = math.radians(smooth_angle)
        _box_uvs(data, shape)
        data.validate()
        data.update()
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    obj.location = TO_BLENDER.to_3x3() @ Vector(position)
    obj.rotation_mode = 'QUATERNION'
    return obj


def _box_uvs(data, shape):
    """Box projection in the game's axes: each face takes the two coordinates across its normal."""
    layer = data.uv_layers.new(name="UVMap")
    for poly in data.polygons:
        corners = [shape.verts[data.loops[li].vertex_index] for li in poly.loop_indices]
        a, b, c = (Vector(corners[0]), Vector(corners[1]), Vector(corners[2]))
        n = (b - a).cross(c - a)
        axis = max(range(3), key=lambda i: abs(n[i]))
        u_axis, v_axis = {0: (2, 1), 1: (0, 2), 2: (0, 1)}[axis]
        for li, co in zip(poly.loop_indices, corners):
            layer.data[li].uv = (co[u_axis] / UV_METRES, 1.0 - co[v_axis] / UV_METRES)


def animate(obj, action_name, keys, path):
    """Keyframes of one object: `keys` is a list of (frame, value) in the game's axes; `path` is
    'location' or 'rotation' (Euler degrees in the game's axes)."""
    if obj.animation_data is None:
        obj.animation_data_create()
    action = bpy.data.actions.get(action_name) or bpy.data.actions.new(action_name)
    obj.animation_data.action = action
    for frame, value in keys:
        if path == 'location':
            obj.location = TO_BLENDER.to_3x3() @ Vector(value)
            obj.keyframe_insert('location', frame=frame)
        else:
            rx, ry, rz = (math.radians(a) for a in value)
            game = Matrix.Rotation(ry, 3, 'Y') @ Matrix.Rotation(rx, 3, 'X') @ Matrix.Rotation(rz, 3, 'Z')
            m = TO_BLENDER.to_3x3()
            obj.rotation_quaternion = (m @ game @ m.inverted()).to_quaternion()
            obj.keyframe_insert('rotation_quaternion', frame=frame)


REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def clip(name, tracks):
    """One animation of the model, authored like the game's clips: `tracks` maps an object to
    {"position": [(seconds, (x, y, z)), ...], "rotation": [(seconds, (x, y, z) degrees), ...]} in the
    game's axes. Each object's keys go on an NLA track named `name`, which the exporter merges with the
    other objects' tracks of that name into one glTF animation."""
    fps = bpy.context.scene.render.fps
    for obj, curves in tracks.items():
        if obj.animation_data is None:
            obj.animation_data_create()
        rest_location = obj.location.copy()
        rest_rotation = obj.rotation_quaternion.copy()
        action = bpy.data.actions.new(name + "_" + obj.name)
        obj.animation_data.action = action
        for path, keys in curves.items():
            for seconds, value in keys:
                frame = seconds * fps
                if path == "position":
                    obj.location = TO_BLENDER.to_3x3() @ Vector(value)
                    obj.keyframe_insert("location", frame=frame)
                else:
                    rx, ry, rz = (math.radians(a) for a in value)
                    game = Matrix.Rotation(ry, 3, 'Y') @ Matrix.Rotation(rx, 3, 'X') @ Matrix.Rotation(rz, 3, 'Z')
                    m = TO_BLENDER.to_3x3()
                    obj.rotation_quaternion = (m @ game @ m.inverted()).to_quaternion()
                    obj.keyframe_insert("rotation_quaternion", frame=frame)
        for fcurve in action.fcurves:
            for point in fcurve.keyframe_points:
                point.interpolation = 'LINEAR'  # the game's clips interpolate linearly
        track = obj.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, int(action.frame_range[0]), action)
        obj.animation_data.action = None
        obj.location = rest_location
        obj.rotation_quaternion = rest_rotation


def export(name, folder="assets/models"):
    """Writes <folder>/<name>.glb (a folder of the repository), or into $VELSTRAND_MODELS_OUT when
    tools/models/build.py regenerates the models to compare them with the committed files."""
    destination = folder + "/" + name + ".glb"
    out_dir = os.environ.get("VELSTRAND_MODELS_OUT") or os.path.join(REPO, folder)
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.abspath(os.path.join(out_dir, name + ".glb"))
    bpy.ops.export_scene.gltf(filepath=path, export_format='GLB', export_yup=True, export_apply=False,
                              export_texcoords=True, export_normals=True, export_materials='EXPORT',
                              export_cameras=False, export_lights=False, export_extras=False,
                              export_animations=True, use_selection=False)
    tris = sum(len(p.vertices) - 2 for o in bpy.data.objects if o.type == 'MESH' for p in o.data.polygons)
    print(f"modelkit: wrote {path} for {destination} ({tris} triangles)")


def wheel(shape, centre, radius, width, tyre, rim, segments=20):
    """A wheel turning about x: a tyre with a tread lip, a dished rim and a hub."""
    x, y, z = centre
    shape.cylinder((x, y, z), radius, width, tyre, axis='x', segments=segments)
    shape.cylinder((x, y, z), radius * 0.9, width * 1.08, tyre, axis='x', segments=segments)
    shape.cylinder((x, y, z), radius * 0.62, width * 1.12, rim, axis='x', segments=segments)
    shape.cylinder((x, y, z), radius * 0.22, width * 1.3, rim, axis='x', segments=10)
    for i in range(5):
        a = i * 2 * math.pi / 5
        shape.box((x, y + math.sin(a) * radius * 0.38, z + math.cos(a) * radius * 0.38),
                  (width * 1.16, radius * 0.12, radius * 0.12), rim)
