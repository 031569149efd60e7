#pragma once
// The gameplay screen over a running stage: the objective and the opening countdown, then the
// score and the time left, and the pause panel.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

class Gameplay : public engine::Behaviour {
    BB_COMPONENT(Gameplay)
  public:
    engine::Ref<AnimatedElementController> lastController;  // the stage starts when it stops
    engine::Ref<AnimatedElementController> objective;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Text> pauseObjectiveText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::GameObject> pauseGO;
    // Moments over the fight (optional): the banner shown when the hero is revived.
    engine::Ref<engine::GameObject> revivedBanner;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartCountdown();
    void PauseGame();
    // The on-screen pause control: pauses the running stage when it allows pausing.
    void Pause();
    void Resume();
    void Exit();
    // The hero got back up after a watched video.
    void ShowRevived();

    // What the timer label shows for `secondsLeft`: whole seconds, never below 0.
    static int ShownSeconds(float secondsLeft);

  private:
    engine::Routine DoCountdown();
    engine::Routine DoObjectiveFadeOut();
    engine::Routine ScoreAndTimerUpdate();
    void ShowScoreAndTimer();

    // The numbers on the labels, so a frame writes a label only when its number changes.
    int shownScore_ = -1;
    int shownSeconds_ = -1;
};

}  // namespace bladebolt
