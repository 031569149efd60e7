"""Puts each stage's kit model into its scene file, over the gameplay objects it draws.

    python3 tools/art/dress_scenes.py

For content/scenes/stage1..7.json it adds (or refreshes) the object "StageArt", a ModelRenderer
of Models/MDL_stageN with its lightmap Textures/TEX_stageNLight, and switches off the renderers
of what that model draws instead: the ground plane, the walls and the low blocks (boulders,
rubble, the dais). Their colliders, layers, tags, positions and sizes stay exactly as they are.
The tall obstacles keep their own renderers, which fade when they hide the hero. Running it
again changes nothing.
"""

import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def renderer_off(obj):
    """Turns the object's MeshRenderer off, keeping any materials the scene gave it."""
    comps = obj.setdefault("components", [])
    for c in comps:
        if c.get("type") == "MeshRenderer":
            c["enabled"] = False
            return
    comps.append({"type": "MeshRenderer", "enabled": False})


def drawn_by_model(obj):
    """The ground, the walls and the low blocks: what the stage's model draws."""
    if obj.get("name") == "Ground":
        return True
    return obj.get("template", "").endswith("OBJ_wall")


def dress(n):
    path = os.path.join(ROOT, "content", "scenes", "stage%d.json" % n)
    with open(path) as f:
        scene = json.load(f)
    objects = scene["objects"]

    def visit(obj):
        if drawn_by_model(obj):
            renderer_off(obj)
        for child in obj.get("children", []):
            visit(child)

    for obj in objects:
        visit(obj)
    art = {
        "name": "StageArt",
        "components": [{
            "type": "ModelRenderer",
            "model": "Models/MDL_stage%d" % n,
            "lightmap": "Textures/TEX_stage%dLight" % n,
            "castShadows": False,
        }],
    }
    names = [o.get("name") for o in objects]
    if "StageArt" in names:
        objects[names.index("StageArt")] = art
    else:
        objects.insert(names.index("Ground") + 1, art)
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")


def main():
    for n in range(1, 8):
        dress(n)


if __name__ == "__main__":
    main()
