#pragma once
// A pick-up. Only what the player control reads and calls exists so far; appearing, blinking and
// spawning come with the collectables.
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace bladebolt {

class SCR_collectable : public engine::Behaviour {
    BB_COMPONENT(SCR_collectable)
  public:
    bool isActive = true;
    int healthRecovery = 0;
    int powerBoost = 0;
    float powerBoostDuration = 0;

    void Collect() {
        isActive = false;
        engine::Runtime::Current()->Destroy(gameObject());
    }
};

}  // namespace bladebolt
