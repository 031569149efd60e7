#pragma once
// Draws prepared frames with OpenGL 3.3 core (or OpenGL ES 3.0). Made by the platform once its
// context is current; everything it creates is freed while that context still exists.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

namespace gl {
class GlResources;
}
struct MeshProgram;

class GlRenderer : public RenderBackend {
  public:
    // nullptr with `error` set when the shaders do not build.
    static std::shared_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The drawable's size in pixels (the window tells it on resize).
    void SetDrawableSize(int width, int height);

    void Draw(const RenderFrame& frame, RenderStats& stats) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

  private:
    GlRenderer();
    struct State;
    bool Init(std::string& error);
    void DrawPass(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawSilhouettes(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawOutlines(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawMeshBatch(const RenderFrame& frame, const MeshBatch& batch, RenderStats& stats);
    void DrawSprites(const SpriteBatch& batch, RenderStats& stats);
    void DrawSky(const RenderFrame& frame, const CameraPass& pass, RenderStats& stats);
    void DrawCanvas(const UiDrawList& ui, int canvas, const Matrix4x4& mvp, bool clip,
                    RenderStats& stats);
    void DrawScreenUi(const RenderFrame& frame, RenderStats& stats);
    void SetMeshUniforms(const RenderFrame& frame, const CameraPass& pass);
    const MeshProgram& UseLitFor(uint8_t pointLightMask, bool skinned);
    void BindTexture(const Texture* t);

    std::unique_ptr<State> s_;
};

}  // namespace engine
