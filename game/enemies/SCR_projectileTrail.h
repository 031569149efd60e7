#pragma once
// The streak behind a projectile: made on first use, cleared when the projectile is reused,
// faded and spread out when it stops.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {
class Material;
class TrailRenderer;
}  // namespace engine

namespace bladebolt {

class SCR_projectileTrail : public engine::Behaviour {
    BB_COMPONENT(SCR_projectileTrail)
  public:
    std::shared_ptr<engine::Texture> trailTex;
    bool UseAdditiveMaterial = false;
    float trailWidth = 0.1f;
    engine::Color trailColor = engine::Color::white();
    float trailAlpha = 1;
    float trailTime = 0.2f;

    void Init();
    void Update() override;
    void Kill();
    void InstantKill();

    engine::TrailRenderer* trailRenderer() const { return trail.get(); }
    float opacity() const { return fadeCounter; }

  private:
    void EndReset();
    void DisplayColour();

    bool fading = false;
    float fadeCounter = 1;
    int clearUntilFrame = -1;  // while set, the trail stays empty until this frame
    engine::Ref<engine::TrailRenderer> trail;
    std::shared_ptr<engine::Material> material;  // the renderer's own copy
};

}  // namespace bladebolt
