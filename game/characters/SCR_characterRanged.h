#pragma once
// Ranged attacks of a character. Only the calls the character core makes exist so far; shots,
// rapid fire and aiming come with ranged combat.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_characterRanged : public engine::Behaviour {
    BB_COMPONENT(SCR_characterRanged)
  public:
    // Animation slot of the attack playing: 5, 6 standing, 7, 8 running.
    int attackAnimSlot = 0;
    float attackRange = 0;
    void AttackStart() {}
    void AttackCancel() {}
};

}  // namespace bladebolt
