#pragma once
// A particle effect that can be told to stop emitting; it removes itself once the particles
// already in the air have died. The power-boost aura is one.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"

namespace bladebolt {

class SCR_particle : public engine::Behaviour {
    BB_COMPONENT(SCR_particle)
  public:
    std::shared_ptr<engine::Texture> particleTex;

    void Awake() override;
    void Update() override;
    // Stops the emission and schedules the removal; a second call changes nothing.
    void Kill();

    float timeLeft() const { return lifeCounter; }

  private:
    float lifeCounter = 0;  // 0 while the effect runs normally
};

}  // namespace bladebolt
