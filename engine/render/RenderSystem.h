#pragma once
// Collects cameras, renderers, lights, particles, trails and posed figures as they are enabled,
// advances particles and trails after LateUpdate, and draws the frame in Render() when a backend
// is attached (the desktop window attaches the OpenGL one). Headless it draws nothing, but
// particles and trails still simulate.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class FigurePose;

class RenderSystem : public RuntimeSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    // The current runtime's render system, made on first use (nullptr without a runtime).
    static RenderSystem* Current();

    void Register(Camera* c) { Add(cameras_, c); }
    void Unregister(Camera* c) { Remove(cameras_, c); }
    void Register(Light* l) { Add(lights_, l); }
    void Unregister(Light* l) { Remove(lights_, l); }
    void Register(MeshRenderer* r) { Add(meshRenderers_, r); }
    void Unregister(MeshRenderer* r) { Remove(meshRenderers_, r); }
    void Register(ParticleSystem* p) { Add(particles_, p); }
    void Unregister(ParticleSystem* p) { Remove(particles_, p); }
    void Register(TrailRenderer* t) { Add(trails_, t); }
    void Unregister(TrailRenderer* t) { Remove(trails_, t); }
    void Register(FigurePose* f) { Add(figures_, f); }
    void Unregister(FigurePose* f) { Remove(figures_, f); }

    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }

    // The interface to draw over the scene each frame (owned by the UI system); nullptr: none.
    void SetUiDrawList(const UiDrawList* list) { ui_ = list; }

    // The drawing backend; held weakly so the window that owns it may go first.
    void SetBackend(std::weak_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    bool hasRenderer() const { return !backend_.expired(); }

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

  private:
    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + long(i));  // keeps enable order (Camera::main)
                return;
            }
    }
    void WriteScreenshot(RenderBackend& backend);

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<FigurePose*> figures_;
    const UiDrawList* ui_ = nullptr;
    std::weak_ptr<RenderBackend> backend_;
    std::string screenshotPath_;
    RenderFrame frame_;
    RenderStats stats_;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace engine
