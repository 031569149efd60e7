/*
 * Turns keyframed clips into node and joint matrices on the CPU. Bind sizes the buffers for one
 * model, Sample blends clips into local poses, UpdateGlobals chains those down the node tree, and
 * JointMatrices combines the result with a skin's inverse bind matrices. Each step reads what the
 * one before left behind, so the order matters. Bind must come first, and the model must outlive
 * the pose, which keeps just its address.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cmath>

namespace engine {

const ModelClip* Model::FindClip(std::string_view clipName) const {
    // The comparison is exact, and the first of several clips with the same name wins.
    for (const ModelClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

namespace {

Vector4 Lerp4(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
}

Vector4 Slerp4(const Vector4& a, const Vector4& b, float t) {
    const Quaternion q = Quaternion::SlerpUnclamped({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, t);
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

Vector4 SampleChannel(const ModelChannel& c, float time) {
    const std::vector<float>& t = c.times;
    if (t.empty()) return {};
    if (time <= t.front()) return c.values.front();
    if (time >= t.back()) return c.values.back();
    // The early returns leave time strictly between the first and last key, so hi is at least 1
    // and within range. With keys at 0, 0.5 and 1 and time 0.6, hi is 2, lo is 1 and f is 0.2.
    const size_t hi = size_t(std::upper_bound(t.begin(), t.end(), time) - t.begin());
    const size_t lo = hi - 1;
    if (c.interpolation == ChannelInterpolation::Step) return c.values[lo];
    const float span = t[hi] - t[lo];
    const float f = span > 0 ? (time - t[lo]) / span : 0.0f;
    return c.path == ChannelPath::Rotation ? Slerp4(c.values[lo], c.values[hi], f)
                                           : Lerp4(c.values[lo], c.values[hi], f);
}

void ModelPose::Bind(const Model& model) {
    model_ = &model;
    locals_.resize(model.nodes.size());
    globals_.resize(model.nodes.size());
    accum_.resize(model.nodes.size());
    // The locals start at rest, but the globals are not usable until UpdateGlobals has run.
    for (size_t i = 0; i < model.nodes.size(); ++i) locals_[i] = model.nodes[i].rest;
}

void ModelPose::Sample(const ClipSample* samples, int count) {
    const Model& m = *model_;
    float total = 0;
    // Samples without a clip still count towards the total; their share later falls to the rest
    // pose. Negative weights count as zero.
    for (int i = 0; i < count; ++i) total += std::max(samples[i].weight, 0.0f);
    for (Accum& a : accum_) a = Accum{};
    if (total > 0) {
        for (int i = 0; i < count; ++i) {
            const ClipSample& s = samples[i];
            if (!s.clip || s.weight <= 0) continue;
            const float w = s.weight / total;
            const float time = s.clip->start + std::clamp(s.normalizedTime, 0.0f, 1.0f) *
                                                   (s.clip->end - s.clip->start);
            for (const ModelChannel& c : s.clip->channels) {
                // Weights are summed per node and path, since a clip may move just some of them.
                // If a clip with share 0.25 moves a node and the other clip doesn't, wt ends at
                // 0.25 and the rest translation supplies 0.75.
                Accum& a = accum_[size_t(c.node)];
                const Vector4 v = SampleChannel(c, time);
                switch (c.path) {
                    case ChannelPath::Translation:
                        a.t += Vector3{v.x, v.y, v.z} * w;
                        a.wt += w;
                        break;
                    case ChannelPath::Scale:
                        a.s += Vector3{v.x, v.y, v.z} * w;
                        a.ws += w;
                        break;
                    case ChannelPath::Rotation: {
                        // q and -q turn alike: add each on the side of the rest rotation.
                        const Quaternion& rest = m.nodes[size_t(c.node)].rest.rotation;
                        const float side =
                            v.x * rest.x + v.y * rest.y + v.z * rest.z + v.w * rest.w < 0 ? -w : w;
                        a.r += v * side;
                        a.wr += w;
                        break;
                    }
                }
            }
        }
    }
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        const NodePose& rest = m.nodes[n].rest;
        const Accum& a = accum_[n];
        NodePose& p = locals_[n];
        // What the clips leave of the weight goes to the rest pose.
        p.translation = a.t + rest.translation * (1.0f - a.wt);
        p.scale = a.s + rest.scale * (1.0f - a.ws);
        if (a.wr <= 0) {
            p.rotation = rest.rotation;
        } else {
            const float r = 1.0f - a.wr;
            Quaternion q{a.r.x + rest.rotation.x * r, a.r.y + rest.rotation.y * r,
                         a.r.z + rest.rotation.z * r, a.r.w + rest.rotation.w * r};
            // A weighted sum of unit quaternions is generally shorter than one, and would scale
            // the node if used as it is.
            p.rotation = Quaternion::Normalize(q);
        }
    }
}

void ModelPose::UpdateGlobals() {
    const Model& m = *model_;
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        const NodePose& p = locals_[n];
        const Matrix4x4 local = Matrix4x4::TRS(p.translation, p.rotation, p.scale);
        const int parent = m.nodes[n].parent;
        // Parents come before their children in the node list, so the parent's matrix is already
        // this pass's.
        globals_[n] = parent < 0 ? local : globals_[size_t(parent)] * local;
    }
}

void ModelPose::JointMatrices(int skin, Matrix4x4* out) const {
    // `out` needs room for one matrix per joint. The inverse bind matrix takes a vertex into the
    // joint's space, and the joint's global matrix brings it back posed.
    const ModelSkin& s = model_->skins[size_t(skin)];
    for (size_t j = 0; j < s.joints.size(); ++j)
        out[j] = globals_[size_t(s.joints[j])] * s.inverseBind[j];
}

}  // namespace engine
