#pragma once
// Melee attacks of a character. Only the calls the character core makes exist so far; the attack
// chain, hits and target lock come with melee combat.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_characterMelee : public engine::Behaviour {
    BB_COMPONENT(SCR_characterMelee)
  public:
    // Animation slot of the attack playing: 5, 6 standing, 7, 8 running.
    int attackAnimSlot = 0;
    bool isPlayer = false;

    void StartUp(bool player) { isPlayer = player; }
    void AttackStart() {}
    void AttackCancel() {}
};

}  // namespace bladebolt
