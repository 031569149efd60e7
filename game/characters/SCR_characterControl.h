#pragma once
// The player's control of the hero. So far it only wires the hero's health; reading input,
// aiming, the reticle and the invulnerability window after a revival come with the player control.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_characterHealth;

class SCR_characterControl : public engine::Behaviour {
    BB_COMPONENT(SCR_characterControl)
  public:
    // Play with the on-screen touch controls (set by the game manager at start-up).
    static inline bool useTouchController = false;

    bool controlActive = true;
    engine::Ref<SCR_characterHealth> characterHealth;

    void StartUp();
    bool StartInvulnerability() { return false; }
    void ReticleOn(bool) {}
    void InitAutoAttack() {}
    void Revive();
};

}  // namespace bladebolt
