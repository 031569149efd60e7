#pragma once
// The result screen of a stage: after a victory the stage-completed animation, then continue (and
// the way out unless it was the last stage); after a defeat retry and the way out at once.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

class GameOver : public engine::Behaviour {
    BB_COMPONENT(GameOver)
  public:
    // Whether the stage that just ended was won.
    static bool& playerWon() { return GameState::Current().playerWon; }

    engine::Ref<AnimatedElementController> stageCompletedShowAnimator;
    engine::Ref<AnimatedElementController> stageCompletedMoveAnimator;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> retryButton;
    engine::Ref<engine::GameObject> exitButton;
    engine::Ref<engine::Text> finalScore;

    void OnEnable() override;
    void OnDisable() override;

    void Continue();
    void Retry();
    void Exit();

  private:
    engine::Routine DoStageCompleteRoutine();
    void ShowControlsAfterAnimation();
};

}  // namespace bladebolt
