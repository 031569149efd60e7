/*
 * Turns the named states of an Animation into local positions and rotations for the parts of a
 * figure. ApplyPose drives the work: it has Bind record rest placements, joints and proportions
 * when the figure is not yet bound, asks PoseFor for a StatePose per weighted state, and lets
 * Compose place each bound part in it. The results are averaged by weight and written to the
 * transforms at the end. The generators such as Idle and Swing work from time, proportions and
 * intensity alone, so they keep no state between frames.
 */
#include "engine/render/FigurePose.h"

#include <cctype>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Indexed by Part, so the order must match the enum in the header.
constexpr const char* kPartNames[FigurePose::kPartCount] = {"Body", "Head", "ArmL",  "ArmR",
                                                            "LegL", "LegR", "Weapon"};
constexpr float kTau = 2.0f * Mathf::PI;

// Only `name` is lowered, so `prefix` must be given in lower case: "Attack2" matches "attack", but
// nothing could match "Attack".
bool StartsWith(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}
// With equal lengths a prefix match is a whole-word match that ignores the case of `name`.
bool Is(std::string_view name, std::string_view word) {
    return name.size() == word.size() && StartsWith(name, word);
}

float Smooth(float t) {
    return Mathf::SmoothStep(0.0f, 1.0f, t);
}
Quaternion Pitch(float deg) {
    return Quaternion::AngleAxis(deg, Vector3::right());
}
Quaternion RollZ(float deg) {
    return Quaternion::AngleAxis(deg, Vector3::forward());
}

// Angles follow the left-handed frame: a positive turn about +x tips up towards forward, so a
// hanging limb swings backwards and a negative angle raises it in front.
void Idle(FigurePose::StatePose& s, float t, const FigurePose::Metrics& m, float k) {
    // One full sine wave per state length: it is zero at t = 0 and t = 1, so the loop has no jump.
    const float b = Mathf::Sin(kTau * t);
    s.parts[FigurePose::Body].offset.y = 0.012f * m.height * b * k;
    // The head gets an offset of its own because Compose does not pass the body's offset on to it.
    s.parts[FigurePose::Head].offset.y = 0.015f * m.height * b * k;
    s.parts[FigurePose::ArmL].rotation = RollZ(-3.0f * b * k);
    s.parts[FigurePose::ArmR].rotation = RollZ(3.0f * b * k);
}

void Run(FigurePose::StatePose& s, float t, const FigurePose::Metrics& m, float k) {
    const float stride = Mathf::Sin(kTau * t);
    s.parts[FigurePose::LegL].rotation = Pitch(35.0f * stride * k);
    s.parts[FigurePose::LegR].rotation = Pitch(-35.0f * stride * k);
    // Each arm turns against the leg on its side: at t = 0.25 the left leg is at 35 degrees and
    // the left arm at -30.
    s.parts[FigurePose::ArmL].rotation = Pitch(-30.0f * stride * k);
    s.parts[FigurePose::ArmR].rotation = Pitch(30.0f * stride * k);
    s.wholeRotation = Pitch(8.0f * k);
    // The absolute value makes the figure rise twice per cycle, at t = 0.25 and t = 0.75, once for
    // each stride.
    s.wholeOffset.y = 0.02f * m.height * Mathf::Abs(Mathf::Sin(kTau * t)) * k;
}

void Hurt(FigurePose::StatePose& s, float t, float k) {
    // Rises from 0 to full at t = 0.5 and returns to 0, so the recoil ends in the rest pose.
    const float r = Mathf::Sin(Mathf::PI * Mathf::Clamp01(t)) * k;
    s.wholeRotation = Pitch(-15.0f * r);
    s.parts[FigurePose::Head].rotation = Pitch(-15.0f * r);
    s.parts[FigurePose::ArmL].rotation = RollZ(-25.0f * r);
    s.parts[FigurePose::ArmR].rotation = RollZ(25.0f * r);
}

void Death(FigurePose::StatePose& s, float t, const FigurePose::Metrics& m, float k) {
    // The fall takes the first 0.6 of the state. At t = 0.3, u is 0.5 and e is 0.25 at full
    // intensity, a lean of 22.5 degrees.
    const float u = Mathf::Clamp01(t / 0.6f);
    const float e = u * u * k;  // falls faster and faster, then lies still
    s.wholeRotation = Pitch(-90.0f * e);
    // The turn is about ground level, so a body lying flat would sink by half its depth without
    // this lift.
    s.wholeOffset.y = m.bodyHalfDepth * e;
    s.parts[FigurePose::ArmL].rotation = Pitch(-40.0f * e);
    s.parts[FigurePose::ArmR].rotation = Pitch(-40.0f * e);
}

void Roll(FigurePose::StatePose& s, float t, const FigurePose::Metrics& m, float k) {
    const float low = Mathf::Sin(Mathf::PI * Mathf::Clamp01(t)) * k;
    // Replaces the ground-level pivot that PoseFor has set, so the figure turns about its middle.
    s.wholePivot = {0.0f, m.groundY + 0.5f * m.height, 0.0f};
    s.wholeRotation = Pitch(360.0f * Mathf::Clamp01(t) * k);
    s.wholeOffset.y = -0.1f * m.height * low;
    s.parts[FigurePose::LegL].rotation = Pitch(-80.0f * low);
    s.parts[FigurePose::LegR].rotation = Pitch(-80.0f * low);
    s.parts[FigurePose::ArmL].rotation = Pitch(-60.0f * low);
    s.parts[FigurePose::ArmR].rotation = Pitch(-60.0f * low);
    s.parts[FigurePose::Head].rotation = Pitch(25.0f * low);
}

void Swing(FigurePose::StatePose& s, float t, float k) {
    float a, twist;
    if (t < 0.3f) {  // wind up overhead
        a = -160.0f * Smooth(t / 0.3f);
        twist = -10.0f * Smooth(t / 0.3f);
    } else if (t < 0.55f) {  // strike down in front
        const float u = Smooth((t - 0.3f) / 0.25f);
        a = Mathf::Lerp(-160.0f, -40.0f, u);
        twist = Mathf::Lerp(-10.0f, 15.0f, u);
    } else {  // recover
        const float u = Smooth((t - 0.55f) / 0.45f);
        a = Mathf::Lerp(-40.0f, 0.0f, u);
        twist = Mathf::Lerp(15.0f, 0.0f, u);
    }
    s.parts[FigurePose::ArmR].rotation = Pitch(a * k);
    s.wholeRotation = Quaternion::AngleAxis(twist * k, Vector3::up());
}

void Shoot(FigurePose::StatePose& s, float t, float k) {
    // The kick is strongest at t = 0 and gone by t = 0.3: at full intensity the arm starts at -110
    // degrees, is at -95 by t = 0.15 and then holds -90.
    const float u = Mathf::Clamp01(1.0f - t / 0.3f);
    const float kick = u * u;
    s.parts[FigurePose::ArmR].rotation = Pitch((-90.0f - 20.0f * kick) * k);
    s.parts[FigurePose::Weapon].offset.z = -0.08f * kick * k;
}

}  // namespace

const char* FigurePose::PartName(Part p) {
    return kPartNames[p];
}

FigurePose::StatePose FigurePose::PoseFor(std::string_view name, float t, const Metrics& m,
                                          float k) {
    // A name that matches no case below returns this pose with just the pivot set.
    StatePose s;
    s.wholePivot = {0.0f, m.groundY, 0.0f};
    if (Is(name, "idle"))
        Idle(s, t, m, k);
    else if (Is(name, "run"))
        Run(s, t, m, k);
    else if (Is(name, "hurt"))
        Hurt(s, t, k);
    else if (Is(name, "death"))
        Death(s, t, m, k);
    else if (Is(name, "roll"))
        Roll(s, t, m, k);
    else if (StartsWith(name, "attack") || StartsWith(name, "swing"))
        Swing(s, t, k);
    else if (StartsWith(name, "shoot") || StartsWith(name, "fire"))
        Shoot(s, t, k);
    return s;
}

void FigurePose::OnEnable() {
    system_ = GetOrAddSystemOf<RenderSystem>(*this);
    if (system_) system_->Register(this);
}

void FigurePose::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

// Reads the current local placement as the rest pose, so it must run before a pose has moved the
// parts.
void FigurePose::Bind() {
    Transform* root = transform();
    float lo = Mathf::Infinity, hi = Mathf::NegativeInfinity;
    for (int p = 0; p < kPartCount; ++p) {
        Transform* t = nullptr;
        if (p == Weapon) {
            // ArmR comes before Weapon in the enum, so its binding is already up to date here.
            Transform* arm = parts_[ArmR].transform.get();
            t = arm ? arm->Find(kPartNames[p]) : nullptr;
            if (!t) t = root->Find(kPartNames[p]);
        } else {
            t = root->Find(kPartNames[p]);
        }
        PartBinding& b = parts_[size_t(p)];
        // Stored even when null, so a part that has gone missing since an earlier bind is no
        // longer posed.
        b.transform = t;
        if (!t) continue;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.pivot = b.restPosition;
        const MeshFilter* f = t->gameObject()->GetComponent<MeshFilter>();
        const Mesh* mesh = f ? f->sharedMesh() : nullptr;
        if (!mesh) continue;
        const Vector3 top{0.0f, mesh->bounds.max().y, 0.0f};
        // The top centre of the mesh, taken into the parent's space. An unrotated arm at y = 1.2
        // with y scale 0.6 and mesh top 0.5 gets its joint at y = 1.5.
        b.pivot = b.restPosition + b.restRotation * Vector3::Scale(t->localScale(), top);
        if (p == Weapon) continue;
        const Bounds box = mesh->bounds.Transformed(
            Matrix4x4::TRS(b.restPosition, b.restRotation, t->localScale()));
        lo = std::min(lo, box.min().y);
        hi = std::max(hi, box.max().y);
        if (p == Body) metrics_.bodyHalfDepth = box.extents.z;
    }
    // With no measured mesh, lo stays above hi and the metrics keep their previous values.
    if (lo <= hi) {
        metrics_.groundY = lo;
        metrics_.height = std::max(hi - lo, 0.1f);
    }
    bound_ = true;
}

void FigurePose::Compose(const StatePose& pose, int part, Vector3& pos, Quaternion& rot) const {
    const PartBinding& b = parts_[size_t(part)];
    const PartDelta& d = pose.parts[size_t(part)];
    // Turns the part's origin about its joint, then shifts it; the joint itself moves by the
    // offset alone.
    pos = b.pivot + d.rotation * (b.restPosition - b.pivot) + d.offset;
    rot = d.rotation * b.restRotation;
    // The arm's transform already carries the whole-figure turn, so adding it here would apply it
    // twice.
    if (part == Weapon) return;  // rides on the arm
    pos = pose.wholePivot + pose.wholeRotation * (pos - pose.wholePivot) + pose.wholeOffset;
    rot = pose.wholeRotation * rot;
}

void FigurePose::ApplyPose() {
    if (!bound_) Bind();
    Animation* anim = animation_.get();
    if (!anim) animation_ = anim = GetComponent<Animation>();
    if (!anim) return;

    // Weighted average: the rest pose takes whatever weight the states leave.
    std::array<Vector3, kPartCount> pos{};
    std::array<Quaternion, kPartCount> rot{};
    float total = 0.0f;
    for (const AnimationSample& s : anim->blend()) total += Mathf::Clamp01(s.weight);
    // States weighing 0.7 in total leave 0.3 for the rest pose; a total of 1 or more leaves none.
    float acc = std::max(0.0f, 1.0f - total);
    for (int p = 0; p < kPartCount; ++p) {
        pos[size_t(p)] = parts_[size_t(p)].restPosition * acc;
        rot[size_t(p)] = parts_[size_t(p)].restRotation;
    }
    for (const AnimationSample& s : anim->blend()) {
        const float w = Mathf::Clamp01(s.weight);
        if (w <= 0.0f) continue;
        const StatePose pose = PoseFor(*s.name, s.normalizedTime, metrics_, intensity);
        const float before = acc;
        acc += w;
        for (int p = 0; p < kPartCount; ++p) {
            if (!parts_[size_t(p)].transform) continue;
            Vector3 ppos;
            Quaternion prot;
            Compose(pose, p, ppos, prot);
            pos[size_t(p)] += ppos * w;
            // A running average of rotations. With rest 0.2 and states 0.3 and 0.5, the steps are
            // 0.3 / 0.5 = 0.6 and then 0.5 / 1.0 = 0.5, which leaves the shares as given.
            rot[size_t(p)] =
                before <= 0.0f ? prot : Quaternion::Slerp(rot[size_t(p)], prot, w / acc);
        }
    }
    if (acc <= 0.0f) return;
    for (int p = 0; p < kPartCount; ++p)
        if (Transform* t = parts_[size_t(p)].transform.get()) {
            // Positions were summed with their weights, so this makes them an average even when
            // the weights add up to more than 1.
            t->SetLocalPosition(pos[size_t(p)] / acc);
            t->SetLocalRotation(rot[size_t(p)]);
        }
}

}  // namespace engine
