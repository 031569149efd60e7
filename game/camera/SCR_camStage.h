#pragma once
// The stage camera. Only the calls the stage makes exist so far; framing and following the hero
// come with the stage camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace bladebolt {

class SCR_camStage : public engine::Behaviour {
    BB_COMPONENT(SCR_camStage)
  public:
    engine::Ref<engine::Transform> target;
    int stageMode = -1;

    void SetTarget(engine::Transform* t) { target = t; }
    // 0: set up around the target at once; 1: start following it.
    void InitiateStage(int mode) { stageMode = mode; }
};

}  // namespace bladebolt
