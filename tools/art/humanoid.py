# The humanoid rig every character shares: a skeleton from a few body measures, the actions
# (one per animation state, named like the state) keyed from poses, and the armature set-up.
#
# Blender axes: Z up, the figure faces -Y, its right side is -X (".R" bones), feet on the origin.
# A pose names, per bone, a turn in degrees about the armature's X, Y, Z axes, applied about the
# bone's head on top of its parent's motion: X > 0 leans a spine forward and swings a limb
# backward, so `fwd(a)` is the forward swing of an arm or leg.
import math

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

SIDES = (("L", 1.0), ("R", -1.0))


class Body:
    """Joint positions of a figure from its measures (metres)."""

    def __init__(
        self,
        leg=0.86,
        torso=0.56,
        head=0.17,
        shoulder=0.22,
        hip=0.1,
        upper_arm=0.29,
        forearm=0.27,
    ):
        self.leg, self.torso, self.head, self.shoulder, self.hip = leg, torso, head, shoulder, hip
        self.upper_arm, self.forearm = upper_arm, forearm
        self.hips_z = leg
        self.chest_z = leg + torso * 0.45
        self.neck_z = leg + torso
        self.shoulder_z = self.neck_z - 0.06
        self.knee_z = leg * 0.52
        self.ankle_z = 0.08

    def joints(self):
        """(bone, parent, head, tail) in armature space."""
        b = self
        out = [
            ("root", None, (0, 0, 0), (0, 0, 0.3)),
            ("hips", "root", (0, 0, b.hips_z), (0, 0, b.hips_z + 0.12)),
            ("spine", "hips", (0, 0, b.hips_z + 0.12), (0, 0, b.chest_z)),
            ("chest", "spine", (0, 0, b.chest_z), (0, 0, b.neck_z)),
            ("head", "chest", (0, 0, b.neck_z), (0, 0, b.neck_z + 2 * b.head + 0.05)),
        ]
        for side, sx in SIDES:
            x = sx * b.shoulder
            elbow = b.shoulder_z - b.upper_arm
            wrist = elbow - b.forearm
            out += [
                ("upper_arm." + side, "chest", (x, 0, b.shoulder_z), (x, 0, elbow)),
                ("forearm." + side, "upper_arm." + side, (x, 0, elbow), (x, 0, wrist)),
                ("hand." + side, "forearm." + side, (x, 0, wrist), (x, 0, wrist - 0.09)),
                ("thigh." + side, "hips", (sx * b.hip, 0, b.hips_z), (sx * b.hip, 0, b.knee_z)),
                ("shin." + side, "thigh." + side, (sx * b.hip, 0, b.knee_z), (sx * b.hip, 0, b.ankle_z)),
                ("foot." + side, "shin." + side, (sx * b.hip, 0, b.ankle_z), (sx * b.hip, -0.14, 0.03)),
            ]
        return out

    def hand(self, side):
        sx = 1.0 if side == "L" else -1.0
        return Vector((sx * self.shoulder, 0, self.shoulder_z - self.upper_arm - self.forearm - 0.05))

    def bone_names(self):
        return [j[0] for j in self.joints()]


def build_armature(body, name="Armature"):
    arm_data = bpy.data.armatures.new(name)
    arm = bpy.data.objects.new(name, arm_data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, parent, head, tail in body.joints():
        eb = arm_data.edit_bones.new(bone)
        eb.head, eb.tail, eb.roll = head, tail, 0.0
        if parent:
            eb.parent = arm_data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return arm


def skin(mesh_obj, arm):
    mesh_obj.parent = arm
    mod = mesh_obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm


# ---- poses ---------------------------------------------------------------------------------


def fwd(a):
    """The turn that swings a hanging limb forward by `a` degrees (or bends a knee back by -a)."""
    return (-a, 0, 0)


def out_side(side, a):
    """Raises an arm (or leg) sideways away from the body by `a` degrees."""
    return (0, a if side == "R" else -a, 0)


def mix(*poses):
    """Adds the turns of several poses (bone by bone), e.g. a running lower body and a swing."""
    out = {}
    for pose in poses:
        for bone, value in pose.items():
            if bone == "root":
                prev = out.get(bone, {})
                merged = dict(prev)
                for k, v in value.items():
                    if k in merged and k != "pivot":
                        merged[k] = tuple(a + b for a, b in zip(merged[k], v))
                    else:
                        merged[k] = v
                out[bone] = merged
            else:
                prev = out.get(bone, (0, 0, 0))
                out[bone] = tuple(a + b for a, b in zip(prev, value))
    return out


def only(pose, prefixes):
    return {k: v for k, v in pose.items() if any(k.startswith(p) for p in prefixes)}


def _basis(pbone, turn_deg, arm):
    """The bone's local pose matrix for a turn given in armature axes about its rest head."""
    rest = pbone.bone.matrix_local
    rx, ry, rz = (math.radians(v) for v in turn_deg)
    q = Euler((rx, ry, rz), "XYZ").to_matrix().to_4x4()
    head = rest.to_translation()
    a = Matrix.Translation(head) @ q @ Matrix.Translation(-head)
    return rest.inverted() @ a @ rest


def _root_basis(pbone, spec):
    """The root's pose: a turn about a pivot point plus a move, in armature space."""
    rest = pbone.bone.matrix_local
    rx, ry, rz = (math.radians(v) for v in spec.get("rot", (0, 0, 0)))
    q = Euler((rx, ry, rz), "XYZ").to_matrix().to_4x4()
    pivot = Vector(spec.get("pivot", (0, 0, 0)))
    move = Vector(spec.get("loc", (0, 0, 0)))
    a = Matrix.Translation(move + pivot) @ q @ Matrix.Translation(-pivot)
    return rest.inverted() @ a @ rest


def make_action(arm, name, frames, keys):
    """An action `name` over `frames` frames keyed from [(t 0..1, pose)], every bone keyed at every
    key so that a clip never leans on another clip's pose. Put in an NLA track of its own name so
    the glTF exporter writes it as an animation called `name`."""
    action = bpy.data.actions.new(name)
    action.use_fake_user = True
    arm.animation_data_create()
    arm.animation_data.action = action
    last_q = {}
    for t, pose in keys:
        frame = round(t * frames)
        for pb in arm.pose.bones:
            if pb.name == "root":
                m = _root_basis(pb, pose.get("root", {}))
            else:
                m = _basis(pb, pose.get(pb.name, (0, 0, 0)), arm)
            loc, rot, _ = m.decompose()
            if pb.name in last_q:
                rot.make_compatible(last_q[pb.name])
            last_q[pb.name] = rot
            pb.location = loc
            pb.rotation_quaternion = rot
            pb.scale = (1, 1, 1)
            pb.keyframe_insert("location", frame=frame, group=pb.name)
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=pb.name)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    arm.animation_data.action = None
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    track.mute = False
    return action


def pose_between(keys, t):
    """The pose at time t between the keys around it (turns blended linearly)."""
    for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
        if t0 <= t <= t1:
            w = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
            return _blend(p0, p1, w)
    return keys[-1][1]


def _blend(p0, p1, w):
    out = {}
    for bone in set(p0) | set(p1):
        if bone == "root":
            a, b = p0.get("root", {}), p1.get("root", {})
            r = {}
            for k in set(a) | set(b):
                if k == "pivot":
                    r[k] = b.get(k, a.get(k))
                else:
                    va, vb = a.get(k, (0, 0, 0)), b.get(k, (0, 0, 0))
                    r[k] = tuple(x + (y - x) * w for x, y in zip(va, vb))
            out[bone] = r
        else:
            va, vb = p0.get(bone, (0, 0, 0)), p1.get(bone, (0, 0, 0))
            out[bone] = tuple(x + (y - x) * w for x, y in zip(va, vb))
    return out


def loop_keys(pose_at, count):
    """Keys of a loop sampled from pose_at(t) at `count` steps; the last equals the first."""
    keys = [(i / count, pose_at(i / count)) for i in range(count)]
    keys.append((1.0, pose_at(0.0)))
    return keys


# ---- the actions every humanoid plays ------------------------------------------------------


class Style:
    """How a kind moves: its weapon hold and its attacks, plus a weight that slows big figures."""

    def __init__(self, hold, strikes, heavy=0.0):
        self.hold = hold  # pose of the arms at rest with the weapon
        self.strikes = strikes  # name -> [(t, upper-body pose)]
        self.heavy = heavy  # 0 nimble .. 1 ponderous


def run_pose(t, heavy=0.0, arms=True):
    s = math.sin(2 * math.pi * t)
    c = math.cos(2 * math.pi * t)
    stride = 38 - 10 * heavy
    pose = {
        "root": {"loc": (0, 0, -0.03 + 0.05 * abs(math.sin(2 * math.pi * t + 0.4)))},
        "spine": (12 + 4 * heavy, 0, 6 * s),
        "chest": (0, 0, -6 * s),
        "head": (-8, 0, 0),
        "thigh.L": fwd(stride * s),
        "thigh.R": fwd(-stride * s),
        "shin.L": fwd(-(15 + 55 * max(0.0, -c))),
        "shin.R": fwd(-(15 + 55 * max(0.0, c))),
        "foot.L": fwd(10 * s),
        "foot.R": fwd(-10 * s),
    }
    if arms:
        pose.update(
            {
                "upper_arm.L": mix({"a": fwd(-35 * s)}, {"a": out_side("L", 8)})["a"],
                "upper_arm.R": mix({"a": fwd(35 * s)}, {"a": out_side("R", 8)})["a"],
                "forearm.L": fwd(35),
                "forearm.R": fwd(35),
            }
        )
    return pose


def idle_pose(t, style):
    s = math.sin(2 * math.pi * t)
    base = {
        "root": {"loc": (0, 0, -0.01 + 0.01 * s)},
        "spine": (2 + 2 * s, 0, 0),
        "chest": (1.5 * s, 0, 0),
        "head": (-2 * s, 0, 0),
        "thigh.L": (0, -4, 0),
        "thigh.R": (0, 4, 0),
        "shin.L": fwd(-4),
        "shin.R": fwd(-4),
        "foot.L": (0, 4, 0),
        "foot.R": (0, -4, 0),
    }
    arms = {k: tuple(v * (1 + 0.05 * s) for v in val) for k, val in style.hold.items()}
    return mix(base, arms)


def build_actions(arm, style, states):
    """One action per state: `states` maps a state name to its length in seconds."""
    fps = bpy.context.scene.render.fps
    heavy = style.heavy

    def frames(name):
        return max(6, round(states[name] * fps))

    made = {}

    def add(name, keys):
        if name in states:
            made[name] = make_action(arm, name, frames(name), keys)

    add("idle", loop_keys(lambda t: idle_pose(t, style), 4))
    add("run", loop_keys(lambda t: mix(run_pose(t, heavy), only(style.hold, ("forearm", "hand"))), 8))
    hold = style.hold
    add(
        "hurt",
        [
            (0.0, mix(idle_pose(0, style))),
            (
                0.3,
                mix(
                    hold,
                    {
                        "root": {"loc": (0, 0.05, -0.03)},
                        "spine": (-18, 0, 8),
                        "chest": (-8, 0, 0),
                        "head": (-20, 0, 0),
                        "upper_arm.L": out_side("L", 25),
                        "upper_arm.R": out_side("R", 25),
                        "thigh.L": fwd(10),
                        "shin.L": fwd(-15),
                    },
                ),
            ),
            (1.0, mix(idle_pose(0, style))),
        ],
    )
    fall = {
        "root": {"rot": (-84, 0, 0), "loc": (0, 0.05, 0.14)},
        "spine": (-10, 0, 0),
        "head": (-20, 0, 15),
        "upper_arm.L": out_side("L", 70),
        "upper_arm.R": out_side("R", 70),
        "forearm.L": fwd(20),
        "forearm.R": fwd(20),
        "thigh.L": fwd(18),
        "thigh.R": fwd(6),
        "shin.L": fwd(-20),
        "shin.R": fwd(-8),
        "foot.L": fwd(30),
        "foot.R": fwd(30),
    }
    add(
        "death",
        [
            (0.0, idle_pose(0, style)),
            (
                0.25,
                mix(
                    hold,
                    {
                        "root": {"loc": (0, 0, -0.12)},
                        "spine": (-14, 0, 0),
                        "head": (-25, 0, 0),
                        "thigh.L": fwd(20),
                        "thigh.R": fwd(20),
                        "shin.L": fwd(-40),
                        "shin.R": fwd(-40),
                    },
                ),
            ),
            (0.6, _blend(mix(hold, {"root": {"loc": (0, 0, -0.12)}}), fall, 0.6)),
            (0.85, fall),
            (1.0, fall),
        ],
    )
    # A forward roll: tucked into a ball, a full turn about the ball's middle.
    tuck = {
        "spine": (35, 0, 0),
        "chest": (20, 0, 0),
        "head": (25, 0, 0),
        "thigh.L": fwd(95),
        "thigh.R": fwd(95),
        "shin.L": fwd(-120),
        "shin.R": fwd(-120),
        "upper_arm.L": fwd(60),
        "upper_arm.R": fwd(60),
        "forearm.L": fwd(70),
        "forearm.R": fwd(70),
    }
    pivot = (0, 0, 0.5)
    roll_keys = [(0.0, idle_pose(0, style)), (0.12, mix(tuck, {"root": {"loc": (0, 0, -0.3), "pivot": pivot}}))]
    for i, a in enumerate((90, 180, 270)):
        roll_keys.append((0.12 + 0.19 * (i + 1), mix(tuck, {"root": {"rot": (a, 0, 0), "loc": (0, 0, -0.3), "pivot": pivot}})))
    roll_keys.append((0.88, mix(tuck, {"root": {"rot": (360, 0, 0), "loc": (0, 0, -0.3), "pivot": pivot}})))
    roll_keys.append((1.0, mix(idle_pose(0, style), {"root": {"rot": (360, 0, 0)}})))
    add("roll", roll_keys)

    # Attacks: the upper body's keys from the style; standing ones plant the feet, running ones
    # keep the legs in the run.
    stance = {
        "thigh.L": fwd(18),
        "thigh.R": fwd(-14),
        "shin.L": fwd(-18),
        "shin.R": fwd(-6),
        "foot.L": fwd(-5),
        "root": {"loc": (0, 0, -0.04)},
    }
    running = {"attack1": "attackRun1", "attack2": "attackRun2", "shoot": "shootRun", "fireRapid": "fireRapidRun"}
    for name, keys in style.strikes.items():
        add(name, [(t, mix(stance, p)) for t, p in keys])
        run_name = running.get(name)
        if run_name in states:
            times = sorted({t for t, _ in keys} | {i / 8 for i in range(9)})
            legs = lambda t: only(run_pose(t, heavy, arms=False), ("thigh", "shin", "foot", "spine", "root"))
            add(run_name, [(t, mix(legs(t), pose_between(keys, t))) for t in times])
    missing = [s for s in states if s not in made]
    if missing:
        raise RuntimeError("no action for states %s" % missing)
    return made
