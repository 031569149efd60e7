#pragma once
// The aim marker lying on the ground at the aim point: fades in and out and may spin.
#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {
class Material;
}

namespace bladebolt {

class SCR_reticle : public engine::Behaviour {
    BB_COMPONENT(SCR_reticle)
  public:
    std::shared_ptr<engine::Texture> reticleTexture;
    bool UseAdditiveMaterial = false;
    float reticleScale = 1;
    float reticleAlpha = 1;
    float rotationSpeed = 0;

    void Awake() override;
    void Update() override;
    // (x, z) of the ground plane.
    void SetPos(const engine::Vector2& newPos);
    void Appear(bool com) { alpha[1] = com ? 1.0f : 0.0f; }
    float shownAlpha() const { return alpha[0]; }

  private:
    void DisplayAlpha();

    std::array<float, 3> alpha{0, 0, 3};  // shown, target, fade rate per second
    std::shared_ptr<engine::Material> material;
};

}  // namespace bladebolt
