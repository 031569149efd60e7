#pragma once
// What a stage asks of the screens: the pause panel, the revival offer after a defeat, the
// result screen and the "back on your feet" banner. The screen manager answers; the stage knows
// only this, so the stage sits below the screens.
#include <functional>

#include "engine/core/Behaviour.h"
#include "game/core/GameState.h"

namespace bladebolt {

class StageScreens {
  public:
    // The screens of the run, or null (a stage tested on its own has none).
    static StageScreens* Current() {
        return dynamic_cast<StageScreens*>(GameState::Current().stageScreens.get());
    }

    virtual ~StageScreens() = default;
    // The pause panel shows while the stage is paused.
    virtual void ShowPause(bool paused) = 0;
    // Calls `answer` once: true when the player watched the video that revives the hero.
    virtual void OfferRevival(std::function<void(bool)> answer) = 0;
    // The stage is over, won or lost (GameState::playerWon says which).
    virtual void ShowResult() = 0;
    virtual void ShowRevived() = 0;
};

}  // namespace bladebolt
