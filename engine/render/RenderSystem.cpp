/*
 * Runs the per-frame work of the enabled render components and draws the result. AfterLateUpdate
 * brings poses, particles and trails up to date; Render then has BuildFrame fill frame_ and stats_
 * and hands both to the backend, if one is still alive. A screenshot request just leaves a path
 * behind, which the next Render picks up after drawing. Components enter and leave the lists
 * through the Register and Unregister pairs.
 */
#include "engine/render/RenderSystem.h"

#include <chrono>

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/FigurePose.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// Defined here so the header needs no FrameBuilder; the one builder is kept from frame to frame.
struct RenderSystem::Scratch {
    FrameBuilder builder;
};

RenderSystem::RenderSystem() : scratch_(std::make_unique<Scratch>()) {}
// Has to stay in this file: unique_ptr can delete Scratch only where the type is complete.
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetOrAddSystem<RenderSystem>() : nullptr;
}

void RenderSystem::AfterLateUpdate() {
    // Poses first: trails on a weapon follow this frame's swing. A pose moves only the parts
    // drawn, so a run without pictures skips it.
    const float dt = Time::deltaTime();
    if (drawListsWanted()) {
        for (FigurePose* f : figures_.items()) f->ApplyPose();
        for (ModelRenderer* m : models_.items()) m->ApplyPose(dt);
    }
    for (ParticleSystem* p : particles_.items()) p->Simulate(dt);
    const float now = Time::time();
    for (TrailRenderer* t : trails_.items()) t->Record(now);
}

// Needs no backend. The returned reference is to the member frame_, which the next call builds
// into again.
const RenderFrame& RenderSystem::BuildFrame() {
    const auto start = std::chrono::steady_clock::now();
    scratch_->builder.Build(*this, ui_, frame_, stats_);
    // Set after Build, which is handed the same stats_, so the time measured here is what stays.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return frame_;
}

void RenderSystem::Render() {
    // The shared pointer keeps the backend alive until Render returns, even if its owner lets go
    // meanwhile. Without one nothing is built, and frame() and stats() keep their former values.
    std::shared_ptr<RenderBackend> backend = backend_.lock();
    if (!backend) return;
    BuildFrame();
    const auto start = std::chrono::steady_clock::now();
    backend->Draw(frame_, stats_);
    stats_.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Comes after Draw so the pixels read are this frame's, and after the timing so that writing
    // the file does not count as submit time.
    if (!screenshotPath_.empty()) WriteScreenshot(*backend);
}

bool RenderSystem::RequestScreenshot(std::string path, std::string* error) {
    if (!hasRenderer()) {
        if (error) *error = "not available";
        return false;
    }
    // True means accepted, not written: later failures go to the log. A second request before the
    // next Render replaces the first, and an empty path counts as no request.
    screenshotPath_ = std::move(path);
    return true;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    std::shared_ptr<RenderBackend> backend = backend_.lock();
    // Without a backend the outputs are left untouched.
    return backend && backend->ReadPixels(rgba, width, height);
}

void RenderSystem::WriteScreenshot(RenderBackend& backend) {
    const std::string path = std::move(screenshotPath_);
    // A moved-from string has no promised content, so it is cleared explicitly. Doing so before
    // the read means a failure is logged once and not tried again each frame.
    screenshotPath_.clear();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!backend.ReadPixels(rgba, w, h)) {
        Log::Error("screenshot {}: the frame could not be read back", path);
        return;
    }
    // PNG rows run top to bottom; the framebuffer's bottom to top. The window has no meaningful
    // alpha, so the picture is written opaque.
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 720, output row 0 reads source row 719. Source pixels are 4
        // bytes, written ones 3.
        const uint8_t* src = &rgba[size_t(h - 1 - y) * size_t(w) * 4];
        uint8_t* dst = &rgb[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // The last argument is the bytes per row, w * 3, as the rows are packed without padding.
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3))
        Log::Error("screenshot {}: could not write the file", path);
    else
        Log::Info("screenshot written to {}", path);
}

// ---- registration ------------------------------------------------------------------------

void RenderSystem::Register(Camera* c) {
    // The lists deal in plain pointers, so a component must unregister before it is destroyed, as
    // ParticleSystem does in OnDisable. The pairs below follow the same rule.
    cameras_.Add(c);
}

void RenderSystem::Unregister(Camera* c) {
    cameras_.Remove(c);
}

void RenderSystem::Register(Light* l) {
    lights_.Add(l);
}

void RenderSystem::Unregister(Light* l) {
    lights_.Remove(l);
}

void RenderSystem::Register(MeshRenderer* r) {
    meshRenderers_.Add(r);
}

void RenderSystem::Unregister(MeshRenderer* r) {
    meshRenderers_.Remove(r);
}

void RenderSystem::Register(ModelRenderer* r) {
    models_.Add(r);
}

void RenderSystem::Unregister(ModelRenderer* r) {
    models_.Remove(r);
}

RegisteredList<ModelRenderer>::Range RenderSystem::modelRenderers() const {
    return models_.items();
}

void RenderSystem::Register(ParticleSystem* p) {
    // The order of adding is also the order in which AfterLateUpdate simulates the systems.
    particles_.Add(p);
}

void RenderSystem::Unregister(ParticleSystem* p) {
    particles_.Remove(p);
}

void RenderSystem::Register(TrailRenderer* t) {
    trails_.Add(t);
}

void RenderSystem::Unregister(TrailRenderer* t) {
    trails_.Remove(t);
}

void RenderSystem::Register(FigurePose* f) {
    // Figures have no public range; AfterLateUpdate is what walks this list.
    figures_.Add(f);
}

void RenderSystem::Unregister(FigurePose* f) {
    figures_.Remove(f);
}

RegisteredList<Camera>::Range RenderSystem::cameras() const {
    // A view of the live list, not a copy: adding a camera may close gaps, so none should be
    // enabled during a walk. The ranges below behave alike.
    return cameras_.items();
}

RegisteredList<Light>::Range RenderSystem::lights() const {
    return lights_.items();
}

RegisteredList<MeshRenderer>::Range RenderSystem::meshRenderers() const {
    return meshRenderers_.items();
}

RegisteredList<ParticleSystem>::Range RenderSystem::particleSystems() const {
    return particles_.items();
}

RegisteredList<TrailRenderer>::Range RenderSystem::trails() const {
    return trails_.items();
}

}  // namespace engine
