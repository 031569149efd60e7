/*
 * Picks the result buttons from playerWon(), which SCR_stage writes before it switches here. A
 * victory hides them and leaves the rest to a routine; a defeat shows its choices immediately. Of
 * the ways out, Continue banks the stage's score, Retry drops it and Exit leaves it as it is.
 */
#include "game/ui/GameOver.h"

#include <fmt/format.h>

#include "game/core/SCR_main.h"
#include "game/ui/ResultScreenSteps.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

namespace {

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// False without an SCR_main; Continue then finds no main in its other branch either and goes
// nowhere.
bool OnLastStage() {
    SCR_main* main = SCR_main::Instance().get();
    return main && main->IsLastLevel();
}

}  // namespace

void GameOver::OnEnable() {
    // Both branches set all three buttons, because the screen can be enabled again with the states
    // of an earlier result still on them.
    if (playerWon()) {
        SetShown(exitButton, false);
        SetShown(continueButton, false);
        SetShown(retryButton, false);
        StartRoutine("DoStageCompleteRoutine", DoStageCompleteRoutine());
    } else {
        SetShown(continueButton, false);
        SetShown(retryButton, true);
        SetShown(exitButton, true);
    }
    if (finalScore) finalScore->SetText(fmt::format("Level score: {}", SCR_main::score()));
}

void GameOver::OnDisable() {
    StopAllRoutines();
}

Routine GameOver::DoStageCompleteRoutine() {
    co_await NextFrame{};
    co_await PlayStageCompleted(stageCompletedShowAnimator, stageCompletedMoveAnimator);
    ShowControlsAfterAnimation();
    co_await NextFrame{};
    if (UIManager* ui = UIManager::Instance().get()) ui->ShowRatingIfNeeded();
}

// Called only from the victory routine, so continue appears, joined by exit unless this was the
// last stage.
void GameOver::ShowControlsAfterAnimation() {
    const bool last = OnLastStage();
    if (playerWon()) SetShown(continueButton, true);
    if (!playerWon() && !last) SetShown(retryButton, true);
    if (!last) SetShown(exitButton, true);
}

void GameOver::Continue() {
    EndAnyPause();
    // Banked before the switch because GameFinished::OnEnable reads the total. Zeroing the score
    // keeps a repeated call from counting it twice: 300 plus 120 gives 420, and a second call adds
    // 0.
    SCR_main::totalScore() += SCR_main::score();
    SCR_main::score() = 0;
    if (OnLastStage()) {
        if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToGameFinished();
    } else if (SCR_main* main = SCR_main::Instance().get()) {
        main->ContinueToNextLevel();
    }
}

void GameOver::Retry() {
    EndAnyPause();
    SCR_main::score() = 0;
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToGameplay(true);
}

void GameOver::Exit() {
    EndAnyPause();
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToMainMenu();
}

}  // namespace bladebolt
