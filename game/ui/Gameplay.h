#pragma once
// The gameplay screen. Only the pause call the stage makes exists so far.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class Gameplay : public engine::Behaviour {
    BB_COMPONENT(Gameplay)
  public:
    void PauseGame() {}
};

}  // namespace bladebolt
