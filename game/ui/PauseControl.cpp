/*
 * Forwards a press to the current stage's PauseEvent; without a stage the press does nothing.
 */
#include "game/ui/PauseControl.h"

#include "game/stage/SCR_stage.h"

namespace bladebolt {

void PauseControl::Pause() {
    if (SCR_stage* stage = SCR_stage::curStage.get(); stage && SCR_stage::pauseAllowed)
        stage->PauseEvent(true);
}

}  // namespace bladebolt
