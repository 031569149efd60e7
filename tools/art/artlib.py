# Shared helpers for the art scripts run by Blender (headless): an empty scene, materials, mesh
# parts added to one bmesh, and the .glb export with the settings the game's loader expects.
#
# Colours are given as the game shows them (the same numbers as a material's "color" in the
# content): the runtime uses a glTF base colour factor unconverted, so no colour-space change here.
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector


def script_args():
    """The arguments after Blender's own '--', e.g. ['--out', 'content/Resources/Models']."""
    argv = sys.argv
    return argv[argv.index("--") + 1 :] if "--" in argv else []


def out_dir(default="content/Resources/Models"):
    args = script_args()
    out = args[args.index("--out") + 1] if "--out" in args else default
    os.makedirs(out, exist_ok=True)
    return out


def empty_scene(fps=30):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = fps
    return scene


def material(name, colour, emissive=None, metallic=0.0, roughness=0.7):
    """A Principled material; its base colour is exported as the glTF base colour factor."""
    mat = bpy.data.materials.get(name) or bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour[:3], 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emissive:
        bsdf.inputs["Emission"].default_value = (*emissive[:3], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    mat.diffuse_color = (*colour[:3], 1.0)
    return mat


class Parts:
    """Builds one mesh from simple solids. Each solid has a material slot and, for a skinned
    character, the one bone that moves it (rigid weights: armour plates on a figure)."""

    def __init__(self, materials, bones=None, detail=1.0):
        self.detail = detail  # rounder tubes and balls where a figure is seen up close
        self.bm = bmesh.new()
        self.materials = list(materials)
        self.bones = list(bones or [])
        self.deform = self.bm.verts.layers.deform.verify() if self.bones else None

    def _finish(self, verts, mat, bone, smooth):
        faces = {f for v in verts for f in v.link_faces}
        index = self.materials.index(mat)
        for f in faces:
            f.material_index = index
            f.smooth = smooth
        if self.deform is not None:
            group = self.bones.index(bone)
            for v in verts:
                v[self.deform][group] = 1.0
        return verts

    def box(self, centre, size, mat, bone=None, rot=None, taper=(1.0, 1.0)):
        """A box of `size` at `centre`; `taper` scales its top face (x, y) for wedge shapes."""
        m = Matrix.Diagonal((*size, 1.0))
        verts = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)["verts"]
        for v in verts:
            if v.co.z > 0:
                v.co.x *= taper[0]
                v.co.y *= taper[1]
        place = Matrix.Translation(Vector(centre)) @ (rot.to_4x4() if rot else Matrix())
        bmesh.ops.transform(self.bm, matrix=place, verts=verts)
        return self._finish(verts, mat, bone, False)

    def tube(self, p0, p1, r0, r1, mat, bone=None, segments=10, smooth=True):
        """A tapered cylinder from point p0 (radius r0) to p1 (radius r1)."""
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        segments = max(3, round(segments * self.detail))
        verts = bmesh.ops.create_cone(
            self.bm, cap_ends=True, segments=segments, radius1=r0, radius2=r1, depth=axis.length
        )["verts"]
        turn = Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        bmesh.ops.transform(
            self.bm, matrix=Matrix.Translation((p0 + p1) / 2) @ turn, verts=verts
        )
        return self._finish(verts, mat, bone, smooth)

    def ball(self, centre, radii, mat, bone=None, segments=12, rings=8, smooth=True):
        segments, rings = round(segments * self.detail), max(3, round(rings * self.detail))
        m = Matrix.Diagonal((*radii, 1.0))
        verts = bmesh.ops.create_uvsphere(
            self.bm, u_segments=segments, v_segments=rings, radius=1.0, matrix=m
        )["verts"]
        bmesh.ops.transform(self.bm, matrix=Matrix.Translation(Vector(centre)), verts=verts)
        return self._finish(verts, mat, bone, smooth)

    def cone(self, base, tip, r, mat, bone=None, segments=6):
        return self.tube(base, tip, r, 0.0, mat, bone, segments, smooth=False)

    def torus(self, centre, major, minor, mat, bone=None, segments=16, sides=6, rot=None):
        """A ring in the XY plane (turned by `rot`), e.g. a coin's rim or a portal's frame."""
        import math

        verts_all = []
        rings = []
        for i in range(segments):
            a = 2 * math.pi * i / segments
            ring = []
            for j in range(sides):
                b = 2 * math.pi * j / sides
                rr = major + minor * math.cos(b)
                ring.append(
                    self.bm.verts.new((rr * math.cos(a), rr * math.sin(a), minor * math.sin(b)))
                )
            rings.append(ring)
            verts_all += ring
        for i in range(segments):
            a, b = rings[i], rings[(i + 1) % segments]
            for j in range(sides):
                k = (j + 1) % sides
                self.bm.faces.new((a[j], b[j], b[k], a[k]))
        place = Matrix.Translation(Vector(centre)) @ (rot.to_4x4() if rot else Matrix())
        bmesh.ops.transform(self.bm, matrix=place, verts=verts_all)
        return self._finish(verts_all, mat, bone, True)

    def to_object(self, name):
        mesh = bpy.data.meshes.new(name)
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for mat in self.materials:
            mesh.materials.append(mat)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for bone in self.bones:
            obj.vertex_groups.new(name=bone)
        return obj


def triangle_count(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


def export_glb(path, objects, animations=True):
    bpy.ops.object.select_all(action="DESELECT")
    for obj in objects:
        obj.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        use_selection=True,
        export_texcoords=True,
        export_normals=True,
        export_colors=False,
        export_materials="EXPORT",
        export_cameras=False,
        export_lights=False,
        export_extras=False,
        export_yup=True,
        export_apply=False,
        export_animations=animations,
        export_frame_range=False,
        export_force_sampling=True,
        export_optimize_animation_size=True,
        export_nla_strips=True,
        export_def_bones=False,
        export_skins=True,
        export_all_influences=False,
        export_morph=False,
    )
    print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))
