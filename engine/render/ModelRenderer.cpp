/*
 * Draws a Model, posed by the object's Animation if it has one. ApplyPose turns the animation's
 * weighted states into clip samples, adds a fading-out clip after a change of lead state, and
 * updates the node matrices. PrepareDraws then fills the per-draw world matrices, bounds and joint
 * matrices that drawJoints hands out. Either one binds the buffers to the model on first use, and
 * SetModel undoes that binding. Tint and fades travel through the first entry of `materials`.
 */
#include "engine/render/ModelRenderer.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Copies the settings alone; pose buffers, clip table, fade state and registration start afresh in
// the copy.
ModelRenderer::ModelRenderer(const ModelRenderer& o)
    : Renderer(o),
      model(o.model),
      lightmap(o.lightmap),
      crossFade(o.crossFade),
      color(o.color),
      outline(o.outline),
      outlineColor(o.outlineColor) {}

void ModelRenderer::SetModel(std::shared_ptr<Model> m) {
    model = std::move(m);
    // SetUpTeamMaterial does nothing while materials exist, so the old model's must go first.
    materials.clear();
    bound_ = false;
    posed_ = false;
    // These pointers lead into the old model's clips; emptying the table makes ApplyPose look the
    // names up again.
    clipOfState_.clear();
    current_ = previous_ = -1;
    SetUpTeamMaterial();
}

void ModelRenderer::OnEnable() {
    SetUpTeamMaterial();
    if (lightmap) {
        // A bake spreads each texel over a hand's width of floor or wall, so it is only ever seen
        // magnified: mip levels would just make a software rasteriser choose one per pixel.
        lightmap->mipmaps = false;
        lightmap->trilinear = false;
        // Its pieces lie apart in the picture and never wrap round: the edges are clamped.
        lightmap->repeat = false;
    }
    system_ = GetOrAddSystemOf<RenderSystem>(*this);
    if (system_) system_->Register(this);
}

void ModelRenderer::SetUpTeamMaterial() {
    if (model && materials.empty()) {
        // The team material carries the tint, so flashes and fades reach the model through it.
        std::shared_ptr<Material> team =
            model->teamMaterial >= 0 ? model->materials[size_t(model->teamMaterial)] : nullptr;
        // An untinted team material is shared with the model. Any other colour gets a copy, so the
        // tint doesn't spread to other renderers of the same model.
        if (!team || color != Color::white()) {
            auto tinted = team ? std::make_shared<Material>(*team) : std::make_shared<Material>();
            if (!team) tinted->name = model->name + "/Tint";
            tinted->SetColor(tinted->color() * color);
            team = std::move(tinted);
        }
        SetSharedMaterial(std::move(team));
    }
}

// Pose and bindings are kept, so enabling again carries on from them.
void ModelRenderer::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

Bounds ModelRenderer::bounds() const {
    if (!model) return {transform()->position(), Vector3::zero()};
    return model->bounds.Transformed(transform()->localToWorldMatrix());
}

void ModelRenderer::Bind() const {
    bound_ = true;
    pose_.Bind(*model);
    // Gives valid rest-pose matrices even if PrepareDraws runs before the first ApplyPose.
    pose_.UpdateGlobals();
    drawWorld_.resize(model->draws.size());
    drawBounds_.resize(model->draws.size());
    skinFirst_.resize(model->skins.size());
    uint32_t joints = 0;
    for (size_t s = 0; s < model->skins.size(); ++s) {
        // The skins' joints lie back to back in one array: skins of 20 and 30 joints start at 0
        // and 20, with 50 in total.
        skinFirst_[s] = joints;
        joints += uint32_t(model->skins[s].joints.size());
    }
    joints_.resize(joints);
}

void ModelRenderer::BindAnimation(const Animation& a) {
    const int n = a.GetStateCount();
    clipOfState_.resize(size_t(n));
    // States pair with clips by name; a state without a matching clip gets nullptr and shows the
    // rest pose.
    for (int i = 0; i < n; ++i) clipOfState_[size_t(i)] = model->FindClip(a.GetStateName(i));
    // Every state at once, plus the one fading out.
    samples_.reserve(size_t(n) + 1);
}

const ModelClip* ModelRenderer::ClipOf(int state) const {
    return state >= 0 && size_t(state) < clipOfState_.size() ? clipOfState_[size_t(state)]
                                                             : nullptr;
}

void ModelRenderer::ApplyPose(float deltaTime) {
    if (!model) return;
    if (!bound_) Bind();
    // A failed search is remembered too, so objects without an Animation don't search again each
    // frame.
    if (!lookedForAnimation_) {
        animation_ = GetComponent<Animation>();
        lookedForAnimation_ = true;
    }
    const Animation* a = animation_.get();
    if (!a || a->GetStateCount() == 0) {
        // The rest pose doesn't change, so it is worked out once.
        if (!posed_) {
            pose_.Sample(nullptr, 0);
            pose_.UpdateGlobals();
            posed_ = true;
        }
        return;
    }
    if (clipOfState_.size() != size_t(a->GetStateCount())) BindAnimation(*a);
    const std::vector<AnimationSample>& blend = a->blend();
    int lead = -1;
    float best = 0, total = 0;
    for (const AnimationSample& s : blend) {
        total += s.weight;
        // On equal weights the earlier sample leads; lead stays -1 if no weight is above zero.
        if (s.weight > best) best = s.weight, lead = s.index;
    }
    // Counted down before a new fade can begin, so a new fade starts at its full length.
    fade_ = std::max(0.0f, fade_ - deltaTime);
    // Nothing playing: a finished state holds its last pose.
    if (lead < 0) lead = current_ >= 0 ? current_ : 0;
    if (lead != current_) {
        if (current_ >= 0 && crossFade > 0) {
            // currentTime_ still holds the old state's time from the last call, which freezes the
            // outgoing clip there. A change during a fade replaces the clip that was fading out.
            previous_ = current_;
            previousTime_ = currentTime_;
            fade_ = crossFade;
        }
        current_ = lead;
    }
    const AnimationState* leadState = a->stateAt(current_);
    currentTime_ = leadState ? leadState->normalizedTime() : 0;
    // With crossFade 0.2 and steps of 0.05, the old clip's share is 1 on the frame of the change,
    // then 0.75, 0.5, 0.25 and 0.
    const float old = crossFade > 0 && previous_ >= 0 ? fade_ / crossFade : 0.0f;
    samples_.clear();
    // Live states share what the old clip leaves: weights 0.6 and 0.2 with old at 0.25 become
    // 0.5625 and 0.1875, so all the shares sum to one.
    if (total > 0) {
        for (const AnimationSample& s : blend)
            samples_.push_back({ClipOf(s.index), s.normalizedTime, s.weight / total * (1 - old)});
    } else {
        samples_.push_back({ClipOf(current_), currentTime_, 1 - old});
    }
    if (old > 0) samples_.push_back({ClipOf(previous_), previousTime_, old});
    pose_.Sample(samples_.data(), int(samples_.size()));
    pose_.UpdateGlobals();
    posed_ = true;
}

void ModelRenderer::PrepareDraws() const {
    if (!model) return;
    if (!bound_) Bind();
    const Matrix4x4& world = transform()->localToWorldMatrix();
    const std::vector<Matrix4x4>& globals = pose_.globals();
    for (size_t s = 0; s < model->skins.size(); ++s)
        pose_.JointMatrices(int(s), &joints_[skinFirst_[s]]);
    // Any pose stays within this reach of the model's origin (a figure falling over).
    const Bounds& rest = model->bounds;
    // The distance to the box's centre plus its half diagonal: lengths 1 and 1.5 give 2.5.
    const float reach = rest.center.magnitude() + rest.extents.magnitude();
    const Bounds posed{rest.center, Vector3::one() * reach};
    for (size_t i = 0; i < model->draws.size(); ++i) {
        const ModelDraw& d = model->draws[i];
        // Joint matrices already carry vertices into model space, so a skinned draw needs just the
        // object's matrix; applying its node's matrix as well would move it twice.
        if (d.skin >= 0) {
            drawWorld_[i] = world;
            drawBounds_[i] = posed.Transformed(world);
        } else {
            drawWorld_[i] = world * globals[size_t(d.node)];
            drawBounds_[i] = model->meshOf(d).bounds.Transformed(drawWorld_[i]);
        }
    }
}

const Material& ModelRenderer::drawMaterial(size_t draw) const {
    const int m = model->materialOf(model->draws[draw]);
    // Without a team material the index is -1 and matches no part, so the first material then acts
    // through drawTint alone.
    if (m == model->teamMaterial && !materials.empty() && materials.front())
        return *materials.front();
    return *model->materials[size_t(m)];
}

Color ModelRenderer::drawTint(size_t draw) const {
    const int m = model->materialOf(model->draws[draw]);
    const Material* first = materials.empty() ? nullptr : materials.front().get();
    if (m == model->teamMaterial)
        return first ? first->tint() : model->materials[size_t(m)]->tint();
    Color own = model->materials[size_t(m)]->tint();
    if (!first) return own;
    // A model without a team material takes the first material as a tint of every part; with
    // one, the other parts take just its alpha, so the whole model fades with it.
    if (model->teamMaterial < 0) return own * first->tint();
    // An opaque part under a first tint of alpha 0.5 is drawn at 0.5 with its colour unchanged.
    own.a *= first->tint().a;
    return own;
}

const Matrix4x4* ModelRenderer::drawJoints(size_t draw, uint32_t& count) const {
    const ModelDraw& d = model->draws[draw];
    if (d.skin < 0) {
        count = 0;
        return nullptr;
    }
    count = uint32_t(model->skins[size_t(d.skin)].joints.size());
    // Points into joints_, which PrepareDraws must have filled for this pose and overwrites on its
    // next run.
    return &joints_[skinFirst_[size_t(d.skin)]];
}

}  // namespace engine
