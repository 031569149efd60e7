# Builds the static props as .glb: the three pick-ups (heart, coin, bolt), the portal, the gate
# and the shot:
#   blender -b --factory-startup -P tools/art/props.py -- --out content/Resources/Models
# Each prop's first material is "Team": the colour the game tints (a shot takes its side's
# colour). Pick-ups glow a little (emissive) so that they read on dark floors too.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bmesh  # noqa: E402
from mathutils import Euler, Matrix, Vector  # noqa: E402

import artlib  # noqa: E402

HEART = (0.92, 0.24, 0.42)
COIN = (1.0, 0.84, 0.25)
BOLT = (0.35, 0.85, 1.0)
DARK = (0.1, 0.1, 0.13)


def glow(c, k):
    return tuple(v * k for v in c)


def prism(parts, outline, depth, mat, centre=(0, 0, 0)):
    """A flat shape from an outline in the XZ plane (front view), `depth` thick along Y."""
    bm = parts.bm
    front = [bm.verts.new((x, -depth / 2, z)) for x, z in outline]
    back = [bm.verts.new((x, depth / 2, z)) for x, z in outline]
    bm.faces.new(front)
    bm.faces.new(list(reversed(back)))
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((front[i], back[i], back[j], front[j]))
    verts = front + back
    bmesh.ops.transform(bm, matrix=Matrix.Translation(Vector(centre)), verts=verts)
    return parts._finish(verts, mat, None, False)


def heart(out):
    artlib.empty_scene()
    team = artlib.material("Team", HEART, emissive=glow(HEART, 0.45), roughness=0.3)
    shine = artlib.material("Shine", (1, 0.9, 0.95), emissive=(0.6, 0.5, 0.55))
    p = artlib.Parts([team, shine])
    # A heart from two lobes and a point, in the front view (the pick-up spins about its up axis).
    outline = []
    for i in range(24):
        t = 2 * math.pi * i / 24
        x = 16 * math.sin(t) ** 3
        z = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        outline.append((x * 0.022, z * 0.022))
    prism(p, outline, 0.26, team)
    p.ball((-0.15, -0.135, 0.1), (0.06, 0.02, 0.05), shine, segments=8, rings=4)
    obj = p.to_object("pickupHealth")
    artlib.export_glb(os.path.join(out, "MDL_pickupHealth.glb"), [obj], animations=False)


def coin(out):
    artlib.empty_scene()
    team = artlib.material("Team", COIN, emissive=glow(COIN, 0.4), metallic=0.8, roughness=0.3)
    deep = artlib.material("Deep", (0.75, 0.5, 0.08), emissive=glow(COIN, 0.15), metallic=0.8)
    p = artlib.Parts([team, deep])
    turn = Euler((math.pi / 2, 0, 0)).to_matrix()
    p.tube((0, -0.05, 0), (0, 0.05, 0), 0.3, 0.3, deep, segments=20, smooth=False)
    p.torus((0, 0, 0), 0.3, 0.05, team, segments=20, sides=6, rot=turn)
    # A star on both faces.
    star = []
    for i in range(10):
        a = math.pi / 2 + math.pi * i / 5
        r = 0.19 if i % 2 == 0 else 0.08
        star.append((r * math.cos(a), r * math.sin(a)))
    prism(p, star, 0.14, team)
    obj = p.to_object("pickupPoints")
    artlib.export_glb(os.path.join(out, "MDL_pickupPoints.glb"), [obj], animations=False)


def bolt(out):
    artlib.empty_scene()
    team = artlib.material("Team", BOLT, emissive=glow(BOLT, 0.5), roughness=0.3)
    core = artlib.material("Core", (0.92, 0.98, 1.0), emissive=(0.7, 0.8, 0.9))
    p = artlib.Parts([team, core])
    zig = [(x * 1.5, z) for x, z in ((0.1, 0.42), (-0.16, -0.02), (0.0, -0.02), (-0.1, -0.42), (0.18, 0.06), (0.02, 0.06), (0.14, 0.42))]
    prism(p, zig, 0.2, team)
    inner = [(x * 0.55, z * 0.62) for x, z in zig]
    prism(p, inner, 0.23, core)
    obj = p.to_object("pickupPower")
    artlib.export_glb(os.path.join(out, "MDL_pickupPower.glb"), [obj], animations=False)


def shot(out):
    """A bolt of energy, pointed along its flight (+forward), white so that the side's tint
    shows as it is; a brighter core is left untinted."""
    artlib.empty_scene()
    team = artlib.material("Team", (1, 1, 1), emissive=(0.55, 0.55, 0.55), roughness=0.2)
    p = artlib.Parts([team])
    # Forward in the game is -Y here: a long point in front, a short one behind.
    p.cone((0, 0, 0), (0, -0.32, 0), 0.1, team, segments=6)
    p.cone((0, 0, 0), (0, 0.18, 0), 0.1, team, segments=6)
    obj = p.to_object("shot")
    artlib.export_glb(os.path.join(out, "MDL_shot.glb"), [obj], animations=False)


def portal(out):
    """Two carved posts and a lintel, a ring for the veil (a model of its own that turns) and
    the floor disc under it."""
    artlib.empty_scene()
    veil_col = (0.45, 0.95, 1.0)
    team = artlib.material("Team", veil_col, emissive=glow(veil_col, 0.8), roughness=0.2)
    stone = artlib.material("Stone", (0.3, 0.3, 0.38))
    trim = artlib.material("Trim", (0.16, 0.16, 0.22))
    rune = artlib.material("Rune", (0.2, 0.6, 0.7), emissive=(0.25, 0.75, 0.85))
    p = artlib.Parts([team, stone, trim, rune])
    for sx in (1, -1):
        x = sx * 1.2
        p.box((x, 0, 0.15), (0.55, 0.55, 0.3), trim)
        p.box((x, 0, 1.35), (0.36, 0.36, 2.1), stone, taper=(0.85, 0.85))
        p.box((x, 0, 2.45), (0.48, 0.48, 0.14), trim)
        for z in (0.7, 1.2, 1.7):
            p.box((x, -0.185, z), (0.12, 0.02, 0.22), rune)
    p.box((0, 0, 2.68), (2.9, 0.44, 0.32), stone, taper=(0.95, 0.9))
    p.box((0, 0, 2.9), (0.4, 0.3, 0.2), rune, taper=(0.5, 0.8))
    p.torus((0, 0, 1.3), 1.0, 0.06, trim, segments=20, sides=4, rot=Euler((math.pi / 2, 0, 0)).to_matrix())
    p.tube((0, 0, 0), (0, 0, 0.06), 1.3, 1.25, stone, segments=20, smooth=False)
    p.tube((0, 0, 0.06), (0, 0, 0.08), 1.0, 1.0, team, segments=20, smooth=False)
    obj = p.to_object("portal")
    artlib.export_glb(os.path.join(out, "MDL_portal.glb"), [obj], animations=False)


def portal_swirl(out):
    """The open portal's veil, a disc with spiral arms on both faces, centred on its origin so
    that the template can turn it in the frame."""
    artlib.empty_scene()
    veil_col = (0.45, 0.95, 1.0)
    team = artlib.material("Team", veil_col, emissive=glow(veil_col, 0.8), roughness=0.2)
    light = artlib.material("Swirl", (0.85, 1.0, 1.0), emissive=(0.75, 0.95, 1.0))
    p = artlib.Parts([team, light])
    p.tube((0, -0.03, 0), (0, 0.03, 0), 1.0, 1.0, team, segments=20, smooth=False)
    for face in (-1, 1):
        for arm in range(3):
            pts = []
            for i in range(10):
                t = i / 9
                a = 2 * math.pi * arm / 3 + face * t * 3.4
                r = 0.1 + 0.85 * t
                pts.append(Vector((r * math.cos(a), face * 0.045, r * math.sin(a))))
            for a, b in zip(pts, pts[1:]):
                p.tube(a, b, 0.05, 0.05, light, segments=4, smooth=False)
    obj = p.to_object("portalSwirl")
    artlib.export_glb(os.path.join(out, "MDL_portalSwirl.glb"), [obj], animations=False)


def gate(out):
    """The sunken stage's great gate: a stepped stone arch with a raised portcullis."""
    artlib.empty_scene()
    team = artlib.material("Team", (0.42, 0.46, 0.44))
    dark = artlib.material("Dark", DARK)
    iron = artlib.material("Iron", (0.32, 0.3, 0.3), metallic=0.7, roughness=0.5)
    moss = artlib.material("Moss", (0.25, 0.42, 0.22))
    glowm = artlib.material("Glow", (0.45, 0.95, 1.0), emissive=(0.4, 0.85, 0.9))
    p = artlib.Parts([team, dark, iron, moss, glowm])
    width, height = 3.2, 3.2
    for sx in (1, -1):
        x = sx * (width / 2 + 0.4)
        p.box((x, 0, 0.2), (1.0, 1.0, 0.4), team)
        p.box((x, 0, height / 2 + 0.2), (0.8, 0.8, height), team, taper=(0.9, 0.9))
        p.box((x, -0.41, 0.6), (0.6, 0.04, 0.5), moss)
        p.box((x, 0, height + 0.3), (1.0, 1.0, 0.3), team)
    # The arch: voussoir blocks on a half circle.
    n = 9
    for i in range(n):
        a = math.pi * (i + 0.5) / n
        cx, cz = math.cos(a) * (width / 2 + 0.25), height + math.sin(a) * (width / 2 + 0.25) * 0.6
        rot = Euler((0, -(a - math.pi / 2), 0)).to_matrix()
        p.box((cx, 0, cz), (0.62, 0.8, 0.5), team if i != n // 2 else glowm, rot=rot)
    # The dark opening and the raised bars.
    p.box((0, 0.3, height / 2), (width, 0.1, height), dark)
    for i in range(7):
        x = -width / 2 + 0.25 + i * (width - 0.5) / 6
        p.box((x, -0.15, height - 0.35), (0.07, 0.07, 0.8), iron)
        p.cone((x, -0.15, height - 0.75), (x, -0.15, height - 0.95), 0.05, iron, segments=4)
    p.box((0, -0.15, height - 0.1), (width, 0.1, 0.12), iron)
    obj = p.to_object("gate")
    artlib.export_glb(os.path.join(out, "MDL_gate.glb"), [obj], animations=False)


def main():
    out = artlib.out_dir()
    for build in (heart, coin, bolt, shot, portal, portal_swirl, gate):
        build(out)


main()
