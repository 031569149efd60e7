# Renders an exported .glb with Cycles (CPU) into a PNG with a transparent background: the
# hero-selection card figures, and pictures to look at a character's clips while working on it.
#   blender -b --factory-startup -P tools/art/render_model.py -- \
#       --model content/Resources/Models/MDL_heroMelee.glb --out card.png \
#       [--pose attack1:0.4] [--size 512x640] [--turn -25] [--samples 24]
# The model is read back through Blender's glTF importer, so a picture also proves the file loads.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402
from mathutils import Vector  # noqa: E402

import artlib  # noqa: E402


def arg(name, default):
    args = artlib.script_args()
    return args[args.index(name) + 1] if name in args else default


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def main():
    model, out = arg("--model", None), arg("--out", None)
    pose = arg("--pose", "idle:0")
    width, height = (int(v) for v in arg("--size", "512x640").split("x"))
    turn = float(arg("--turn", "-25"))
    samples = int(arg("--samples", "24"))

    artlib.empty_scene()
    # Debian's Blender 3.4 importer still spells numpy's bool the old way.
    import warnings

    import numpy

    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        if not hasattr(numpy, "bool"):
            numpy.bool = bool
    bpy.ops.import_scene.gltf(filepath=model)
    # The game shows the files' colours as they are; Blender's renderer treats them as linear,
    # so they are turned into linear values for the picture to match the game.
    for mat in bpy.data.materials:
        if not mat.use_nodes:
            continue
        for node in mat.node_tree.nodes:
            if node.type == "BSDF_PRINCIPLED":
                col = node.inputs["Base Color"].default_value
                node.inputs["Base Color"].default_value = (*[srgb_to_linear(c) for c in col[:3]], 1)
    arm = next((o for o in bpy.data.objects if o.type == "ARMATURE"), None)
    meshes = [o for o in bpy.data.objects if o.type == "MESH"]
    root = arm or meshes[0]
    root.rotation_mode = "XYZ"
    root.rotation_euler.z += math.radians(turn)
    scene = bpy.context.scene
    if arm and ":" in pose:
        name, t = pose.split(":")
        action = next(a for a in bpy.data.actions if a.name == name or a.name.startswith(name + "_"))
        arm.animation_data_create()
        for track in list(arm.animation_data.nla_tracks):
            arm.animation_data.nla_tracks.remove(track)
        arm.animation_data.action = action
        start, end = action.frame_range
        scene.frame_set(int(round(start + float(t) * (end - start))))

    # Frame the figure's bounds.
    bpy.context.view_layer.update()
    lo = Vector((1e9,) * 3)
    hi = Vector((-1e9,) * 3)
    deps = bpy.context.evaluated_depsgraph_get()
    for m in meshes:
        ev = m.evaluated_get(deps)
        for v in ev.to_mesh().vertices:
            w = m.matrix_world @ v.co
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    # A figure is framed on its own middle (a weapon held out may leave the picture); a prop on
    # its bounds.
    centre = (lo + hi) / 2
    if arm:
        centre.x, centre.y = root.location.x, root.location.y
        size = hi.z - lo.z
    else:
        size = max(hi.z - lo.z, (hi.x - lo.x) * height / width, (hi.y - lo.y) * height / width)

    cam_data = bpy.data.cameras.new("Camera")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = size * 1.12 * max(1.0, width / height)
    cam = bpy.data.objects.new("Camera", cam_data)
    scene.collection.objects.link(cam)
    direction = Vector((0.0, -1.0, 0.22)).normalized()
    cam.location = centre + direction * 10
    cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam

    for name, rot, energy in (("Key", (50, 10, -35), 4.0), ("Fill", (60, 0, 140), 1.2), ("Rim", (20, 0, 180), 3.0)):
        light = bpy.data.lights.new(name, "SUN")
        light.energy = energy
        obj = bpy.data.objects.new(name, light)
        obj.rotation_euler = [math.radians(a) for a in rot]
        scene.collection.objects.link(obj)
    world = bpy.data.worlds.new("World")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.25, 0.28, 0.35, 1)
    scene.world = world

    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 4
    scene.render.film_transparent = True
    scene.render.resolution_x, scene.render.resolution_y = width, height
    scene.render.resolution_percentage = 100
    scene.view_settings.view_transform = "Standard"
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.render.image_settings.compression = 100
    scene.render.filepath = os.path.abspath(out)
    bpy.ops.render.render(write_still=True)


main()
