# Builds every character of the game (the two heroes and each enemy kind) as a skinned .glb:
#   blender -b --factory-startup -P tools/art/characters.py -- --out content/Resources/Models
# Optional: --only heroMelee,enemyBrute
# Every figure is about 1.8 tall at scale 1 (the templates scale the big kinds up); the armour
# colour is the material "Team" (first slot), trims are darker (or lighter on dark armour) so a
# figure keeps its outline on any floor, and enemies' eyes glow.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import humanoid  # noqa: E402
from humanoid import fwd, out_side  # noqa: E402

MELEE_STATES = ("idle", "run", "hurt", "death", "roll", "attack1", "attack2", "attackRun1", "attackRun2")
RANGED_STATES = ("idle", "run", "hurt", "death", "roll", "shoot", "fireRapid", "shootRun", "fireRapidRun")

SKIN = (0.95, 0.78, 0.62)
STEEL = (0.78, 0.8, 0.86)


def kinds():
    """Per kind: colours, measures, gear and the state lengths of its template."""
    melee = lambda a1, a2: {"idle": 1.2, "run": 0.6, "hurt": 0.35, "death": 1.0, "roll": 0.5,
                            "attack1": a1, "attack2": a2, "attackRun1": a1, "attackRun2": a2}
    ranged = lambda s: {"idle": 1.2, "run": 0.6, "hurt": 0.35, "death": 1.0, "roll": 0.5,
                        "shoot": s, "fireRapid": 0.6, "shootRun": s, "fireRapidRun": 0.6}
    return {
        "heroMelee": dict(team=(0.184, 0.502, 1.0), trim=(0.07, 0.09, 0.16), states=melee(0.5, 0.55),
                          body=dict(shoulder=0.23), bulk=1.1, limb=1.1, helm="crest", weapon="sword",
                          blade=0.95, shield=True, pauldrons=True, style="sword"),
        "heroRanged": dict(team=(1.0, 0.69, 0.125), trim=(0.22, 0.13, 0.06), tunic=(0.35, 0.15, 0.75),
                           states=ranged(0.3), body=dict(shoulder=0.19, hip=0.09, head=0.165),
                           bulk=0.85, limb=0.82, helm="hood", weapon="crossbow", quiver=True,
                           style="twohand"),
        "enemyGrunt": dict(team=(0.75, 0.2, 0.18), trim=(0.2, 0.07, 0.06), states=melee(0.7, 0.7),
                           bulk=1.0, limb=1.0, helm="cap", weapon="sword", blade=0.6, eyes=(1.0, 0.85, 0.2),
                           style="sword"),
        "enemyBrute": dict(team=(0.15, 0.15, 0.17), trim=(0.55, 0.52, 0.48), states=melee(0.85, 0.9),
                           body=dict(leg=0.76, torso=0.62, head=0.14, shoulder=0.3, hip=0.13),
                           bulk=1.55, limb=1.6, helm="none", weapon="club", pauldrons=True,
                           eyes=(1.0, 0.35, 0.1), style="club", heavy=0.7),
        "enemyArcher": dict(team=(0.55, 0.42, 0.3), trim=(0.2, 0.14, 0.09), states=ranged(0.6),
                            body=dict(shoulder=0.19, hip=0.09), bulk=0.85, limb=0.85, helm="hood",
                            weapon="bow", quiver=True, eyes=(0.7, 1.0, 0.3), style="bow"),
        "enemyGunner": dict(team=(0.15, 0.15, 0.17), trim=(0.5, 0.5, 0.52), states=ranged(0.4),
                            bulk=1.05, limb=1.05, helm="visor", weapon="gun", pack=True,
                            eyes=(1.0, 0.25, 0.2), style="twohand"),
        "enemyBoss": dict(team=(1.0, 0.8, 0.25), trim=(0.3, 0.18, 0.05), states=melee(0.95, 1.0),
                          body=dict(shoulder=0.25), bulk=1.2, limb=1.2, helm="crown", weapon="sword",
                          blade=1.15, cape=(0.45, 0.08, 0.3), pauldrons=True, eyes=(1.0, 0.95, 0.6),
                          style="sword", heavy=0.4),
        "enemyWarlord": dict(team=(0.85, 0.42, 0.1), trim=(0.16, 0.08, 0.05), states=melee(0.95, 1.0),
                             body=dict(leg=0.82, torso=0.6, head=0.15, shoulder=0.28, hip=0.12),
                             bulk=1.45, limb=1.45, helm="horns", weapon="axe", pauldrons=True,
                             spikes=True, eyes=(1.0, 0.2, 0.1), style="club", heavy=0.6),
    }


# ---- meshes ---------------------------------------------------------------------------------


def build_mesh(kind, spec, body):
    mats = [artlib.material("Team", spec["team"], roughness=0.55)]
    trim = artlib.material("Trim", spec["trim"])
    skin = artlib.material("Skin", SKIN)
    steel = artlib.material("Steel", STEEL, metallic=0.6, roughness=0.35)
    mats += [trim, skin, steel]
    tunic = artlib.material("Tunic", spec["tunic"]) if "tunic" in spec else mats[0]
    if tunic not in mats:
        mats.append(tunic)
    eyes = artlib.material("Eyes", (0.05, 0.05, 0.06), emissive=spec.get("eyes")) if "eyes" in spec else trim
    if eyes not in mats:
        mats.append(eyes)
    cape = artlib.material("Cape", spec["cape"]) if "cape" in spec else None
    if cape:
        mats.append(cape)
    # Every part is a closed solid (the cape too is a thin box): one side drawn is enough, and
    # the game's outline shell is only drawn around single-sided parts.
    for m in mats:
        m.use_backface_culling = True
    team = mats[0]
    # The heroes are on screen all the time and on their cards: rounder than the enemies.
    p = artlib.Parts(mats, body.bone_names(), detail=1.3 if kind.startswith("hero") else 1.0)
    bulk, limb = spec["bulk"], spec["limb"]
    b = body

    # Torso: hips, belt, waist, chest (wider at the top).
    hw = (b.hip + 0.08) * bulk
    p.box((0, 0, b.hips_z - 0.03), (2 * hw, 0.22 * bulk, 0.2), trim, "hips")
    p.box((0, 0, b.hips_z + 0.09), (2 * hw + 0.03, 0.24 * bulk + 0.02, 0.07), trim, "spine")
    waist_h = b.chest_z - b.hips_z - 0.1
    p.box((0, 0, b.hips_z + 0.12 + waist_h / 2 - 0.02), (2 * hw * 0.95, 0.21 * bulk, waist_h), tunic, "spine",
          taper=(1.12, 1.05))
    chest_h = b.neck_z - b.chest_z
    cw = (b.shoulder + 0.04) * 2 * bulk ** 0.5
    p.box((0, 0, b.chest_z + chest_h / 2 - 0.02), (cw * 0.86, 0.26 * bulk, chest_h), tunic, "chest",
          taper=(1.16, 1.0))
    p.box((0, -0.13 * bulk, b.chest_z + chest_h * 0.55), (cw * 0.5, 0.03, chest_h * 0.55), team, "chest")
    p.tube((0, 0, b.neck_z - 0.04), (0, 0, b.neck_z + 0.06), 0.055 * limb, 0.05 * limb, skin, "head")

    # Head and face.
    hz = b.neck_z + 0.05 + b.head
    p.ball((0, 0, hz), (b.head * 0.88, b.head * 0.95, b.head), skin, "head", segments=10, rings=7)
    ey = -b.head * 0.9
    for sx in (1, -1):
        p.box((sx * b.head * 0.36, ey, hz + b.head * 0.1), (b.head * 0.28, 0.03, b.head * 0.16), eyes, "head")
    helm = spec.get("helm")
    if helm in ("crest", "cap", "visor", "horns", "crown"):
        p.ball((0, 0.01, hz + b.head * 0.22), (b.head * 0.98, b.head * 1.02, b.head * 0.88), team if helm != "crown" else trim,
               "head", segments=10, rings=6)
    if helm == "crest":
        p.box((0, 0.02, hz + b.head * 1.05), (0.04, b.head * 1.8, 0.1), steel, "head", taper=(1.0, 0.8))
        for sx in (1, -1):
            p.box((sx * b.head * 0.8, -0.02, hz - b.head * 0.2), (0.04, b.head * 1.1, b.head * 0.9), team, "head")
    elif helm == "cap":
        p.cone((0, 0, hz + b.head * 0.9), (0, 0, hz + b.head * 1.6), b.head * 0.35, trim, "head")
    elif helm == "visor":
        p.box((0, -b.head * 0.8, hz + b.head * 0.1), (b.head * 1.6, b.head * 0.5, b.head * 0.42), trim, "head")
        p.box((0, -b.head * 1.06, hz + b.head * 0.1), (b.head * 1.3, 0.02, b.head * 0.2), eyes, "head")
    elif helm == "horns":
        for sx in (1, -1):
            p.tube((sx * b.head * 0.8, 0, hz + b.head * 0.4), (sx * b.head * 1.6, -0.02, hz + b.head * 1.1),
                   0.05, 0.03, trim, "head", segments=6, smooth=False)
            p.cone((sx * b.head * 1.6, -0.02, hz + b.head * 1.1), (sx * b.head * 1.7, -0.06, hz + b.head * 1.9),
                   0.03, steel, "head")
    elif helm == "crown":
        ring_z = hz + b.head * 0.75
        p.tube((0, 0, ring_z - 0.04), (0, 0, ring_z + 0.05), b.head * 0.98, b.head * 1.02, team, "head",
               segments=10, smooth=False)
        import math
        for i in range(6):
            a = 2 * math.pi * i / 6 + math.pi / 2
            x, y = math.cos(a) * b.head * 0.9, math.sin(a) * b.head * 0.9
            p.cone((x, y, ring_z + 0.04), (x * 1.05, y * 1.05, ring_z + 0.16), 0.035, team, "head", segments=4)
        p.ball((0, -b.head * 1.0, ring_z), (0.03, 0.02, 0.03), eyes, "head", segments=6, rings=4)
    elif helm == "hood":
        # Set back from the face, which shows in its opening.
        p.ball((0, 0.07, hz + b.head * 0.2), (b.head * 1.08, b.head * 1.05, b.head * 1.06), team, "head",
               segments=10, rings=6)
        p.cone((0, b.head * 0.9, hz + b.head * 0.4), (0, b.head * 1.8, hz - b.head * 0.6), b.head * 0.5, team, "head")

    # Arms: shoulder, upper arm, elbow, forearm (bracer), hand.
    for side, sx in humanoid.SIDES:
        x = sx * b.shoulder
        elbow = b.shoulder_z - b.upper_arm
        wrist = elbow - b.forearm
        ra = 0.055 * limb
        ua, fa, hd = "upper_arm." + side, "forearm." + side, "hand." + side
        p.ball((x, 0, b.shoulder_z), (ra * 1.3, ra * 1.3, ra * 1.3), team, ua, segments=8, rings=5)
        p.tube((x, 0, b.shoulder_z), (x, 0, elbow), ra, ra * 0.9, team, ua)
        p.ball((x, 0, elbow), (ra * 0.95,) * 3, trim, fa, segments=8, rings=4)
        p.tube((x, 0, elbow), (x, 0, wrist + 0.02), ra * 0.95, ra * 1.05, trim, fa)
        p.ball((x, 0, wrist - 0.04), (ra * 0.9, ra * 1.0, ra * 1.1), trim if kind != "heroRanged" else skin, hd,
               segments=8, rings=4)
        if spec.get("pauldrons"):
            pw = 0.13 * limb
            p.box((x + sx * 0.03, 0, b.shoulder_z + 0.03), (pw * 1.1, pw * 1.3, pw * 0.6), team, ua,
                  taper=(0.7, 0.8))
            p.box((x + sx * 0.03, 0, b.shoulder_z - 0.01), (pw * 1.2, pw * 1.4, 0.03), trim, ua)
            if spec.get("spikes"):
                p.cone((x + sx * 0.05, 0, b.shoulder_z + 0.05), (x + sx * 0.1, 0, b.shoulder_z + 0.2),
                       0.035, steel, ua)
        elif kind == "heroRanged":
            # A short amber mantle over the shoulders.
            p.box((x + sx * 0.01, 0, b.shoulder_z + 0.02), (0.12, 0.2, 0.08), team, "chest", taper=(0.6, 0.9))

    # Legs: thigh, knee, boot, foot.
    for side, sx in humanoid.SIDES:
        x = sx * b.hip
        rl = 0.07 * limb
        th, sh, ft = "thigh." + side, "shin." + side, "foot." + side
        p.tube((x, 0, b.hips_z - 0.02), (x, 0, b.knee_z), rl * 1.1, rl * 0.9, team, th)
        p.ball((x, 0, b.knee_z), (rl * 0.95,) * 3, trim, sh, segments=8, rings=4)
        p.tube((x, 0, b.knee_z), (x, 0, b.ankle_z), rl * 1.0, rl * 0.95, trim, sh)
        p.box((x, -0.04, 0.04), (rl * 1.8, 0.24, 0.08), trim, ft)

    # Back gear.
    cz = b.chest_z + chest_h / 2
    back = 0.13 * bulk
    if spec.get("quiver"):
        # Over the right shoulder blade, clear of the back's middle, which shows the kind's colour.
        qx = -(b.shoulder - 0.02)
        p.tube((qx + 0.04, back + 0.06, cz - 0.22), (qx - 0.02, back + 0.06, cz + 0.2), 0.055, 0.065, trim, "chest")
        for dx in (-0.02, 0.03):
            p.tube((qx - 0.02 + dx, back + 0.06, cz + 0.2), (qx - 0.04 + dx, back + 0.06, cz + 0.32), 0.012, 0.012,
                   steel, "chest", segments=4)
    if spec.get("pack"):
        p.box((0, back + 0.07, cz - 0.02), (0.3, 0.14, 0.3), trim, "chest")
        p.tube((0.1, back + 0.07, cz + 0.12), (0.1, back + 0.07, cz + 0.3), 0.025, 0.02, eyes, "chest", segments=6)
    if cape:
        top = b.neck_z - 0.04
        p.box((0, back + 0.03, (top + b.knee_z) / 2), (cw * 0.95, 0.03, top - b.knee_z), cape, "chest",
              taper=(0.75, 1.0))

    build_weapon(p, spec, body, team, trim, steel, eyes)
    return p.to_object(kind)


def build_weapon(p, spec, b, team, trim, steel, glow):
    """The weapon in its rest pose: the grip in the hand, the business end along the hanging arm
    (down), so the arm's swing carries it."""
    w = spec["weapon"]
    h = b.hand("R")
    x, z = h.x, h.z
    if w == "sword":
        blade = spec.get("blade", 0.9)
        p.tube((x, 0, z + 0.07), (x, 0, z - 0.06), 0.022, 0.022, trim, "hand.R", segments=6)
        p.box((x, 0, z - 0.07), (0.05, 0.24, 0.04), team if spec["team"][0] > 0.5 else steel, "hand.R")
        p.box((x, 0, z - 0.09 - blade / 2), (0.025, 0.09, blade), steel, "hand.R", taper=(1, 0.2))
        p.ball((x, 0, z + 0.08), (0.03,) * 3, team, "hand.R", segments=6, rings=4)
    elif w == "club":
        # The brute's hammer and the warlord's axe share a long haft.
        p.tube((x, 0, z + 0.1), (x, 0, z - 0.85), 0.03, 0.035, trim, "hand.R", segments=6)
        if spec["weapon"] == "club":
            p.box((x, 0, z - 0.8), (0.22, 0.3, 0.22), steel, "hand.R")
            p.box((x, 0, z - 0.8), (0.24, 0.1, 0.24), trim, "hand.R")
    if w == "axe":
        p.tube((x, 0, z + 0.1), (x, 0, z - 1.05), 0.03, 0.035, trim, "hand.R", segments=6)
        p.box((x, -0.16, z - 0.92), (0.04, 0.3, 0.36), steel, "hand.R", taper=(1, 0.35))
        p.box((x, 0.1, z - 0.92), (0.04, 0.16, 0.2), steel, "hand.R", taper=(1, 0.3))
        p.cone((x, 0, z - 1.05), (x, 0, z - 1.25), 0.03, steel, "hand.R", segments=4)
    elif w in ("crossbow", "gun"):
        # Held two-handed; in the rest pose it points down the arm.
        if w == "crossbow":
            p.box((x, 0, z - 0.2), (0.06, 0.07, 0.55), trim, "hand.R")
            p.box((x, 0, z - 0.42), (0.62, 0.05, 0.045), team, "hand.R", taper=(1.0, 1.0))
            p.tube((x - 0.3, 0, z - 0.38), (x + 0.3, 0, z - 0.38), 0.008, 0.008, steel, "hand.R", segments=4)
            p.box((x, 0.02, z + 0.08), (0.05, 0.1, 0.14), trim, "hand.R")
            p.cone((x, 0, z - 0.47), (x, 0, z - 0.56), 0.02, steel, "hand.R", segments=4)
        else:
            p.box((x, 0, z - 0.15), (0.09, 0.12, 0.42), steel, "hand.R")
            p.tube((x, 0, z - 0.3), (x, 0, z - 0.62), 0.035, 0.035, trim, "hand.R", segments=8)
            p.box((x, 0.08, z - 0.12), (0.05, 0.1, 0.1), trim, "hand.R")
            p.box((x, 0.0, z + 0.1), (0.07, 0.09, 0.16), trim, "hand.R")
            p.tube((x, 0, z - 0.62), (x, 0, z - 0.64), 0.04, 0.04, glow, "hand.R", segments=8)
    elif w == "bow":
        hl = b.hand("L")
        import math
        n = 6
        pts = []
        for i in range(n + 1):
            s = -1 + 2 * i / n
            pts.append((hl.x, s * 0.6, hl.z - 0.03 + 0.18 * s * s))
        for a, c in zip(pts, pts[1:]):
            p.tube(a, c, 0.024, 0.024, trim, "hand.L", segments=5, smooth=False)
        p.tube(pts[0], pts[-1], 0.006, 0.006, steel, "hand.L", segments=3)
        p.box((hl.x, 0, hl.z - 0.03), (0.05, 0.1, 0.05), team, "hand.L")
    if spec.get("shield"):
        hl = b.hand("L")
        fz = hl.z + b.forearm * 0.5
        p.tube((hl.x + 0.07, 0, fz), (hl.x + 0.1, 0, fz), 0.2, 0.2, team, "forearm.L", segments=10, smooth=False)
        p.tube((hl.x + 0.1, 0, fz), (hl.x + 0.13, 0, fz), 0.14, 0.05, steel, "forearm.L", segments=10, smooth=False)


# ---- how each kind moves --------------------------------------------------------------------


def style_for(spec):
    kind = spec["style"]
    heavy = spec.get("heavy", 0.0)
    if kind == "sword":
        hold = {"upper_arm.R": fwd(12), "forearm.R": fwd(75), "upper_arm.L": fwd(18),
                "forearm.L": fwd(60 if spec.get("shield") else 25)}
        off = {"upper_arm.L": fwd(30), "forearm.L": fwd(70 if spec.get("shield") else 35)}
        strikes = {
            "attack1": [  # a level slash from the right to the left
                (0.0, hold),
                (0.25, dict(off, spine=(0, 0, -22), chest=(0, 0, -22), **{"upper_arm.R": (-85, 0, -65), "forearm.R": fwd(25)})),
                (0.4, dict(off, spine=(5, 0, 8), chest=(0, 0, 14), **{"upper_arm.R": (-88, 0, 5), "forearm.R": fwd(5)})),
                (0.55, dict(off, spine=(6, 0, 20), chest=(0, 0, 26), **{"upper_arm.R": (-80, 0, 70), "forearm.R": fwd(15)})),
                (1.0, hold),
            ],
            "attack2": [  # an overhead chop
                (0.0, hold),
                (0.25, dict(off, spine=(-10, 0, -5), chest=(-6, 0, 0), **{"upper_arm.R": fwd(165), "forearm.R": fwd(45)})),
                (0.45, dict(off, spine=(24, 0, 0), chest=(10, 0, 0), **{"upper_arm.R": fwd(75), "forearm.R": fwd(10)})),
                (0.6, dict(off, spine=(28, 0, 0), chest=(10, 0, 0), **{"upper_arm.R": fwd(40), "forearm.R": fwd(10)})),
                (1.0, hold),
            ],
        }
    elif kind == "club":
        hold = {"upper_arm.R": fwd(10), "forearm.R": fwd(70), "upper_arm.L": (-20, -10, 0), "forearm.L": fwd(40)}
        two = {"upper_arm.L": (-70, 0, -35), "forearm.L": fwd(30)}
        strikes = {
            "attack1": [  # a heavy overhead smash
                (0.0, hold),
                (0.3, dict(two, spine=(-14, 0, -8), chest=(-8, 0, 0), **{"upper_arm.R": fwd(170), "forearm.R": fwd(50),
                                                                         "upper_arm.L": fwd(150), "forearm.L": fwd(50)})),
                (0.5, dict(two, spine=(30, 0, 0), chest=(14, 0, 0), **{"upper_arm.R": fwd(70), "forearm.R": fwd(5),
                                                                       "upper_arm.L": fwd(65)})),
                (0.7, dict(two, spine=(32, 0, 0), chest=(14, 0, 0), **{"upper_arm.R": fwd(50), "forearm.R": fwd(5),
                                                                       "upper_arm.L": fwd(45)})),
                (1.0, hold),
            ],
            "attack2": [  # a wide sweep
                (0.0, hold),
                (0.3, dict(two, spine=(0, 0, -30), chest=(0, 0, -25), **{"upper_arm.R": (-80, 0, -80), "forearm.R": fwd(20)})),
                (0.5, dict(two, spine=(8, 0, 10), chest=(0, 0, 15), **{"upper_arm.R": (-85, 0, 0), "forearm.R": fwd(0)})),
                (0.7, dict(two, spine=(8, 0, 30), chest=(0, 0, 30), **{"upper_arm.R": (-75, 0, 80), "forearm.R": fwd(10)})),
                (1.0, hold),
            ],
        }
    elif kind == "twohand":
        hold = {"upper_arm.R": fwd(15), "forearm.R": fwd(45), "upper_arm.L": (-30, 0, -30), "forearm.L": fwd(50)}
        aim = {"upper_arm.R": fwd(62), "forearm.R": fwd(28), "upper_arm.L": (-65, 0, -40), "forearm.L": fwd(55),
               "head": (4, 0, 0)}
        kick = dict(aim, **{"upper_arm.R": fwd(72), "forearm.R": fwd(36), "upper_arm.L": (-72, 0, -40),
                            "spine": (-6, 0, 0)})
        strikes = {
            "shoot": [(0.0, aim), (0.12, kick), (0.5, aim), (1.0, aim)],
            "fireRapid": [(0.0, aim), (0.08, kick), (0.33, aim), (0.41, kick), (0.66, aim), (0.74, kick), (1.0, aim)],
        }
    elif kind == "bow":
        hold = {"upper_arm.L": fwd(15), "forearm.L": fwd(35), "upper_arm.R": fwd(5), "forearm.R": fwd(20)}
        aim = {"upper_arm.L": (-86, 0, 8), "forearm.L": fwd(0), "upper_arm.R": (-86, 0, 30),
               "forearm.R": (-20, 0, 130), "spine": (0, 0, 20), "chest": (0, 0, 15), "head": (0, 0, -30)}
        loose = dict(aim, **{"upper_arm.R": (-80, 0, -20), "forearm.R": fwd(10)})
        draw = dict(aim, **{"upper_arm.R": (-86, 0, 10), "forearm.R": (-40, 0, 80)})
        strikes = {
            "shoot": [(0.0, draw), (0.3, aim), (0.45, loose), (0.8, draw), (1.0, aim)],
            "fireRapid": [(0.0, aim), (0.15, loose), (0.45, draw), (0.5, aim), (0.65, loose), (0.95, draw), (1.0, aim)],
        }
    return humanoid.Style(hold, strikes, heavy)


def build(kind, spec, out):
    artlib.empty_scene()
    body = humanoid.Body(**spec.get("body", {}))
    arm = humanoid.build_armature(body)
    mesh = build_mesh(kind, spec, body)
    humanoid.skin(mesh, arm)
    humanoid.build_actions(arm, style_for(spec), spec["states"])
    path = os.path.join(out, "MDL_%s.glb" % kind)
    print("%s: %d triangles, %d bones" % (kind, artlib.triangle_count(mesh), len(arm.data.bones)))
    artlib.export_glb(path, [arm, mesh])


def main():
    out = artlib.out_dir()
    args = artlib.script_args()
    only = args[args.index("--only") + 1].split(",") if "--only" in args else None
    for kind, spec in kinds().items():
        if only is None or kind in only:
            build(kind, spec, out)


main()
