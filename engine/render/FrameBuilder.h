#pragma once
// Turns the render system's registered objects into a RenderFrame: culling, batching, sorting,
// blob shadows and sprite geometry. Keeps its scratch buffers between frames so a steady frame
// allocates nothing.
#include <array>
#include <memory>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/SkyCover.h"

namespace engine {

class RenderSystem;
class Transform;
class ParticleSystem;
class TrailRenderer;

class FrameBuilder {
  public:
    FrameBuilder();
    void Build(const RenderSystem& system, const UiDrawList* ui, RenderFrame& frame,
               RenderStats& stats);

  private:
    struct Plane {
        Vector3 n;
        float d;
    };
    struct OpaqueItem {
        int last;  // 1 for things that fill much of the view, 2 for the seen-through: drawn later
        int shader;
        const Texture* texture;
        const Mesh* mesh;
        const Material* material;
        const Matrix4x4* model;
        float distance;  // along the camera's forward
        uint8_t lights;  // the pass's point lights that reach it
        Color tint;
        const Texture* lightmap;
        uint32_t jointFirst, jointCount;  // a skinned part's joints in the frame
    };
    // An opaque batch and the distance of its nearest instance, for drawing near to far.
    struct OrderedBatch {
        int last;
        float distance;
        uint32_t index;  // equal distances keep the grouped order
        MeshBatch batch;
    };
    struct Caster {
        const Transform* root;
        const void* renderer;
        Bounds bounds;
    };
    struct Receiver {
        const void* renderer;
        const Transform* root;
        Bounds bounds;
    };

    void SetupLights(const RenderSystem& system, RenderFrame& frame);
    void BuildShadows(const RenderSystem& system, RenderFrame& frame);
    void OrderNearToFar(RenderFrame& frame, CameraPass& pass);
    void EmitShadow(const Bounds& b, const Transform* group, const void* self, RenderFrame& frame);
    // A camera's pass, in the order of its steps.
    void BuildPass(const RenderSystem& system, const Camera& camera, const UiDrawList* ui,
                   RenderFrame& frame, RenderStats& stats);
    // `sky`: the scene's sky material, if any.
    CameraPass BeginPass(const Camera& camera, const Material* sky);
    void SetFrustum(const Matrix4x4& viewProjection);
    void GatherMeshes(const RenderSystem& system, const Camera& camera, const CameraPass& pass,
                      RenderFrame& frame, RenderStats& stats);
    void GatherModels(const RenderSystem& system, const Camera& camera, const CameraPass& pass,
                      RenderFrame& frame, RenderStats& stats);
    // One mesh to draw: blended ones straight to the transparent list, opaque ones collected.
    struct MeshDraw {
        const Mesh* mesh;
        const Material* material;
        const Matrix4x4* model;
        Color tint;
        const Texture* lightmap;
        uint32_t jointFirst, jointCount;  // a skinned part's joints in the frame
        bool fading;                      // a model part drawn see-through by its tint's alpha
    };
    void AddMesh(const Camera& camera, const CameraPass& pass, const MeshDraw& draw,
                 const Bounds& b, const Color& seenThrough, RenderFrame& frame);
    void BatchOpaque(CameraPass& pass, RenderFrame& frame);
    void BatchSeenThrough(CameraPass& pass, RenderFrame& frame);
    void BatchOutlines(CameraPass& pass, RenderFrame& frame);
    void CoverSky(CameraPass& pass, RenderFrame& frame);
    void FindGroundLevel(const CameraPass& pass);
    float TextureLevel(const OpaqueItem& it) const;
    void GatherEffects(const RenderSystem& system, const CameraPass& pass, RenderFrame& frame,
                       RenderStats& stats);
    void AddWorldCanvases(const UiDrawList& ui, const CameraPass& pass, RenderFrame& frame);
    void SortTransparent(CameraPass& pass, RenderFrame& frame);
    bool Visible(const Bounds& b) const;
    void AddParticles(const ParticleSystem& ps, const CameraPass& pass, RenderFrame& frame);
    void AddTrail(const TrailRenderer& trail, const CameraPass& pass, float now,
                  RenderFrame& frame);
    void SelectPointLights(const CameraPass& pass, CameraPass& out, RenderFrame& frame);
    uint8_t LightsReaching(const RenderFrame& frame, const CameraPass& pass, const Bounds& b) const;

    std::array<Plane, 6> planes_{};
    SkyCover skyCover_;
    Vector3 cameraForward_;
    float viewPixelWidth_ = 0, viewPixelHeight_ = 0;
    // The ground's mip level at the middle of the view (negative: no ground there) and its
    // texels a unit.
    float groundLevel_ = -1, groundTexels_ = 0;
    std::vector<const Camera*> cameras_;
    std::vector<OpaqueItem> opaque_;
    struct ThroughItem {
        const Mesh* mesh;
        const Matrix4x4* model;
        Color color;
        uint32_t jointFirst, jointCount;
    };
    // A flat batch of one instance (the caller adds it) for a silhouette or an outline shell.
    void PushThroughBatch(const ThroughItem& it, RenderFrame& frame) const;
    std::vector<ThroughItem> through_;
    std::vector<ThroughItem> outlines_;          // colour: the outline's, alpha its width
    std::shared_ptr<Material> throughMaterial_;  // flat, unlit
    std::vector<OrderedBatch> batchOrder_;
    std::vector<Caster> casters_;
    std::vector<Receiver> receivers_;
    std::vector<PointLightData> points_;
    std::vector<std::pair<float, uint32_t>> pointOrder_;
    std::shared_ptr<Texture> blobTexture_;
    std::shared_ptr<Material> defaultLit_;
    std::shared_ptr<Material> defaultSprite_;
};

}  // namespace engine
