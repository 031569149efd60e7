#pragma once
// The way out of a stage. Only what the player control reads and calls exists so far: taking an
// active portal ends the stage in victory.
#include "engine/core/Behaviour.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

class SCR_portal : public engine::Behaviour {
    BB_COMPONENT(SCR_portal)
  public:
    bool isActive = false;

    void Collect() {
        if (!isActive) return;
        isActive = false;
        if (SCR_stage::curStage) SCR_stage::curStage->EnteredPortal();
    }
};

}  // namespace bladebolt
