#pragma once
// One frame's drawing, prepared on the CPU and handed to the backend: per camera the opaque
// batches, the blended draws sorted back to front, and one shared stream of sprite vertices
// (particles, trails, blob shadows) uploaded once.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkyCover.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// Per drawn mesh: placement and colour, read by the shaders as instance attributes.
struct InstanceData {
    Matrix4x4 model;
    Color color;
};

// Instances of one mesh sharing shader, texture and blend state.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // the first instance's; gives shader and texture
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    // Bit i: the pass's i-th point light reaches some instance. A pixel of the batch adds up only
    // these lights, usually none or one.
    uint8_t pointLightMask = 0;
    bool fillsView = false;  // one thing taking much of the view (the ground)
    // A lightmapped model part: sampled with the mesh's second uv set instead of adding up
    // lights.
    const Texture* lightmap = nullptr;
    // The mip level of the main texture at the middle of the view, for one flat thing filling
    // much of it (the ground); negative when there is none. A software rasteriser samples just
    // that level.
    float textureLevel = -1;
    // A skinned model part (one instance): its joint matrices in jointMatrices.
    uint32_t jointFirst = 0, jointCount = 0;
};

enum class SpriteBlend : uint8_t { Alpha, Additive };

struct SpriteBatch {
    const Texture* texture = nullptr;
    SpriteBlend blend = SpriteBlend::Alpha;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct TransparentDraw {
    enum class Kind : uint8_t { Mesh, Sprite, WorldCanvas };
    float depth = 0.0f;  // distance along the camera's forward; drawn far to near
    Kind kind = Kind::Mesh;
    uint32_t index = 0;  // into meshBatches, spriteBatches or ui->canvases
};

struct PointLightData {
    Vector3 position;
    float range = 10.0f;
    Color color;  // already multiplied by intensity
};

struct CameraPass {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 right;
    Vector3 up;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    const Material* sky = nullptr;
    uint32_t opaqueFirst = 0, opaqueCount = 0;  // into meshBatches
    // The opaque batches from this one on show through what hides them: their silhouettes
    // (throughFirst..) are drawn where the depth test fails, before the batches themselves.
    uint32_t seenThroughAt = 0;
    uint32_t throughFirst = 0, throughCount = 0;  // into meshBatches
    // Outlined figures' shells, drawn after the opaque batches: instance colour is the outline's,
    // its alpha the width in pixels on a 720-line screen.
    uint32_t outlineFirst = 0, outlineCount = 0;  // into meshBatches
    uint32_t transparentFirst = 0, transparentCount = 0;
    uint32_t pointLightFirst = 0, pointLightCount = 0;
    uint32_t skyRunFirst = 0, skyRunCount = 0;  // into skyRuns: the sky's cells left to draw
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    std::vector<CameraPass> passes;
    std::vector<InstanceData> instances;
    std::vector<MeshBatch> meshBatches;
    std::vector<UiVertex> spriteVertices;
    std::vector<uint32_t> spriteIndices;
    std::vector<SkyRun> skyRuns;
    std::vector<SpriteBatch> spriteBatches;
    std::vector<TransparentDraw> transparent;
    std::vector<PointLightData> pointLights;
    std::vector<Matrix4x4> jointMatrices;  // skinned parts' joints, model space
    // Blob shadows are world geometry shared by every camera: sprite batch indices.
    uint32_t shadowFirst = 0, shadowCount = 0;

    Vector3 lightDirection{0.3f, -1.0f, 0.4f};  // the way the light travels
    Color lightColor;                           // zero without a directional light
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 1.0f;

    const UiDrawList* ui = nullptr;

    void Clear() {
        passes.clear();
        instances.clear();
        meshBatches.clear();
        spriteVertices.clear();
        spriteIndices.clear();
        spriteBatches.clear();
        transparent.clear();
        pointLights.clear();
        jointMatrices.clear();
        skyRuns.clear();
        shadowFirst = shadowCount = 0;
        ui = nullptr;
    }
};

// What the renderer reports about its last frame.
struct RenderStats {
    int drawCalls = 0;
    int meshBatches = 0;
    int instances = 0;
    int culled = 0;
    int spriteVertices = 0;
    double cpuMilliseconds = 0.0;     // culling, batching, sorting, building sprites
    double submitMilliseconds = 0.0;  // issuing GL calls and uploads
};

// Executes prepared frames. The desktop window provides the OpenGL one.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
    // The finished frame's pixels, RGBA8 bottom row first. False when unavailable.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine
