#pragma once
// The closing screen after the campaign's last stage: the total score, then back to the main
// menu with the finished campaign cleared.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

class GameFinished : public engine::Behaviour {
    BB_COMPONENT(GameFinished)
  public:
    engine::Ref<AnimatedElementController> stageCompletedShowAnimator;
    engine::Ref<AnimatedElementController> stageCompletedMoveAnimator;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::Text> finalScore;

    void OnEnable() override;
    void OnDisable() override;

    void Continue();

  private:
    engine::Routine DoStageCompleteRoutine();
};

}  // namespace bladebolt
