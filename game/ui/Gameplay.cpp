/*
 * Runs the gameplay screen as a chain of routines. Each enable resets the labels and starts
 * DoCountdown, which waits for the opening animation and a live stage, starts that stage, and then
 * launches the objective's fade-out and the per-frame score and timer update. Disabling stops them
 * all, so the next enable begins a fresh chain. Pause, Resume and Exit pass the player's wish to
 * the current stage through PauseEvent.
 */
#include "game/ui/Gameplay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

namespace {

// Writes `value` into `label` without building a string (the label keeps its capacity).
void ShowNumber(Text* label, int value) {
    if (!label) return;
    char digits[16];
    auto end = fmt::format_to_n(digits, sizeof digits, "{}", value);
    label->SetText(std::string_view(digits, end.size));
}

void SetLabel(const Ref<Text>& label, std::string_view text) {
    if (label) label->SetText(text);
}

// The stage of the scene that is running and staying: not one destroyed or about to go with a
// pending scene load.
SCR_stage* LiveStage() {
    SCR_stage* stage = SCR_stage::curStage().get();
    if (!stage || !stage->gameObject()->isLive()) return nullptr;
    // While a scene load is pending, the current stage is still the outgoing one; starting it
    // would waste the countdown on a stage about to vanish.
    return stage->runtime()->sceneLoadPending() ? nullptr : stage;
}

}  // namespace

int Gameplay::ShownSeconds(float secondsLeft) {
    // Rounds to the nearest second: 59.5 shows 60, 0.4 shows 0, and a negative rest shows 0.
    return static_cast<int>(std::lround(std::max(secondsLeft, 0.0f)));
}

void Gameplay::Start() {
    if (pauseGO) pauseGO->SetActive(false);
    if (UIManager* ui = UIManager::Instance().get()) ui->gameplay = this;
}

void Gameplay::OnEnable() {
    if (SCR_main* main = SCR_main::Instance().get()) {
        const std::string objectiveOfStage = main->GetLevelObjective();
        SetLabel(objectiveText, objectiveOfStage);
        SetLabel(pauseObjectiveText, objectiveOfStage);
    }
    SetLabel(scoreText, "0");
    SetLabel(timerText, "--:--");
    shownScore_ = -1;
    // ShownSeconds never returns -1, so the first pass with a stage always replaces the dashes.
    shownSeconds_ = -1;
    if (pauseGO) pauseGO->SetActive(false);
    if (revivedBanner) revivedBanner->SetActive(false);
    StartCountdown();
}

void Gameplay::OnDisable() {
    // ScoreAndTimerUpdate loops without end, so without this each new enable would add another
    // copy.
    StopAllRoutines();
}

void Gameplay::StartCountdown() {
    StartRoutine("DoCountdown", DoCountdown());
}

Routine Gameplay::DoCountdown() {
    // Gives the animated elements a frame to get going before IsAnimating is asked.
    co_await NextFrame{};
    Log::Info("Start countdown!");
    while (lastController && lastController->IsAnimating()) co_await NextFrame{};
    if (lastController) lastController->SwitchAnimation(false);
    Log::Info("Animations ended!");
    // A countdown may end before the stage scene of this switch has been built.
    while (!LiveStage()) co_await NextFrame{};
    // Nothing suspends between the loop's last check and this call, so LiveStage still returns a
    // stage here.
    LiveStage()->StartStage();
    StartRoutine("DoObjectiveFadeOut", DoObjectiveFadeOut());
    // Started only after StartStage, so the labels keep their opening text during the countdown.
    StartRoutine("ScoreAndTimerUpdate", ScoreAndTimerUpdate());
}

Routine Gameplay::DoObjectiveFadeOut() {
    co_await NextFrame{};
    while (objective && objective->IsAnimating()) co_await NextFrame{};
    if (objective) objective->SwitchAnimation(false);
}

Routine Gameplay::ScoreAndTimerUpdate() {
    co_await NextFrame{};
    for (;;) {
        ShowScoreAndTimer();
        co_await NextFrame{};
    }
}

void Gameplay::ShowScoreAndTimer() {
    if (SCR_main::score() != shownScore_) {
        shownScore_ = SCR_main::score();
        ShowNumber(scoreText.get(), shownScore_);
    }
    const SCR_stage* stage = SCR_stage::curStage().get();
    if (!stage) return;
    const int seconds = ShownSeconds(stage->timer);
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        ShowNumber(timerText.get(), seconds);
    }
}

void Gameplay::PauseGame() {
    // Only shows the panel; pausing the stage itself goes through PauseEvent.
    if (pauseGO) pauseGO->SetActive(true);
}

void Gameplay::ShowRevived() {
    if (!revivedBanner) return;
    // Shown again from its start, also when a second revival comes before the first one faded.
    revivedBanner->SetActive(false);
    revivedBanner->SetActive(true);
}

void Gameplay::Pause() {
    SCR_stage* stage = SCR_stage::curStage().get();
    // Only pausing asks for permission; Resume and Exit lift a pause without asking.
    if (stage && SCR_stage::pauseAllowed()) stage->PauseEvent(true);
}

void Gameplay::Resume() {
    if (pauseGO) pauseGO->SetActive(false);
    if (SCR_stage* stage = SCR_stage::curStage().get()) stage->PauseEvent(false);
}

void Gameplay::Exit() {
    if (pauseGO) pauseGO->SetActive(false);
    // The pause is lifted before the switch, so the stage is not left paused behind the menu.
    if (SCR_stage* stage = SCR_stage::curStage().get()) stage->PauseEvent(false);
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToMainMenu();
}

}  // namespace bladebolt
