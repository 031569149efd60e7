#pragma once
// An effect object that removes itself one second after its first frame.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_deathFX : public engine::Behaviour {
    BB_COMPONENT(SCR_deathFX)
  public:
    void Update() override;

  private:
    // Only the first request counts, so it is made once rather than every frame.
    bool removalRequested = false;
};

}  // namespace bladebolt
