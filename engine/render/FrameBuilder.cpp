/*
 * Flattens the scene held by a RenderSystem into a RenderFrame: flat arrays of batches, instances,
 * sprite vertices and lights, which camera passes refer to by first index and count. Build sets up
 * the lights and blob shadows once, then runs BuildPass for the cameras in depth order. A pass
 * culls against its frustum, gathers items into scratch lists, and turns those lists into batches.
 * The scratch members (planes_, opaque_, through_, outlines_, cameraForward_ and others) hold the
 * state of the pass being built, so the steps depend on their order and one builder cannot build
 * two frames at once.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureGenerator.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/ViewLevel.h"

namespace engine {

namespace {

// LightsReaching gives each light of a pass one bit of a uint8_t, so this cannot exceed 8 without
// a wider mask.
constexpr int kMaxPointLights = 8;
// Blob shadows: one per object hierarchy when it is figure-sized, else one per renderer; nothing
// under things too large to read as a disc (ground, long walls).
constexpr float kGroupSizeLimit = 3.0f;
// Compared with the width of a single renderer, while kGroupSizeLimit applies to a whole
// hierarchy. A caster 5 units wide passes here, but its group is then too wide for a shared disc,
// so it gets its own.
constexpr float kCasterSizeLimit = 6.0f;
constexpr float kShadowAlpha = 0.45f;
constexpr float kShadowFadeHeight = 4.0f;
constexpr float kShadowLift = 0.02f;

uint8_t ToByte(float c) {
    return uint8_t(Mathf::Clamp01(c) * 255.0f + 0.5f);
}

void PushVertex(RenderFrame& f, const Vector3& p, float u, float v, const Color& c) {
    f.spriteVertices.push_back(
        {p.x, p.y, p.z, u, v, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

// Expects the four corners from `base` on to run around the quad; both triangles share the
// diagonal from base to base + 2.
void PushQuadIndices(RenderFrame& f, uint32_t base) {
    f.spriteIndices.insert(f.spriteIndices.end(),
                           {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Full width along the wider horizontal axis. Height is left out, so a tall thin figure still
// counts as narrow.
float SizeAcross(const Bounds& b) {
    return 2.0f * std::max(b.extents.x, b.extents.z);
}

}  // namespace

// Creates the texture and materials that batches fall back on. Frames hold them as raw pointers,
// so the builder must outlive the use of the frames it fills.
FrameBuilder::FrameBuilder() {
    TextureDescription blob;
    blob.name = "BlobShadow";
    blob.generator = "softDot";
    blob.size = 64;
    blob.color = Color::white();
    blob.hardness = 1.5f;
    // A soft blur looks the same sampled at any size, so it needs no smaller levels.
    blob.mipmaps = false;
    std::string error;
    blobTexture_ = GenerateTexture(blob, error);
    defaultLit_ = std::make_shared<Material>(ShaderKind::Lit);
    defaultLit_->name = "Default";
    defaultSprite_ = std::make_shared<Material>(ShaderKind::ParticleAlpha);
    defaultSprite_->name = "DefaultSprite";
    throughMaterial_ = std::make_shared<Material>(ShaderKind::Unlit);
    throughMaterial_->name = "SeenThrough";
}

void FrameBuilder::Build(const RenderSystem& system, const UiDrawList* ui, RenderFrame& frame,
                         RenderStats& stats) {
    frame.Clear();
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.ui = ui;
    // Reset once per frame and then raised by each pass, so an object outside the view of two
    // cameras counts twice.
    stats.culled = 0;
    for (const ModelRenderer* m : system.modelRenderers()) m->PrepareDraws();
    // Must come before BuildShadows, which reads the light colour to decide whether there are
    // shadows at all.
    SetupLights(system, frame);
    BuildShadows(system, frame);

    // Few cameras: an insertion sort by depth keeps equal depths in enable order, allocation-free.
    cameras_.clear();
    for (const Camera* c : system.cameras()) {
        cameras_.push_back(c);
        for (size_t i = cameras_.size() - 1; i > 0 && cameras_[i - 1]->depth > cameras_[i]->depth;
             --i)
            std::swap(cameras_[i - 1], cameras_[i]);
    }
    // The passes append to the same arrays, and each remembers its own ranges in them.
    for (const Camera* c : cameras_) BuildPass(system, *c, ui, frame, stats);

    stats.meshBatches = int(frame.meshBatches.size());
    stats.instances = int(frame.instances.size());
    stats.spriteVertices = int(frame.spriteVertices.size());
}

// The first directional light in the system's list becomes the sun and later ones are ignored.
// Lights of other types are collected in points_, from which each pass picks its own.
void FrameBuilder::SetupLights(const RenderSystem& system, RenderFrame& frame) {
    // Black stands for no sun: it stays when no directional light is found, and BuildShadows then
    // emits nothing.
    frame.lightColor = Color::black();
    frame.lightColor.a = 0.0f;
    points_.clear();
    bool haveSun = false;
    for (const Light* l : system.lights()) {
        const Color c = l->color * l->intensity;
        if (l->type == LightType::Directional) {
            if (haveSun) continue;
            haveSun = true;
            frame.lightDirection = l->transform()->forward();
            frame.lightColor = c;
        } else {
            points_.push_back({l->transform()->position(), std::max(l->range, 1e-3f), c});
        }
    }
    const RenderSettings& look = system.settings();
    frame.ambient = look.ambientLight;
    frame.fog = look.fog;
    frame.fogColor = look.fogColor;
    frame.fogStart = look.fogStartDistance;
    // Keeps the end beyond the start, so that the fog span is not zero or negative: start 10 and
    // end 10 give 10.001.
    frame.fogEnd = std::max(look.fogEndDistance, look.fogStartDistance + 1e-3f);
}

// Reorders the opaque batches of this pass in place. It needs opaque_ in the order BatchOpaque
// left it, since it matches batches to items by counting instances. Blended draws refer to batches
// by index, but theirs lie before opaqueFirst, so those indices stay valid.
void FrameBuilder::OrderNearToFar(RenderFrame& frame, CameraPass& pass) {
    batchOrder_.clear();
    // Items were grouped in batch order, so each batch's first item is its nearest.
    size_t item = 0;
    for (uint32_t i = 0; i < pass.opaqueCount; ++i) {
        const MeshBatch& b = frame.meshBatches[pass.opaqueFirst + i];
        // The batch is copied because the loop at the end writes over the same slots. Instances
        // stay where they are, as each batch carries the index of its first one.
        batchOrder_.push_back({opaque_[item].last, opaque_[item].distance, i, b});
        item += b.instanceCount;
    }
    // The original index settles ties, so equal distances give the same order for the same input.
    std::sort(batchOrder_.begin(), batchOrder_.end(),
              [](const OrderedBatch& a, const OrderedBatch& b) {
                  if (a.last != b.last) return a.last < b.last;
                  if (a.distance != b.distance) return a.distance < b.distance;
                  return a.index < b.index;
              });
    // Counts back over the batches with `last` == 2, which the sort has put at the end. For 0, 0,
    // 1, 2, 2 the result is 3; with none it stays at opaqueCount. The value is relative to
    // opaqueFirst.
    pass.seenThroughAt = pass.opaqueCount;
    for (uint32_t i = pass.opaqueCount; i-- > 0 && batchOrder_[i].last == 2;)
        pass.seenThroughAt = i;
    for (uint32_t i = 0; i < pass.opaqueCount; ++i)
        frame.meshBatches[pass.opaqueFirst + i] = batchOrder_[i].batch;
}

// Records the current end of frame.instances as the batch's first instance, so the caller must
// push that instance next, before anything else.
void FrameBuilder::PushThroughBatch(const ThroughItem& it, RenderFrame& frame) const {
    MeshBatch batch{it.mesh, throughMaterial_.get(), uint32_t(frame.instances.size()), 1, 0, false};
    batch.jointFirst = it.jointFirst;
    batch.jointCount = it.jointCount;
    frame.meshBatches.push_back(batch);
}

// One flat instance per seen-through mesh, those of one mesh and colour in one draw.
void FrameBuilder::BatchSeenThrough(CameraPass& pass, RenderFrame& frame) {
    // Colour is not part of the order, so items of one mesh share a draw just where equal colours
    // happen to be neighbours: red, blue, red makes three draws.
    std::sort(through_.begin(), through_.end(), [](const ThroughItem& a, const ThroughItem& b) {
        return std::less<>()(a.mesh, b.mesh);
    });
    pass.throughFirst = uint32_t(frame.meshBatches.size());
    for (size_t i = 0; i < through_.size(); ++i) {
        const ThroughItem& it = through_[i];
        // Joints belong to a whole batch, so a skinned item is never merged. A match needs i > 0,
        // so the batch being extended was pushed by this loop.
        if (i > 0 && through_[i - 1].mesh == it.mesh && through_[i - 1].color == it.color &&
            it.jointCount == 0 && through_[i - 1].jointCount == 0) {
            ++frame.meshBatches.back().instanceCount;
        } else {
            PushThroughBatch(it, frame);
        }
        frame.instances.push_back({*it.model, it.color});
    }
    pass.throughCount = uint32_t(frame.meshBatches.size()) - pass.throughFirst;
}

// One shell per outlined part; the parts of one figure follow one another and share its joints.
void FrameBuilder::BatchOutlines(CameraPass& pass, RenderFrame& frame) {
    pass.outlineFirst = uint32_t(frame.meshBatches.size());
    for (const ThroughItem& it : outlines_) {
        PushThroughBatch(it, frame);
        frame.instances.push_back({*it.model, it.color});
    }
    pass.outlineCount = uint32_t(frame.meshBatches.size()) - pass.outlineFirst;
}

// Collects casters and receivers, groups the casters by the root of their hierarchy and emits flat
// discs in world space. The discs do not depend on the camera, so they are built once per frame
// and form one sprite batch.
void FrameBuilder::BuildShadows(const RenderSystem& system, RenderFrame& frame) {
    casters_.clear();
    receivers_.clear();
    // The lists are cleared before this return, so no renderer pointers from the last frame are
    // left in them.
    if (frame.lightColor.r + frame.lightColor.g + frame.lightColor.b <= 0.0f) return;
    for (const MeshRenderer* r : system.meshRenderers()) {
        if (!r->mesh()) continue;
        const Bounds b = r->bounds();
        if (r->receiveShadows) receivers_.push_back({r, r->transform()->root(), b});
        if (r->castShadows && SizeAcross(b) <= kCasterSizeLimit)
            casters_.push_back({r->transform()->root(), r, b});
    }
    // A model receives on each of its parts (a stage's floor and walls may be one model).
    for (const ModelRenderer* m : system.modelRenderers()) {
        if (!m->model) continue;
        const Transform* root = m->transform()->root();
        if (m->receiveShadows)
            for (size_t i = 0; i < m->model->draws.size(); ++i)
                if (m->model->draws[i].skin < 0) receivers_.push_back({m, root, m->drawBounds(i)});
        const Bounds b = m->bounds();
        if (m->castShadows && SizeAcross(b) <= kCasterSizeLimit) casters_.push_back({root, m, b});
    }
    if (casters_.empty()) return;
    // Brings casters of one root together, which the grouping loop below relies on. std::less
    // gives unrelated pointers a well-defined order.
    std::sort(casters_.begin(), casters_.end(),
              [](const Caster& a, const Caster& b) { return std::less<>()(a.root, b.root); });

    const uint32_t firstIndex = uint32_t(frame.spriteIndices.size());
    for (size_t i = 0; i < casters_.size();) {
        size_t end = i + 1;
        Bounds group = casters_[i].bounds;
        while (end < casters_.size() && casters_[end].root == casters_[i].root)
            group.Encapsulate(casters_[end++].bounds);
        // A figure whose parts span 2.5 units gets one disc and ignores receivers under its own
        // root. A hierarchy spanning 10 gets a disc per caster, each ignoring just its own
        // renderer, so a crate can still shade the floor it is parented with.
        if (SizeAcross(group) <= kGroupSizeLimit)
            EmitShadow(group, casters_[i].root, nullptr, frame);
        else
            for (size_t k = i; k < end; ++k)
                EmitShadow(casters_[k].bounds, nullptr, casters_[k].renderer, frame);
        i = end;
    }
    const uint32_t count = uint32_t(frame.spriteIndices.size()) - firstIndex;
    // With no disc emitted there is no batch, so an empty draw is never recorded.
    if (count == 0) return;
    frame.shadowFirst = uint32_t(frame.spriteBatches.size());
    frame.shadowCount = 1;
    frame.spriteBatches.push_back({blobTexture_.get(), SpriteBlend::Alpha, firstIndex, count});
}

// Finds the highest receiver top below the caster and lays a quad there that grows and fades with
// the gap. `group` and `self` name what the caster must not cast on; a null one excludes nothing.
void FrameBuilder::EmitShadow(const Bounds& b, const Transform* group, const void* self,
                              RenderFrame& frame) {
    const Vector3 lo = b.min();
    const float x = b.center.x, z = b.center.z;
    float ground = Mathf::NegativeInfinity;
    for (const Receiver& r : receivers_) {
        if (r.renderer == self) continue;
        if (group && r.root == group) continue;
        const Vector3 rlo = r.bounds.min(), rhi = r.bounds.max();
        // Tests just the centre of the caster, so the disc of an object on a ledge may hang over
        // the edge.
        if (x < rlo.x || x > rhi.x || z < rlo.z || z > rhi.z) continue;
        // A receiver counts as below as long as its top is not above the caster's centre. A figure
        // with its lowest point at 0 and its centre at 0.9 still finds a floor whose top is at
        // 0.05.
        if (rhi.y > b.center.y) continue;  // feet may sink a little into the ground
        ground = std::max(ground, rhi.y);
    }
    // Nothing lies underneath, so there is no surface to draw the disc on.
    if (ground == Mathf::NegativeInfinity) return;
    const float height = std::max(0.0f, lo.y - ground);
    // A gap of 1 unit gives a fade of 0.75 and an alpha of about 0.34; from 4 units up there is no
    // shadow.
    const float fade = Mathf::Clamp01(1.0f - height / kShadowFadeHeight);
    if (fade <= 0.0f) return;
    // The disc is a quarter wider than the caster at ground level and spreads as the caster rises:
    // a gap of 2 gives 1.25 * 1.3 = 1.625.
    const float grow = 1.25f * (1.0f + 0.15f * height);
    const float hx = std::max(b.extents.x, 0.15f) * grow, hz = std::max(b.extents.z, 0.15f) * grow;
    // Raised slightly so that the disc does not fight with the surface for depth.
    const float y = ground + kShadowLift;
    const Color c{0.0f, 0.0f, 0.0f, kShadowAlpha * fade};
    const uint32_t base = uint32_t(frame.spriteVertices.size());
    PushVertex(frame, {x - hx, y, z - hz}, 0, 0, c);
    PushVertex(frame, {x + hx, y, z - hz}, 1, 0, c);
    PushVertex(frame, {x + hx, y, z + hz}, 1, 1, c);
    PushVertex(frame, {x - hx, y, z + hz}, 0, 1, c);
    PushQuadIndices(frame, base);
}

// Tests a box against the planes last set by SetFrustum. It is cautious: a box just outside a
// corner of the view may pass, because no single plane has it wholly on the outer side.
bool FrameBuilder::Visible(const Bounds& b) const {
    for (const Plane& p : planes_) {
        const float s = Vector3::Dot(p.n, b.center) + p.d;
        // Half the box's length measured along the plane's normal, so s + r is the signed distance
        // of the corner furthest inside.
        const float r = Mathf::Abs(p.n.x) * b.extents.x + Mathf::Abs(p.n.y) * b.extents.y +
                        Mathf::Abs(p.n.z) * b.extents.z;
        if (s + r < 0.0f) return false;
    }
    return true;
}

// Runs the steps in an order their shared state needs. The frustum comes before anything that
// calls Visible, and the lights before the gathering that asks LightsReaching. GatherMeshes comes
// before GatherModels because it clears the lists both fill. Sorting waits until meshes, effects
// and canvases have all added their transparent draws.
void FrameBuilder::BuildPass(const RenderSystem& system, const Camera& camera, const UiDrawList* ui,
                             RenderFrame& frame, RenderStats& stats) {
    CameraPass pass = BeginPass(camera, system.settings().skybox.get());
    SetFrustum(pass.viewProjection);
    SelectPointLights(pass, pass, frame);
    pass.transparentFirst = uint32_t(frame.transparent.size());
    GatherMeshes(system, camera, pass, frame, stats);
    GatherModels(system, camera, pass, frame, stats);
    BatchOpaque(pass, frame);
    CoverSky(pass, frame);
    OrderNearToFar(frame, pass);
    BatchSeenThrough(pass, frame);
    BatchOutlines(pass, frame);
    GatherEffects(system, pass, frame, stats);
    if (ui) AddWorldCanvases(*ui, pass, frame);
    SortTransparent(pass, frame);
    frame.passes.push_back(pass);
}

CameraPass FrameBuilder::BeginPass(const Camera& camera, const Material* sky) {
    const Transform* ct = camera.transform();
    CameraPass pass;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    pass.position = ct->position();
    pass.right = ct->right();
    pass.up = ct->up();
    // The forward axis is kept in a member because later steps measure depth along it.
    cameraForward_ = ct->forward();
    viewPixelWidth_ = float(camera.pixelWidth());
    viewPixelHeight_ = float(camera.pixelHeight());
    pass.clearFlags = camera.clearFlags;
    pass.background = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        // Clearing to a skybox needs a material with the Sky shader; without one the pass falls
        // back to the background colour.
        if (sky && sky->shader == ShaderKind::Sky)
            pass.sky = sky;
        else
            pass.clearFlags = CameraClearFlags::SolidColor;
    }
    return pass;
}

// Frustum planes straight from the rows of the view-projection (inside: n.p + d >= 0).
void FrameBuilder::SetFrustum(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the fourth
    // row plus or minus another. The r3 + r2 plane assumes clip depth running from -w to w.
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const Vector3 n{rows[i].x, rows[i].y, rows[i].z};
        // Dividing by the length makes plane distances world units; the lower bound avoids
        // dividing by zero when a row has no normal part.
        const float len = std::max(n.magnitude(), 1e-12f);
        planes_[size_t(i)] = {n / len, rows[i].w / len};
    }
}

void FrameBuilder::GatherMeshes(const RenderSystem& system, const Camera& camera,
                                const CameraPass& pass, RenderFrame& frame, RenderStats& stats) {
    // GatherModels appends to these same lists, so they are emptied here and not there.
    opaque_.clear();
    through_.clear();
    outlines_.clear();
    for (const MeshRenderer* r : system.meshRenderers()) {
        const Mesh* mesh = r->mesh();
        if (!mesh) continue;
        // Items keep the address of this matrix until batching copies it into an instance, so the
        // transform must not change while the pass is built.
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        const Bounds b = mesh->bounds.Transformed(model);
        if (!Visible(b)) {
            ++stats.culled;
            continue;
        }
        // One material serves the whole mesh: the first, or the default when the list is empty or
        // its first entry is null.
        const Material* mat = r->materials.empty() || !r->materials.front()
                                  ? defaultLit_.get()
                                  : r->materials.front().get();
        if (mat->shader == ShaderKind::Sky) continue;
        AddMesh(camera, pass, {mesh, mat, &model, mat->tint(), nullptr, 0, 0, false}, b,
                r->seenThrough, frame);
    }
}

// Each part of a model is drawn as a mesh of its own; a skinned one brings its joints.
void FrameBuilder::GatherModels(const RenderSystem& system, const Camera& camera,
                                const CameraPass& pass, RenderFrame& frame, RenderStats& stats) {
    // Adds the visible parts of each model through AddMesh. Parts are culled one by one, so a
    // large model can be drawn in part, and `culled` counts parts here.
    for (const ModelRenderer* r : system.modelRenderers()) {
        if (!r->model) continue;
        const Texture* lightmap = r->lightmap.get();
        // The parts on one skin share its joints in the frame (and in the shader's uniforms).
        const Matrix4x4* lastJoints = nullptr;
        uint32_t lastFirst = 0;
        // A figure that fades (its team tint see-through) would show its shell through itself.
        const Material* team = r->materials.empty() ? nullptr : r->materials.front().get();
        // The team material's alpha fades the whole model (an obstacle the camera looks through).
        const bool fading = team && team->tint().a < 1.0f;
        const bool outlined = r->outline > 0 && !fading;
        // The alpha channel carries the value of r->outline to the shell's instance in place of an
        // opacity.
        const Color outline{r->outlineColor.r, r->outlineColor.g, r->outlineColor.b, r->outline};
        for (size_t i = 0; i < r->model->draws.size(); ++i) {
            const Bounds& b = r->drawBounds(i);
            if (!Visible(b)) {
                ++stats.culled;
                continue;
            }
            const Material& mat = r->drawMaterial(i);
            if (mat.shader == ShaderKind::Sky) continue;
            uint32_t jointCount = 0;
            const Matrix4x4* joints = r->drawJoints(i, jointCount);
            // Compares with the last joints copied, so a run of parts on one skin shares a single
            // copy. Parts on A, A, B, A would copy A twice. Starting from null for each model
            // keeps the comparison within that model.
            if (joints && joints != lastJoints) {
                lastJoints = joints;
                lastFirst = uint32_t(frame.jointMatrices.size());
                frame.jointMatrices.insert(frame.jointMatrices.end(), joints, joints + jointCount);
            }
            const uint32_t jointFirst = joints ? lastFirst : 0;
            // A skinned part gets no lightmap, and with `fading` set AddMesh blends the part
            // whatever its material says.
            const MeshDraw draw{&r->model->meshOf(r->model->draws[i]),
                                &mat,
                                &r->drawMatrix(i),
                                r->drawTint(i),
                                jointCount ? nullptr : lightmap,
                                jointFirst,
                                jointCount,
                                fading};
            AddMesh(camera, pass, draw, b, r->seenThrough, frame);
            // Blended and double-sided parts get no shell even when the model is outlined.
            if (outlined && !mat.isBlended() && !mat.doubleSided)
                outlines_.push_back({draw.mesh, draw.model, outline, jointFirst, jointCount});
        }
    }
}

// Sends a mesh down one of two paths: blended ones become a batch of their own straight away,
// while opaque ones wait in opaque_ to be sorted and merged.
void FrameBuilder::AddMesh(const Camera& camera, const CameraPass& pass, const MeshDraw& d,
                           const Bounds& b, const Color& seenThrough, RenderFrame& frame) {
    const Material* mat = d.material;
    // A see-through surface at full opacity (a fading obstacle before it fades) looks the
    // same drawn opaque, and then hides what is behind it in the depth buffer too.
    const bool blended =
        d.fading ||
        (mat->isBlended() && !(mat->shader == ShaderKind::Transparent && d.tint.a >= 1.0f));
    if (blended) {
        // Depth is measured along the view direction to the centre of the box. The index is taken
        // before the push below, so it names the batch about to be added.
        frame.transparent.push_back({Vector3::Dot(b.center - pass.position, cameraForward_),
                                     TransparentDraw::Kind::Mesh,
                                     uint32_t(frame.meshBatches.size())});
        MeshBatch batch{d.mesh, mat, uint32_t(frame.instances.size()), 1,
                        LightsReaching(frame, pass, b)};
        batch.lightmap = d.lightmap;
        batch.jointFirst = d.jointFirst;
        batch.jointCount = d.jointCount;
        frame.meshBatches.push_back(batch);
        frame.instances.push_back({*d.model, d.tint});
        return;
    }
    // Big things (the ground) go last so the depth test spares the pixels others cover.
    const float distance =
        std::max(Vector3::Dot(b.center - pass.position, cameraForward_), camera.nearClipPlane);
    const bool through = seenThrough.a > 0;
    // 2 marks surfaces with a seen-through colour, 1 big ones and 0 the rest, and lower values are
    // drawn first. A box with a half-diagonal of 6 whose centre is 10 away counts as big, since 6
    // > 5; at 15 away it does not. Skinned parts never count as big.
    const int last = through                                                        ? 2
                     : d.jointCount == 0 && b.extents.magnitude() > 0.5f * distance ? 1
                                                                                    : 0;
    if (through) through_.push_back({d.mesh, d.model, seenThrough, d.jointFirst, d.jointCount});
    // Skinned and lightmapped parts use shaders of their own, two-sided ones another cull state.
    const int shader = int(mat->shader) * 8 + (d.jointCount ? 1 : 0) + (d.lightmap ? 2 : 0) +
                       (mat->doubleSided ? 4 : 0);
    opaque_.push_back({last, shader, mat->mainTexture.get(), d.mesh, mat, d.model, distance,
                       LightsReaching(frame, pass, b), d.tint, d.lightmap, d.jointFirst,
                       d.jointCount});
}

// Opaque: grouped by shader, texture, mesh and the point lights that reach them so each group
// is one instanced draw adding up only its own lights, near to far within a group and the
// groups by their nearest instance, so the depth test rejects what is hidden before it is
// shaded.
void FrameBuilder::BatchOpaque(CameraPass& pass, RenderFrame& frame) {
    // The keys up to the lightmap decide what may share a draw, so they must cover the fields
    // compared in `same` below. Distance comes last to order the items within a group, and
    // OrderNearToFar relies on that to find each batch's nearest item.
    std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
        if (a.last != b.last) return a.last < b.last;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.texture != b.texture) return std::less<>()(a.texture, b.texture);
        if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
        if (a.lights != b.lights) return a.lights < b.lights;
        if (a.lightmap != b.lightmap) return std::less<>()(a.lightmap, b.lightmap);
        return a.distance < b.distance;
    });
    // Must come before the loop, where TextureLevel measures other parts against the ground found
    // here.
    FindGroundLevel(pass);
    pass.opaqueFirst = uint32_t(frame.meshBatches.size());
    for (size_t i = 0; i < opaque_.size(); ++i) {
        const OpaqueItem& it = opaque_[i];
        const OpaqueItem* prev = i > 0 ? &opaque_[i - 1] : nullptr;
        // Five crates of one mesh and texture, two of them reached by a lamp, make two batches of
        // 3 and 2 instances. Skinned items never merge, as a batch holds one range of joints.
        const bool same = prev && frame.meshBatches.size() > pass.opaqueFirst &&
                          prev->last == it.last && prev->shader == it.shader &&
                          prev->texture == it.texture && prev->mesh == it.mesh &&
                          prev->lights == it.lights && prev->lightmap == it.lightmap &&
                          prev->jointCount == 0 && it.jointCount == 0;
        if (same) {
            ++frame.meshBatches.back().instanceCount;
        } else {
            // The material is that of the group's first item; tints may differ within a batch
            // because they travel with the instances.
            MeshBatch batch{it.mesh, it.material, uint32_t(frame.instances.size()),
                            1,       it.lights,   it.last == 1};
            batch.lightmap = it.lightmap;
            batch.textureLevel = TextureLevel(it);
            batch.jointFirst = it.jointFirst;
            batch.jointCount = it.jointCount;
            frame.meshBatches.push_back(batch);
        }
        // Pushed in item order right after its batch is opened or extended, which keeps each
        // batch's instances contiguous.
        frame.instances.push_back({*it.model, it.tint});
    }
    pass.opaqueCount = uint32_t(frame.meshBatches.size()) - pass.opaqueFirst;
}

namespace {

// Texels a unit of the world for a part whose texture is read by level; 0 when it is not.
float TexelsPerUnit(const Texture* t, const Mesh& mesh, const Matrix4x4& model) {
    if (!t || !t->mipmaps || !t->trilinear) return 0;
    const Vector3 x{model.m[0], model.m[1], model.m[2]}, y{model.m[4], model.m[5], model.m[6]},
        z{model.m[8], model.m[9], model.m[10]};
    // The cube root of the volume scale is an average over the three axes: scales of 1, 1 and 8
    // count as 2. The absolute value lets mirrored models through.
    const float scale = std::cbrt(std::abs(Vector3::Dot(Vector3::Cross(x, y), z)));
    // Width and height are averaged the same way. With 0.5 uv per unit, a 1024 by 256 texture (512
    // on average) and scale 2, this gives 0.5 * 512 / 2 = 128. A model flattened to no volume
    // gives 0.
    return scale > 0 ? mesh.uvPerUnit() * std::sqrt(float(t->width) * float(t->height)) / scale
                     : 0.0f;
}

}  // namespace

// The ground is the first big, flat, tiled, lightmapped part the middle of the view meets: its
// level there is what the view needs.
void FrameBuilder::FindGroundLevel(const CameraPass& pass) {
    // -1 means no ground was found. It is reset for each pass because the level depends on the
    // camera.
    groundLevel_ = -1;
    for (const OpaqueItem& it : opaque_) {
        // Candidates come in the order of the batch sort, and the first that yields a usable level
        // wins.
        if (it.last != 1 || !it.lightmap || !it.mesh->filledRectangle()) continue;
        const float texels = TexelsPerUnit(it.texture, *it.mesh, *it.model);
        if (texels <= 0) continue;
        const ViewOfSurface view{Matrix4x4::Inverse(pass.viewProjection), viewPixelWidth_,
                                 viewPixelHeight_, it.mesh->uvPerUnit(),
                                 std::sqrt(float(it.texture->width) * float(it.texture->height))};
        const float level = ViewTextureLevel(*it.mesh->filledRectangle(), *it.model, view, {0, 0});
        // A level that is not finite cannot serve as a reference, so the search goes on to the
        // next candidate.
        if (!std::isfinite(level)) continue;
        groundLevel_ = level;
        // Always above zero here, so TextureLevel can divide by it.
        groundTexels_ = texels;
        return;
    }
}

// The other big lightmapped parts (walls, rocks) stand on the ground and are seen about as far
// away: the ground's level, moved by how much finer or coarser their texture is laid.
float FrameBuilder::TextureLevel(const OpaqueItem& it) const {
    // Returns -1 when no level is chosen: without a ground, or for parts that are not both big and
    // lightmapped.
    if (groundLevel_ < -0.5f || it.last != 1 || !it.lightmap) return -1;
    const float texels = TexelsPerUnit(it.texture, *it.mesh, *it.model);
    if (texels <= 0) return -1;
    // One level halves the texture's size, so twice the texels per unit means one level more. With
    // the ground at level 2 and 128 texels per unit, a wall with 256 gets level 3 and one with 64
    // gets level 1. The result stops at 0, the full-size level.
    return std::max(groundLevel_ + std::log2(texels / groundTexels_), 0.0f);
}

// The sky's cells that the big opaque things surely hide are left out of its draw.
void FrameBuilder::CoverSky(CameraPass& pass, RenderFrame& frame) {
    if (!pass.sky) return;
    skyCover_.Begin(pass.viewProjection);
    // Small items are left out, and so are those with a seen-through colour, whose `last` is 2.
    for (const OpaqueItem& it : opaque_)
        if (it.last == 1) skyCover_.AddCover(*it.mesh, *it.model);
    // The runs of all passes share one array, so the pass notes where its own begin and how many
    // there are.
    pass.skyRunFirst = uint32_t(frame.skyRuns.size());
    skyCover_.AppendRuns(frame.skyRuns);
    pass.skyRunCount = uint32_t(frame.skyRuns.size()) - pass.skyRunFirst;
}

// Adds the particle systems and trails whose bounds are in view. Empty ones are skipped without
// counting as culled. It runs after the opaque batching but before SortTransparent, which places
// its draws among the blended meshes.
void FrameBuilder::GatherEffects(const RenderSystem& system, const CameraPass& pass,
                                 RenderFrame& frame, RenderStats& stats) {
    for (const ParticleSystem* ps : system.particleSystems())
        if (ps->particleCount() > 0) {
            if (Visible(ps->bounds()))
                AddParticles(*ps, pass, frame);
            else
                ++stats.culled;
        }
    // Read once, so the trails of a pass all age against the same moment.
    const float now = Time::time();
    for (const TrailRenderer* t : system.trails())
        if (t->positionCount() > 0) {
            if (Visible(t->bounds()))
                AddTrail(*t, pass, now, frame);
            else
                ++stats.culled;
        }
}

void FrameBuilder::AddWorldCanvases(const UiDrawList& ui, const CameraPass& pass,
                                    RenderFrame& frame) {
    for (size_t i = 0; i < ui.canvases.size(); ++i) {
        const UiCanvasInfo& c = ui.canvases[i];
        if (!c.worldSpace) continue;
        // Elements 12 to 14 hold the translation, so a canvas is sorted by its origin and not by
        // the nearest of its contents.
        const Vector3 origin{c.localToWorld.m[12], c.localToWorld.m[13], c.localToWorld.m[14]};
        // The index here refers to ui.canvases, unlike the other kinds, which refer to mesh or
        // sprite batches in the frame. Canvases are added without a visibility test.
        frame.transparent.push_back({Vector3::Dot(origin - pass.position, cameraForward_),
                                     TransparentDraw::Kind::WorldCanvas, uint32_t(i)});
    }
}

// Far to near; ties keep a fixed order so equal depths do not flicker.
void FrameBuilder::SortTransparent(CameraPass& pass, RenderFrame& frame) {
    // Earlier passes have their draws in the same array, so sorting starts at this pass's first
    // one.
    auto first = frame.transparent.begin() + long(pass.transparentFirst);
    std::sort(first, frame.transparent.end(),
              [](const TransparentDraw& a, const TransparentDraw& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.kind != b.kind) return a.kind < b.kind;
                  return a.index < b.index;
              });
    pass.transparentCount = uint32_t(frame.transparent.size()) - pass.transparentFirst;
}

// Copies the nearest visible point lights into the frame for this pass. The caller hands in the
// same pass twice, which works because only its position is read and only the light range is
// written.
void FrameBuilder::SelectPointLights(const CameraPass& pass, CameraPass& out, RenderFrame& frame) {
    pointOrder_.clear();
    for (size_t i = 0; i < points_.size(); ++i) {
        const PointLightData& p = points_[i];
        // Tests the cube around the light's reach, so a light outside the view still counts when
        // its range extends into it.
        if (!Visible({p.position, Vector3::one() * p.range})) continue;
        // Pairs compare by squared distance first and by index second, so lights equally far away
        // keep a fixed order.
        pointOrder_.push_back({(p.position - pass.position).sqrMagnitude(), uint32_t(i)});
    }
    const size_t n = std::min(pointOrder_.size(), size_t(kMaxPointLights));
    // Only the first n need to be in order: of 12 visible lights the 8 nearest are kept and the
    // others do not light this pass.
    std::partial_sort(pointOrder_.begin(), pointOrder_.begin() + long(n), pointOrder_.end());
    out.pointLightFirst = uint32_t(frame.pointLights.size());
    for (size_t i = 0; i < n; ++i) frame.pointLights.push_back(points_[pointOrder_[i].second]);
    out.pointLightCount = uint32_t(n);
}

// Bit i stands for the light at pointLightFirst + i, so a mask has meaning only together with its
// own pass. BatchOpaque also uses it as a sorting key.
uint8_t FrameBuilder::LightsReaching(const RenderFrame& frame, const CameraPass& pass,
                                     const Bounds& b) const {
    uint8_t mask = 0;
    const Vector3 lo = b.min(), hi = b.max();
    for (uint32_t i = 0; i < pass.pointLightCount; ++i) {
        const PointLightData& p = frame.pointLights[pass.pointLightFirst + i];
        // The box's point nearest the light: beyond the range the light adds exactly nothing.
        const Vector3 near = Vector3::Min(Vector3::Max(p.position, lo), hi);
        // Squared lengths avoid a root. A light inside the box has distance 0 and always counts;
        // one 3 and 4 units off along two axes with range 5 gives 25 < 25 and does not.
        if ((near - p.position).sqrMagnitude() < p.range * p.range) mask |= uint8_t(1u << i);
    }
    return mask;
}

// Builds a camera-facing quad per particle, spanned by the camera's right and up axes, so the
// vertices are valid for this pass alone.
void FrameBuilder::AddParticles(const ParticleSystem& ps, const CameraPass& pass,
                                RenderFrame& frame) {
    const Material* mat = ps.material ? ps.material.get() : defaultSprite_.get();
    const Color tint = mat->tint();
    const bool local = ps.main.simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4& m = ps.transform()->localToWorldMatrix();
    const uint32_t firstIndex = uint32_t(frame.spriteIndices.size());
    const Particle* parts = ps.particles();
    for (int i = 0; i < ps.particleCount(); ++i) {
        const Particle& p = parts[i];
        // Particles simulated in local space are moved to world space here; the others are in
        // world space already. Just the position is transformed, so the transform's scale does not
        // change a particle's size.
        const Vector3 c = local ? m.MultiplyPoint3x4(p.position) : p.position;
        const float s = ps.CurrentSize(p) * 0.5f;
        const Vector3 r = pass.right * s, u = pass.up * s;
        const Color col = ps.CurrentColor(p) * tint;
        const uint32_t base = uint32_t(frame.spriteVertices.size());
        PushVertex(frame, c - r - u, 0, 0, col);
        PushVertex(frame, c + r - u, 1, 0, col);
        PushVertex(frame, c + r + u, 1, 1, col);
        PushVertex(frame, c - r + u, 0, 1, col);
        PushQuadIndices(frame, base);
    }
    // The whole system is sorted as one draw by the centre of its bounds; its particles are drawn
    // in array order among themselves.
    frame.transparent.push_back({Vector3::Dot(ps.bounds().center - pass.position, cameraForward_),
                                 TransparentDraw::Kind::Sprite,
                                 uint32_t(frame.spriteBatches.size())});
    frame.spriteBatches.push_back({mat->mainTexture.get(),
                                   mat->isAdditive() ? SpriteBlend::Additive : SpriteBlend::Alpha,
                                   firstIndex, uint32_t(frame.spriteIndices.size()) - firstIndex});
}

// Builds a ribbon of two vertices per point, turned towards the camera. There must be at least one
// stored position, since the last one is read below; GatherEffects checks that.
void FrameBuilder::AddTrail(const TrailRenderer& trail, const CameraPass& pass, float now,
                            RenderFrame& frame) {
    const int count = trail.positionCount();
    const Vector3 head = trail.transform()->position();
    // While emitting, the ribbon is joined to the object's present position. A head within 0.0001
    // units of the last point is left out, since it would add a segment of almost no length.
    const bool addHead =
        trail.emitting && (head - trail.GetPosition(count - 1)).sqrMagnitude() > 1e-8f;
    const int n = count + (addHead ? 1 : 0);
    // A single point has no direction or length to draw, and leaving here means nothing has been
    // pushed yet.
    if (n < 2) return;
    const Material* mat = trail.materials.empty() || !trail.materials.front()
                              ? defaultSprite_.get()
                              : trail.materials.front().get();
    const Color tint = mat->tint();
    const float life = std::max(trail.time, 1e-4f);
    auto at = [&](int i) { return i < count ? trail.GetPosition(i) : head; };
    const uint32_t base = uint32_t(frame.spriteVertices.size());
    const uint32_t firstIndex = uint32_t(frame.spriteIndices.size());
    for (int i = 0; i < n; ++i) {
        const Vector3 p = at(i);
        // Runs from 0 for a new point to 1 at the end of the trail's life, and drives width,
        // colour and the first texture coordinate alike. The head has no stored age and counts as
        // new.
        const float t = i < count ? Mathf::Clamp01(trail.GetAge(i, now) / life) : 0.0f;
        const float half = Mathf::Lerp(trail.startWidth, trail.endWidth, t) * 0.5f;
        const Color col = Color::Lerp(trail.startColor, trail.endColor, t) * tint;
        // The direction runs between the neighbours on both sides, which smooths the corners; the
        // first and last points use their single neighbour.
        const Vector3 along = at(std::min(i + 1, n - 1)) - at(std::max(i - 1, 0));
        Vector3 side = Vector3::Cross(along, pass.position - p).normalized();
        // Looking straight along the trail, or at points that coincide, the cross product vanishes
        // and gives no usable side, so the camera's right axis stands in.
        if (side.sqrMagnitude() < 0.5f) side = pass.right;
        PushVertex(frame, p - side * half, t, 0, col);
        PushVertex(frame, p + side * half, t, 1, col);
        if (i > 0) {
            // First vertex of the previous point: a and a + 1 are its two sides, a + 2 and a + 3
            // those of point i. For i = 2 and base 0, a is 2 and the triangles are 2, 4, 5 and 2,
            // 5, 3.
            const uint32_t a = base + uint32_t(i - 1) * 2;
            frame.spriteIndices.insert(frame.spriteIndices.end(),
                                       {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    }
    frame.transparent.push_back(
        {Vector3::Dot(trail.bounds().center - pass.position, cameraForward_),
         TransparentDraw::Kind::Sprite, uint32_t(frame.spriteBatches.size())});
    // The count is what this trail added since firstIndex, so the batch covers its own triangles
    // and no others.
    frame.spriteBatches.push_back({mat->mainTexture.get(),
                                   mat->isAdditive() ? SpriteBlend::Additive : SpriteBlend::Alpha,
                                   firstIndex, uint32_t(frame.spriteIndices.size()) - firstIndex});
}

}  // namespace engine
