"""The stages' static dressing: one model a stage, built from the theme's kit pieces, with its
lightmap baked by Cycles.

    blender -b --factory-startup -P tools/art/stage_kit.py -- [STAGE ...] [--samples N]

For each stage (1..7, default all) it reads content/scenes/stageN.json, puts kit pieces over the
gameplay objects there (the floor over the ground, walls with plinths, trims, pilasters and cap
stones over the wall boxes, plinths at the foot of the tall obstacles, rocks and steps over the
low blocks), adds the theme's props and an apron of ground beyond the walls so the view never
runs out of world, and writes:
  content/Resources/Models/MDL_stageN.glb        the merged static mesh (UVMap: tiling
                                                  textures; Lightmap: the second UV set)
  content/Resources/Textures/TEX_stageNLight.png the lightmap: ambient, the stage's sun and
                                                  the theme's lamps, stored as light / 2
Nothing here changes what collides: the gameplay boxes stay in the scene files as they are.
The floor and wall textures come from tools/art/stage_textures.py (run it first), from
build/art/textures.

Axes: the engine is left-handed, y up; Blender is right-handed, z up. A point (x, y, z) of the
stage goes to Blender's (-x, -z, y), which the glTF exporter (+Y up) and the engine's loader
(which mirrors x) bring back to (x, y, z).
"""

import json
import math
import os
import random
import sys

import bpy
import numpy as np
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stage_textures  # noqa: E402  (the palette writer)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
TEXTURES = os.path.join(CONTENT, "Resources", "Textures")
MODELS = os.path.join(CONTENT, "Resources", "Models")
WORK = os.path.join(ROOT, "build", "art", "textures")
# Light changes slowly over a stage: 256 texels a side hold it, at a quarter of the download of
# 512. A stage of many small faces (the canyon's rocks) takes the next size its pieces fit in.
LIGHTMAP_SIZES = (256, 384, 512)
AMBIENT = (0.35, 0.37, 0.42)  # the engine's default ambient light

# Per stage: its theme's textures, the wall style, props outside the walls, lamps.
THEMES = {
    1: dict(name="Hall", pilasters=True, banner=(0.50, 0.12, 0.10), props="columns",
            lamp=(1.0, 0.75, 0.45), runner=(0.34, 0.09, 0.08)),
    2: dict(name="Yard", pilasters=True, banner=None, props="crates", lamp=(1.0, 0.62, 0.35),
            runner=None),
    3: dict(name="Canyon", pilasters=False, banner=None, props="cliffs", lamp=None, runner=None),
    4: dict(name="Ember", pilasters=True, banner=None, props="lava", lamp=(1.0, 0.42, 0.12),
            runner=None),
    5: dict(name="Frost", pilasters=True, banner=None, props="crystals", lamp=(0.55, 0.8, 1.0),
            runner=None),
    6: dict(name="Sunken", pilasters=True, banner=None, props="ruins", lamp=(0.6, 1.0, 0.7),
            runner=None),
    7: dict(name="Storm", pilasters=True, banner=(0.36, 0.22, 0.62), props="obelisks",
            lamp=(0.7, 0.55, 1.0), runner=(0.22, 0.14, 0.34)),
}

# Bands of the wall picture (Blender's v runs up from the picture's bottom row).
FACE, TRIM, CAP = (0.0, 0.5), (0.5, 0.75), (0.75, 1.0)


def b(x, y, z):
    """A stage point in Blender's axes."""
    return (-x, -z, y)


# ---------------------------------------------------------------------------------------------
# Geometry: quads with a material slot and per-corner UVs, collected into one mesh.


class Builder:
    SLOTS = ("Floor", "Wall", "Accent", "Glow")

    def __init__(self, density=1.0):
        self.verts, self.faces, self.uvs, self.mats = [], [], [], []
        # Lightmap layout: every face belongs to a patch, a flat piece of the lightmap in which
        # its corners sit at `st` (stage units); `density` scales this builder's share of it.
        self.density = density
        self.st, self.patch = [], []
        self.patches = 0
        self.named = {}
        self.patch_density = {}

    def quad(self, corners, uvs, slot, inside, patch=None, st=None):
        """A face; its corners are turned so that it faces away from `inside` (a stage point
        within the solid, or below the ground). Faces named with the same `patch` share one
        piece of the lightmap, laid out by `st`; others get a piece each, flattened on their
        own plane."""
        n = Vector((0, 0, 0))
        for i, p in enumerate(corners):
            q = corners[(i + 1) % len(corners)]
            n += Vector(p).cross(Vector(q))
        centre = sum((Vector(p) for p in corners), Vector((0, 0, 0))) / len(corners)
        if n.dot(centre - Vector(b(*inside))) < 0:
            corners, uvs = corners[::-1], uvs[::-1]
            st = st[::-1] if st else None
            n = -n
        if st is None:
            n = n.normalized()
            ua = n.cross(Vector((0, 0, 1)) if abs(n.z) < 0.9 else Vector((1, 0, 0))).normalized()
            va = n.cross(ua)
            st = [(Vector(p).dot(ua), Vector(p).dot(va)) for p in corners]
        if patch is None:
            pid = self.patches
            self.patches += 1
        else:
            if patch not in self.named:
                self.named[patch] = self.patches
                self.patches += 1
            pid = self.named[patch]
        base = len(self.verts)
        self.verts.extend(corners)
        self.faces.append(tuple(range(base, base + len(corners))))
        self.uvs.append(uvs)
        self.mats.append(self.SLOTS.index(slot))
        self.st.append(st)
        self.patch.append(pid)

    def ground(self, x0, z0, x1, z1, y=0.0, cell=4.0, slot="Floor", density=1.0):
        """A flat rectangle in cells of `cell` units, the floor picture every 4 units."""
        nx = max(1, int(math.ceil((x1 - x0) / cell)))
        nz = max(1, int(math.ceil((z1 - z0) / cell)))
        for i in range(nx):
            for k in range(nz):
                xa, xb = x0 + (x1 - x0) * i / nx, x0 + (x1 - x0) * (i + 1) / nx
                za, zb = z0 + (z1 - z0) * k / nz, z0 + (z1 - z0) * (k + 1) / nz
                pts = [(xa, za), (xa, zb), (xb, zb), (xb, za)]
                self.quad([b(px, y, pz) for px, pz in pts], [(px / 4, pz / 4) for px, pz in pts],
                          slot, (xa, y - 1, za), patch=("ground", x0, z0),
                          st=[(-px, pz) for px, pz in pts])
        self.patch_density[self.named[("ground", x0, z0)]] = density

    def box(self, c, s, slot="Wall", band=FACE, top_band=CAP, stretch=False):
        """An axis-aligned box (centre and size in stage units). Sides map the wall picture's
        `band` (by world height, or stretched over the box's height), the top `top_band`."""
        cx, cy, cz = c
        hx, hy, hz = s[0] / 2, s[1] / 2, s[2] / 2
        y0, y1 = cy - hy, cy + hy

        def v_of(y):
            if stretch:
                return band[0] + (band[1] - band[0]) * (y - y0) / max(1e-6, y1 - y0)
            return min(band[1], band[0] + y / 4)

        # Four sides: (fixed axis, sign), corners listed counter-clockwise from outside.
        for axis, sign in (("x", 1), ("x", -1), ("z", 1), ("z", -1)):
            if axis == "x":
                x = cx + sign * hx
                ends = [(x, cz - sign * hz), (x, cz + sign * hz)]
                along = [e[1] for e in ends]
            else:
                z = cz + sign * hz
                ends = [(cx + sign * hx, z), (cx - sign * hx, z)]
                along = [e[0] for e in ends]
            (ax, az), (bx, bz) = ends
            u0, u1 = along[0] / 4, along[1] / 4
            if axis == "x":
                u0, u1 = -u0 * sign, -u1 * sign
            self.quad([b(ax, y0, az), b(bx, y0, bz), b(bx, y1, bz), b(ax, y1, az)],
                      [(u0, v_of(y0)), (u1, v_of(y0)), (u1, v_of(y1)), (u0, v_of(y1))], slot, c)
        # Top.
        pts = [(cx - hx, cz - hz), (cx - hx, cz + hz), (cx + hx, cz + hz), (cx + hx, cz - hz)]
        if slot == "Floor":
            uv = [(px / 4, pz / 4) for px, pz in pts]
        else:
            depth = min(hx, hz) * 2
            v0, v1 = top_band[0] + 0.01, top_band[0] + min(top_band[1] - top_band[0] - 0.01,
                                                           depth / 4)
            if hx >= hz:
                uv = [(pts[0][0] / 4, v0), (pts[1][0] / 4, v1), (pts[2][0] / 4, v1),
                      (pts[3][0] / 4, v0)]
            else:
                uv = [(pts[0][1] / 4, v0), (pts[1][1] / 4, v0), (pts[2][1] / 4, v1),
                      (pts[3][1] / 4, v1)]
        self.quad([b(px, y1, pz) for px, pz in pts], uv, slot, c)

    def rock(self, rng, c, s, slot="Floor", detail=0):
        """A rough lump filling the box `s` at `c`: a jittered icosphere, faces mapped by
        world position (the floor picture reads as weathered rock)."""
        import bmesh
        bm = bmesh.new()
        bmesh.ops.create_icosphere(bm, subdivisions=detail, radius=0.5)
        for v in bm.verts:
            k = 0.8 + 0.35 * rng.random()
            v.co = Vector((v.co.x * k, v.co.y * k, v.co.z * k))
        zmin = min(v.co.z for v in bm.verts)
        for f in bm.faces:
            pts = []
            for v in f.verts:
                x = c[0] + v.co.x * s[0]
                z = c[2] + v.co.y * s[2]
                y = c[1] - s[1] / 2 + (v.co.z - zmin) * s[1]
                pts.append((x, y, z))
            n = f.normal
            if abs(n.z) > 0.6:
                uv = [(p[0] / 4, p[2] / 4) for p in pts]
            elif abs(n.x) > abs(n.y):
                uv = [(p[2] / 4, p[1] / 4) for p in pts]
            else:
                uv = [(p[0] / 4, p[1] / 4) for p in pts]
            self.quad([b(*p) for p in pts], uv, slot, c)
        bm.free()

    def prism(self, c, radius, height, sides, slot, taper=1.0, band=FACE, top=True):
        """An upright prism or tapering spire (taper < 1 narrows the top)."""
        cx, cy, cz = c
        ring0, ring1 = [], []
        for i in range(sides):
            a = 2 * math.pi * i / sides
            ring0.append((cx + radius * math.cos(a), cz + radius * math.sin(a)))
            ring1.append((cx + radius * taper * math.cos(a), cz + radius * taper * math.sin(a)))
        for i in range(sides):
            j = (i + 1) % sides
            u0, u1 = i / sides * 2, (i + 1) / sides * 2
            v0, v1 = band[0], band[0] + (band[1] - band[0]) * min(1, height / 2)
            corners = [b(ring0[j][0], cy, ring0[j][1]), b(ring0[i][0], cy, ring0[i][1]),
                       b(ring1[i][0], cy + height, ring1[i][1]),
                       b(ring1[j][0], cy + height, ring1[j][1])]
            self.quad(corners, [(u1, v0), (u0, v0), (u0, v1), (u1, v1)], slot,
                      (cx, cy + height / 2, cz))
        if top and taper > 0:
            pts = [b(p[0], cy + height, p[1]) for p in ring1]
            self.quad(pts[::-1], [(0.5 + 0.1 * math.cos(2 * math.pi * i / sides),
                                   CAP[0] + 0.1 + 0.1 * math.sin(2 * math.pi * i / sides))
                                  for i in range(sides)][::-1], slot, (cx, cy, cz))

    def patch_boxes(self):
        """Each patch's extent in stage units times the density: (s0, t0, width, height)."""
        lo = {}
        for pid, st in zip(self.patch, self.st):
            for s_, t_ in st:
                a = lo.setdefault(pid, [s_, t_, s_, t_])
                a[0], a[1] = min(a[0], s_), min(a[1], t_)
                a[2], a[3] = max(a[2], s_), max(a[3], t_)
        out = {}
        for pid, a in lo.items():
            d = self.density * self.patch_density.get(pid, 1.0)
            out[pid] = (a[0], a[1], (a[2] - a[0]) * d, (a[3] - a[1]) * d, d)
        return out

    def to_object(self, name):
        mesh = bpy.data.meshes.new(name)
        mesh.from_pydata(self.verts, [], self.faces)
        mesh.validate()
        uv = mesh.uv_layers.new(name="UVMap")
        i = 0
        for poly, face_uvs in zip(mesh.polygons, self.uvs):
            poly.material_index = self.mats[i]
            for li, loop in enumerate(poly.loop_indices):
                uv.data[loop].uv = face_uvs[li]
            poly.use_smooth = False
            i += 1
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        return obj


PAD = 2  # lightmap texels between patches
# Narrower patches would hold no texel centre and bake nothing: thin faces are widened to this.
MIN_TEXELS = 3.0


def pack_lightmap(builders, size):
    """Shelf-packs every builder's patches into one square lightmap, as large as they fit, and
    returns each builder's per-face corner UVs on it (None: they do not fit at this size)."""
    items = []
    for bi, k in enumerate(builders):
        for pid, box in k.patch_boxes().items():
            items.append((bi, pid, box))
    # Tall patches lie down, so the shelves are filled with long strips.
    items = [(bi, pid, box, box[3] > box[2]) for bi, pid, box in items]
    items.sort(key=lambda it: -min(it[2][2], it[2][3]))

    def place(scale):
        # Skyline packing: each patch goes where it ends lowest, leftmost on a tie.
        sky = np.zeros(size, np.int32)
        spots = {}
        for bi, pid, (_, _, w, h, _), turned in items:
            if turned:
                w, h = h, w
            pw = int(math.ceil(max(MIN_TEXELS, w * scale))) + PAD
            ph = int(math.ceil(max(MIN_TEXELS, h * scale))) + PAD
            if pw > size:
                return None
            tops = np.lib.stride_tricks.sliding_window_view(sky, pw).max(axis=1)
            x = int(np.argmin(tops))
            y = int(tops[x])
            if y + ph > size:
                return None
            sky[x:x + pw] = y + ph
            spots[(bi, pid)] = (x + PAD / 2, y + PAD / 2, turned)
        return spots

    lo, hi = 0.01, 200.0
    for _ in range(24):
        mid = (lo + hi) / 2
        if place(mid):
            lo = mid
        else:
            hi = mid
    spots = place(lo)
    if not spots:
        return None
    out = []
    for bi, k in enumerate(builders):
        boxes = k.patch_boxes()
        face_uvs = []
        for pid, st in zip(k.patch, k.st):
            s0, t0, w, h, d = boxes[pid]
            px, py, turned = spots[(bi, pid)]
            ka = max(MIN_TEXELS, w * lo) / (w * lo) if w > 0 else 1.0
            kc = max(MIN_TEXELS, h * lo) / (h * lo) if h > 0 else 1.0
            corners = []
            for s_, t_ in st:
                a, c = (s_ - s0) * d * lo * ka, (t_ - t0) * d * lo * kc
                if turned:
                    a, c = c, a
                corners.append(((px + a) / size, (py + c) / size))
            face_uvs.append(corners)
        out.append(face_uvs)
    print("lightmap: %.1f texels a unit at full density" % lo)
    return out


def set_lightmap_uvs(obj, face_uvs):
    uv = obj.data.uv_layers.new(name="Lightmap")
    for poly, corners in zip(obj.data.polygons, face_uvs):
        for li, loop in enumerate(poly.loop_indices):
            uv.data[loop].uv = corners[li]


# ---------------------------------------------------------------------------------------------
# Reading the stage


def load_stage(n):
    with open(os.path.join(CONTENT, "scenes", "stage%d.json" % n)) as f:
        scene = json.load(f)
    out = dict(walls=[], tall=[], low=[], sun=None, ground=None)

    def visit(obj):
        t = obj.get("template", "")
        pos, scale = obj.get("position", [0, 0, 0]), obj.get("scale", [1, 1, 1])
        if obj.get("name") == "Ground":
            out["ground"] = (pos, scale)
        elif obj.get("name") == "Sun":
            light = next(c for c in obj["components"] if c["type"] == "Light")
            out["sun"] = (obj.get("rotation", [50, -30, 0]), light.get("color", [1, 1, 1, 1]),
                          light.get("intensity", 1.0))
        elif t.endswith("OBJ_wall"):
            (out["low"] if pos[1] + scale[1] / 2 < 1.9 else out["walls"]).append(
                (obj["name"], pos, scale))
        elif t.endswith("OBJ_obstacleTall"):
            out["tall"].append((obj["name"], pos, scale))
        for child in obj.get("children", []):
            visit(child)

    for obj in scene["objects"]:
        visit(obj)
    return out


def sun_direction(euler):
    """Where the light travels: the object's forward after a yaw-pitch-roll rotation in
    degrees (pitch about x, then yaw about y), in stage axes."""
    p, y = math.radians(euler[0]), math.radians(euler[1])
    return (math.cos(p) * math.sin(y), -math.sin(p), math.cos(p) * math.cos(y))


# ---------------------------------------------------------------------------------------------
# Dressing


def corner_cuts(pos, scale, walls):
    """How far each end (-z, +z) of a wall running along z reaches into a wall running along
    x that it meets. At a corner the x wall's plinth, trim, cap and end pilaster turn it; the z
    wall's stop short of them, so no two pieces lie in one plane there (the bake cannot light
    coincident faces, and the renderer shows them dark and flickering)."""
    cx, _, cz = pos
    sx, _, sz = scale
    cuts = [None, None]
    if sx >= sz:
        return cuts
    for _, p, s in walls:
        if s[0] < s[2] or abs(p[0] - cx) > s[0] / 2 + sx / 2:
            continue
        z0, z1 = p[2] - s[2] / 2, p[2] + s[2] / 2
        for end, (ze, face) in enumerate(((cz - sz / 2, z1), (cz + sz / 2, z0))):
            if z0 - 0.01 <= ze <= z1 + 0.01:
                cuts[end] = abs(ze - face)
    return cuts


def dress_wall(k, theme, rng, pos, scale, lamps, walls):
    cx, cy, cz = pos
    sx, sy, sz = scale
    top = cy + sy / 2
    cuts = corner_cuts(pos, scale, walls)

    def run(y, h, margin, **kw):
        # A piece along the wall, `margin` wider than it, stopping short of the walls it meets.
        lo, hi = cz - sz / 2 - margin / 2, cz + sz / 2 + margin / 2
        if cuts[0] is not None:
            lo += cuts[0] + margin
        if cuts[1] is not None:
            hi -= cuts[1] + margin
        if sx >= sz:
            k.box((cx, y, cz), (sx + margin, h, sz + margin), **kw)
        else:
            k.box((cx, y, (lo + hi) / 2), (sx + margin, h, hi - lo), **kw)

    k.box((cx, cy, cz), (sx, sy, sz), band=FACE)
    # Plinth, trim and cap stones: a little proud of the face.
    run(0.15, 0.3, 0.16, band=TRIM, stretch=True, top_band=TRIM)
    run(top * 0.68, 0.22, 0.06, band=TRIM, stretch=True, top_band=TRIM)
    run(top + 0.1, 0.24, 0.24, band=CAP, stretch=True)
    along_x = sx >= sz
    length = sx if along_x else sz
    count = max(2, int(round(length / 4.5)))
    for i in range(count + 1):
        t = -length / 2 + length * i / count
        px, pz = (cx + t, cz) if along_x else (cx, cz + t)
        # At a corner the wall it meets has the pilaster.
        corner = i in (0, count) and cuts[0 if i == 0 else 1] is not None
        if theme["pilasters"] and not corner:
            w = 0.6
            size = (w, top + 0.1, sz + 0.3) if along_x else (sx + 0.3, top + 0.1, w)
            k.box((px, top / 2 + 0.05, pz), size, band=FACE)
            size = (w + 0.14, 0.16, sz + 0.44) if along_x else (sx + 0.44, 0.16, w + 0.14)
            k.box((px, top + 0.3, pz), size, band=CAP, stretch=True)
        elif not theme["pilasters"]:
            # Rough stones heaped against the wall on both faces.
            for side in (-1, 1):
                off = (0, side * (sz / 2 + 0.2)) if along_x else (side * (sx / 2 + 0.2), 0)
                k.rock(rng, (px + off[0], 0.45, pz + off[1]),
                       (1.2 + rng.random(), 0.9 + 0.8 * rng.random(), 0.9 + 0.4 * rng.random()))
        if theme["lamp"] and i % 2 == 1:
            # A lamp over the inner face at head height.
            inward = -1 if (pz if along_x else px) > 0 else 1
            off = (0, inward * (sz / 2 + 0.25)) if along_x else (inward * (sx / 2 + 0.25), 0)
            lx, lz = px + off[0], pz + off[1]
            k.box((lx, top * 0.8, lz), (0.18, 0.3, 0.18), slot="Glow")
            lamps.append(((lx, top * 0.8 + 0.1, lz), theme["lamp"], 60.0))
        if theme["banner"] and i % 2 == 0 and 0 < i < count:
            inward = -1 if (pz if along_x else px) > 0 else 1
            off = (0, inward * (sz / 2 + 0.03)) if along_x else (inward * (sx / 2 + 0.03), 0)
            bw = (0.8, 1.1, 0.04) if along_x else (0.04, 1.1, 0.8)
            k.box((px + off[0] + (1.2 if along_x else 0), top * 0.55, pz + off[1] +
                   (0 if along_x else 1.2)), bw, slot="Accent", band=TRIM, stretch=True)


def dress_tall(k, theme, rng, pos, scale):
    # A plinth at the foot; the obstacle's own box (which fades when it hides the hero) is
    # drawn by its renderer.
    k.box((pos[0], 0.12, pos[2]), (scale[0] + 0.3, 0.24, scale[2] + 0.3), band=TRIM,
          stretch=True, top_band=TRIM)


def dress_low(k, theme, rng, pos, scale):
    if theme["name"] in ("Canyon", "Sunken"):
        k.rock(rng, pos, scale, slot="Floor" if theme["name"] == "Canyon" else "Wall", detail=1)
        return
    k.box(tuple(pos), tuple(scale), band=FACE)
    k.box((pos[0], pos[1] + scale[1] / 2 + 0.04, pos[2]), (scale[0] + 0.1, 0.08, scale[2] + 0.1),
          band=CAP, stretch=True)
    if theme["name"] == "Storm":  # the dais: a broad lower step
        k.box((pos[0], 0.08, pos[2]), (scale[0] + 0.8, 0.16, scale[2] + 0.8), band=TRIM,
              stretch=True, top_band=TRIM)


def outside_spots(rng, inner, count, reach):
    """Random points between the walls' outer faces and `reach` units beyond them."""
    (x0, z0, x1, z1) = inner
    spots = []
    while len(spots) < count:
        x = rng.uniform(x0 - reach, x1 + reach)
        z = rng.uniform(z0 - reach, z1 + reach)
        if x0 - 1.5 < x < x1 + 1.5 and z0 - 1.5 < z < z1 + 1.5:
            continue
        spots.append((x, z))
    return spots


def dress_outside(k, theme, rng, inner, lamps):
    kind = theme["props"]
    x0, z0, x1, z1 = inner
    if kind == "columns":  # a colonnade all around the hall
        for x in np.arange(x0 - 3, x1 + 3.1, 4.0):
            for z in (z0 - 3.5, z1 + 3.5):
                k.prism((x, 0, z), 0.55, 5.0, 8, "Wall", taper=0.92)
                k.box((x, 5.1, z), (1.5, 0.2, 1.5), band=CAP, stretch=True)
        for z in np.arange(z0 - 3, z1 + 3.1, 4.0):
            for x in (x0 - 3.5, x1 + 3.5):
                k.prism((x, 0, z), 0.55, 5.0, 8, "Wall", taper=0.92)
                k.box((x, 5.1, z), (1.5, 0.2, 1.5), band=CAP, stretch=True)
    elif kind == "crates":
        for x, z in outside_spots(rng, inner, 46, 12):
            if rng.random() < 0.5:
                s = 0.8 + 0.5 * rng.random()
                k.box((x, s / 2, z), (s, s, s), slot="Accent", band=TRIM, stretch=True)
            else:
                k.prism((x, 0, z), 0.4, 1.0, 8, "Accent", band=TRIM)
        for x, z in outside_spots(rng, inner, 10, 10):
            k.prism((x, 0, z), 0.12, 2.6, 6, "Accent", band=TRIM)
            k.box((x, 2.7, z), (0.3, 0.3, 0.3), slot="Glow")
            lamps.append(((x, 2.7, z), theme["lamp"], 120.0))
    elif kind == "cliffs":
        for x, z in outside_spots(rng, inner, 70, 14):
            h = 2.5 + 5 * rng.random()
            k.rock(rng, (x, h / 2, z), (3 + 3 * rng.random(), h, 3 + 3 * rng.random()))
    elif kind == "lava":
        for x, z in outside_spots(rng, inner, 12, 12):
            r = 1.5 + 2.5 * rng.random()
            k.prism((x, 0.0, z), r, 0.03, 10, "Glow", band=TRIM)
            lamps.append(((x, 0.8, z), theme["lamp"], 150.0 * r))
        for x, z in outside_spots(rng, inner, 40, 12):
            k.prism((x, 0, z), 0.5 + 0.8 * rng.random(), 2 + 4 * rng.random(), 5, "Wall",
                    taper=0.15)
    elif kind == "crystals":
        for x, z in outside_spots(rng, inner, 50, 12):
            k.prism((x, 0, z), 0.3 + 0.5 * rng.random(), 1.5 + 3.5 * rng.random(), 6, "Accent",
                    taper=0.1, band=CAP)
        for x, z in outside_spots(rng, inner, 24, 12):
            k.rock(rng, (x, 0.3, z), (3 + 2 * rng.random(), 0.7, 3 + 2 * rng.random()),
                   slot="Wall")
    elif kind == "ruins":
        for x, z in outside_spots(rng, inner, 30, 12):
            k.prism((x, 0, z), 0.5, 1 + 4 * rng.random(), 8, "Wall", taper=0.95)
        for x, z in outside_spots(rng, inner, 16, 12):
            r = 2 + 3 * rng.random()
            k.prism((x, 0.0, z), r, 0.02, 10, "Accent", band=CAP)
        for x, z in outside_spots(rng, inner, 8, 10):
            lamps.append(((x, 1.0, z), theme["lamp"], 80.0))
    elif kind == "obelisks":
        for x, z in outside_spots(rng, inner, 26, 12):
            h = 3 + 5 * rng.random()
            k.prism((x, 0, z), 0.7, h, 4, "Wall", taper=0.4)
            k.box((x, h + 0.3, z), (0.35, 0.35, 0.35), slot="Glow")
            lamps.append(((x, h + 0.3, z), theme["lamp"], 120.0))
        # The throne beyond the north wall.
        tz = z1 + 5
        k.box((0, 0.4, tz), (6, 0.8, 4), band=TRIM, stretch=True, top_band=CAP)
        k.box((0, 1.6, tz + 0.8), (2.2, 1.6, 1.6), band=FACE)
        k.box((0, 3.4, tz + 1.5), (2.2, 3.6, 0.4), band=FACE)
        k.box((0, 5.3, tz + 1.5), (2.8, 0.3, 0.6), slot="Glow")
        lamps.append(((0, 5.5, tz), theme["lamp"], 300.0))


# ---------------------------------------------------------------------------------------------
# Materials, lightmap, export


def image(path):
    img = bpy.data.images.load(path, check_existing=True)
    return img


def make_materials(theme):
    mats = []
    floor = image(os.path.join(WORK, "TEX_floor%s.png" % theme["name"]))
    wall = image(os.path.join(WORK, "TEX_wall%s.png" % theme["name"]))
    accent = theme["banner"] or {"Yard": (0.62, 0.48, 0.32), "Frost": (0.7, 0.9, 1.0),
                                 "Sunken": (0.16, 0.3, 0.28)}.get(theme["name"], (0.6, 0.5, 0.4))
    glow = theme["lamp"] or (1, 0.8, 0.5)
    for slot in Builder.SLOTS:
        m = bpy.data.materials.new("Stage" + slot)
        m.use_nodes = True
        m.use_backface_culling = True  # exported single-sided: half the faces rasterised
        nodes = m.node_tree.nodes
        bsdf = nodes["Principled BSDF"]
        bsdf.inputs["Roughness"].default_value = 1.0
        bsdf.inputs["Specular"].default_value = 0.0
        if slot in ("Floor", "Wall"):
            tex = nodes.new("ShaderNodeTexImage")
            tex.image = floor if slot == "Floor" else wall
            uvn = nodes.new("ShaderNodeUVMap")
            uvn.uv_map = "UVMap"
            m.node_tree.links.new(uvn.outputs["UV"], tex.inputs["Vector"])
            m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        elif slot == "Accent":
            bsdf.inputs["Base Color"].default_value = (*accent, 1)
        else:
            # Lit by the lamps inside it and glowing a little on top: bright, not blown out.
            bsdf.inputs["Base Color"].default_value = (*[c * 0.5 for c in glow], 1)
            bsdf.inputs["Emission"].default_value = (*[c * 0.45 for c in glow], 1)
            bsdf.inputs["Emission Strength"].default_value = 1.0
        mats.append(m)
    return mats


def setup_lights(stage, lamps):
    scene = bpy.context.scene
    world = bpy.data.worlds.new("Ambient")
    world.use_nodes = True
    # The bake stores light / 2: the ambient at half, the sun's strength at pi / 2 (a sun of
    # strength s gives s / pi on a surface facing it).
    world.node_tree.nodes["Background"].inputs[0].default_value = (*[a / 2 for a in AMBIENT], 1)
    scene.world = world
    euler, color, intensity = stage["sun"]
    d = sun_direction(euler)
    sun = bpy.data.lights.new("Sun", "SUN")
    sun.energy = math.pi / 2 * intensity
    sun.color = color[:3]
    sun.angle = math.radians(3)
    sun_obj = bpy.data.objects.new("Sun", sun)
    sun_obj.rotation_euler = Vector(b(*d)).to_track_quat("-Z", "Y").to_euler()
    scene.collection.objects.link(sun_obj)
    for i, (p, c, w) in enumerate(lamps):
        lamp = bpy.data.lights.new("Lamp%d" % i, "POINT")
        lamp.energy = w / 2
        lamp.color = c
        lamp.shadow_soft_size = 0.3
        o = bpy.data.objects.new("Lamp%d" % i, lamp)
        o.location = b(*p)
        scene.collection.objects.link(o)


def bake(obj, samples, out_path, size):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False  # no denoiser in this build: baking fails silently
    scene.cycles.max_bounces = 3
    scene.cycles.diffuse_bounces = 2
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 4
    img = bpy.data.images.new("Lightmap", size, size)
    img.colorspace_settings.name = "Non-Color"
    bake_nodes = []
    for m in obj.data.materials:
        n = m.node_tree.nodes.new("ShaderNodeTexImage")
        n.image = img
        n.select = True
        m.node_tree.nodes.active = n
        bake_nodes.append((m, n))
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    obj.data.uv_layers.active = obj.data.uv_layers["Lightmap"]
    bpy.ops.object.bake(type="DIFFUSE", pass_filter={"DIRECT", "INDIRECT"}, margin=PAD // 2,
                        use_clear=True)
    px = np.zeros(size * size * 4, np.float32)
    img.pixels.foreach_get(px)
    px = px.reshape(size, size, 4)[::-1, :, :3]  # top row first
    # A light blur takes the sampling noise out; the islands' margins keep it inside them.
    pad = np.pad(px, ((1, 1), (1, 1), (0, 0)), mode="edge")
    blurred = sum(pad[dy:dy + size, dx:dx + size] for dy in range(3)
                  for dx in range(3)) / 9.0
    index, palette = stage_textures.quantise(np.clip(blurred, 0, 1), np.random.default_rng(7))
    stage_textures.write_palette_png(out_path, index, palette)
    for m, n in bake_nodes:
        m.node_tree.nodes.remove(n)
    obj.data.uv_layers.active = obj.data.uv_layers["UVMap"]


def export(obj, path):
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True,
                              export_texcoords=True, export_normals=True, export_colors=False,
                              export_materials="EXPORT", export_image_format="AUTO",
                              export_yup=True, export_apply=True, export_animations=False,
                              export_skins=False, export_morph=False, export_lights=False,
                              export_cameras=False, export_extras=False)


def build_stage(n, samples):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    theme = THEMES[n]
    stage = load_stage(n)
    rng = random.Random(100 + n)
    lamps = []

    (gpos, gscale) = stage["ground"]
    gx, gz = 5 * gscale[0], 5 * gscale[2]
    walls = stage["walls"]
    inner = (min(p[0] - s[0] / 2 for _, p, s in walls), min(p[2] - s[2] / 2 for _, p, s in walls),
             max(p[0] + s[0] / 2 for _, p, s in walls), max(p[2] + s[2] / 2 for _, p, s in walls))

    arena = Builder()
    arena.ground(gpos[0] - gx, gpos[2] - gz, gpos[0] + gx, gpos[2] + gz, cell=1000,
                 density=1.6)
    if theme["runner"]:
        # A carpet down the middle, a hand above the floor.
        arena.box((0, 0.005, 0), (3.0, 0.01, 2 * gz - 6), slot="Accent", band=TRIM,
                  stretch=True, top_band=TRIM)
    for _, p, s in walls:
        dress_wall(arena, theme, rng, p, s, lamps, walls)
    for _, p, s in stage["tall"]:
        dress_tall(arena, theme, rng, p, s)
    for _, p, s in stage["low"]:
        dress_low(arena, theme, rng, p, s)

    outer = Builder(density=0.25)
    reach = 44.0
    ax0, az0, ax1, az1 = gpos[0] - gx, gpos[2] - gz, gpos[0] + gx, gpos[2] + gz
    ox0, oz0, ox1, oz1 = ax0 - reach, az0 - reach, ax1 + reach, az1 + reach
    for rect in ((ox0, oz0, ox1, az0), (ox0, az1, ox1, oz1), (ox0, az0, ax0, az1),
                 (ax1, az0, ox1, az1)):
        outer.ground(*rect, cell=reach)
    dress_outside(outer, theme, rng, inner, lamps)

    mats = make_materials(theme)
    size = next(z for z in LIGHTMAP_SIZES if pack_lightmap([arena, outer], z))
    layouts = pack_lightmap([arena, outer], size)
    objs = []
    for name, k, layout in (("Arena", arena, layouts[0]), ("Outer", outer, layouts[1])):
        o = k.to_object(name)
        for m in mats:
            o.data.materials.append(m)
        set_lightmap_uvs(o, layout)
        objs.append(o)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    bpy.ops.object.join()
    obj = objs[0]
    obj.name = "Stage%d" % n
    setup_lights(stage, lamps)
    os.makedirs(MODELS, exist_ok=True)
    bake(obj, samples, os.path.join(TEXTURES, "TEX_stage%dLight.png" % n), size)
    export(obj, os.path.join(MODELS, "MDL_stage%d.glb" % n))
    tris = sum(len(p.vertices) - 2 for p in obj.data.polygons)
    print("stage%d: %d triangles, %d lamps, lightmap %d" % (n, tris, len(lamps), size))


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    samples = 384
    stages = []
    i = 0
    while i < len(argv):
        if argv[i] == "--samples":
            samples = int(argv[i + 1])
            i += 2
            continue
        stages.append(int(argv[i]))
        i += 1
    for n in stages or sorted(THEMES):
        build_stage(n, samples)


main()
