#pragma once
// Collects cameras, renderers, lights, particles, trails and posed figures as they are enabled,
// advances particles and trails after LateUpdate, and draws the frame in Render() when a backend
// is attached (the desktop window attaches the OpenGL one). Headless it draws nothing, but
// particles and trails still simulate.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/RegisteredList.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ModelRenderer;
class ParticleSystem;
class TrailRenderer;
class FigurePose;

class RenderSystem : public RuntimeSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    // The current runtime's render system, made on first use (nullptr without a runtime).
    static RenderSystem* Current();

    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    void Register(ModelRenderer* r);
    void Unregister(ModelRenderer* r);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    void Register(TrailRenderer* t);
    void Unregister(TrailRenderer* t);
    void Register(FigurePose* f);
    void Unregister(FigurePose* f);

    // Enabled cameras, in the order they were enabled (the others likewise).
    RegisteredList<Camera>::Range cameras() const;
    RegisteredList<Light>::Range lights() const;
    RegisteredList<MeshRenderer>::Range meshRenderers() const;
    RegisteredList<ModelRenderer>::Range modelRenderers() const;
    RegisteredList<ParticleSystem>::Range particleSystems() const;
    RegisteredList<TrailRenderer>::Range trails() const;

    // The look of the scene being drawn; back to the defaults whenever a scene is switched to.
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    // The interface to draw over the scene each frame (owned by the UI system); nullptr: none.
    void SetUiDrawList(const UiDrawList* list) { ui_ = list; }

    // The drawing backend; held weakly so the window that owns it may go first.
    void SetBackend(std::weak_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    bool hasRenderer() const { return !backend_.expired(); }

    // Whether anyone needs pictures of the frames: a renderer, or whoever asks for them without
    // one (a capture). Without, figures are not posed and the interface builds no draw list,
    // since nothing would read either.
    void SetDrawListsWanted(bool wanted) { drawListsWanted_ = wanted; }
    bool drawListsWanted() const { return drawListsWanted_ || hasRenderer(); }

    // Writes a PNG of this frame after it is drawn. False (with "not available") without a
    // renderer.
    bool RequestScreenshot(std::string path, std::string* error = nullptr);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // The last drawn frame's pixels (RGBA8, bottom row first).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // Builds the frame the backend would draw; Render() calls it. Exposed for tests and benches.
    const RenderFrame& BuildFrame();
    const RenderFrame& frame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

    void AfterLateUpdate() override;
    void Render() override;
    void OnSceneSwitch() override { settings_ = {}; }

  private:
    void WriteScreenshot(RenderBackend& backend);

    RegisteredList<Camera> cameras_;
    RegisteredList<Light> lights_;
    RegisteredList<MeshRenderer> meshRenderers_;
    RegisteredList<ModelRenderer> models_;
    RegisteredList<ParticleSystem> particles_;
    RegisteredList<TrailRenderer> trails_;
    RegisteredList<FigurePose> figures_;
    RenderSettings settings_;
    const UiDrawList* ui_ = nullptr;
    std::weak_ptr<RenderBackend> backend_;
    std::string screenshotPath_;
    bool drawListsWanted_ = false;
    RenderFrame frame_;
    RenderStats stats_;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
