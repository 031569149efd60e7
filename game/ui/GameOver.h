#pragma once
// The result screen. Only the outcome flag the stage writes exists so far.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class GameOver : public engine::Behaviour {
    BB_COMPONENT(GameOver)
  public:
    // Whether the stage that just ended was won.
    static inline bool playerWon = false;
};

}  // namespace bladebolt
