#pragma once
// Draws the mesh of the object's MeshFilter with its first material.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;
class Mesh;
class RenderSystem;

class MeshRenderer final : public Renderer {
    BB_COMPONENT(MeshRenderer)
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o) : Renderer(o) {}

    const Mesh* mesh() const;
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    mutable Ref<MeshFilter> filter_;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
