#pragma once
// The way out of a stage: the hero stepping in ends the stage in victory, once.
#include "engine/core/Behaviour.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

class SCR_portal : public engine::Behaviour {
    BB_COMPONENT(SCR_portal)
  public:
    bool isActive = true;

    void Collect() {
        if (!isActive) return;
        if (SCR_stage::curStage()) SCR_stage::curStage()->EnteredPortal();
        isActive = false;
    }
};

// A marker the content places; nothing reads it.
class SCR_points : public engine::Behaviour {
    BB_COMPONENT(SCR_points)
};

}  // namespace bladebolt
