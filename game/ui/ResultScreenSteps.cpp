#include "game/ui/ResultScreenSteps.h"

#include "engine/core/Time.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

Routine PlayStageCompleted(Ref<AnimatedElementController> show,
                           Ref<AnimatedElementController> move) {
    if (show) show->SwitchAnimation(true);
    if (move) move->SwitchAnimation(true);
    while (move && move->IsAnimating()) co_await NextFrame{};
    if (show) show->SwitchAnimation(false);
    if (move) move->SwitchAnimation(false);
}

void EndAnyPause() {
    if (SCR_stage* stage = SCR_stage::curStage().get()) {
        stage->PauseEvent(false);
        return;
    }
    // No stage to answer for its pause: time must run again all the same.
    SCR_stage::paused() = false;
    Time::SetTimeScale(1);
}

}  // namespace bladebolt
