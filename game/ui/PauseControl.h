#pragma once
// The on-screen pause control of the gameplay screen: pauses the running stage the way its pause
// key does, while pausing is allowed (not during the countdown or after the stage has ended).
#include "engine/core/Behaviour.h"

namespace bladebolt {

class PauseControl : public engine::Behaviour {
    BB_COMPONENT(PauseControl)
  public:
    void Pause();
};

}  // namespace bladebolt
