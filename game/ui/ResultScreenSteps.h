#pragma once
// Steps the two result screens share.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

// Starts both stage-completed animations, waits while the move animation runs, then switches
// both off. Missing animations are skipped.
engine::Routine PlayStageCompleted(engine::Ref<AnimatedElementController> show,
                                   engine::Ref<AnimatedElementController> move);

// A pause taken on a result screen must not carry over into the next stage or the menus.
void EndAnyPause();

}  // namespace bladebolt
