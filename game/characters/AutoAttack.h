#pragma once
// Requests an attack at a fixed rate while the player aims with the right stick.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_characterControl;

class AutoAttack : public engine::Behaviour {
    BB_COMPONENT(AutoAttack)
  public:
    bool isInitialized = false;  // running; false while paused
    float attacksPerSecond = 1;
    float attackRate = 1;

    void Init(SCR_characterControl* control);
    void Pause() { isInitialized = false; }
    // After a pause the next step asks at once; while running nothing changes.
    void Resume();
    void Update() override;

  private:
    float currentCooldown = 0;
    engine::Ref<SCR_characterControl> characterControl;
};

}  // namespace bladebolt
