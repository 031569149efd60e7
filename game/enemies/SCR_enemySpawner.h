#pragma once
// Enemy spawning at marker objects. Only the counters the character core reads exist so far.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class SCR_enemySpawner : public engine::Behaviour {
    BB_COMPONENT(SCR_enemySpawner)
  public:
    // Every spawner spawns while this is set.
    static inline bool spawnOn = false;

    int enemyTotal = 0;
    int enemyStock = 0;
    bool enemyBossFight = false;
};

}  // namespace bladebolt
