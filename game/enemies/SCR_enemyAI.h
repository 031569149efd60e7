#pragma once
// An enemy's decisions. Only the calls the stage, the character core and the health make exist so
// far; hunting, patrolling and attacking come with the enemy AI.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_enemyAI : public engine::Behaviour {
    BB_COMPONENT(SCR_enemyAI)
  public:
    void StartUp() {}
    void SetAction(int) {}
    void Kill() {}
    void Damage() {}
    void PlayerDefeated() {}
    void PlayerRevived() {}
};

}  // namespace bladebolt
