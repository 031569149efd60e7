/*
 * Shows the total score at once but holds the continue button back until a routine has played the
 * stage-completed animation, and offers the rating a frame later.
 */
#include "game/ui/GameFinished.h"

#include <fmt/format.h>

#include "game/core/SCR_main.h"
#include "game/ui/ResultScreenSteps.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

void GameFinished::OnEnable() {
    if (continueButton) continueButton->SetActive(false);
    StartRoutine("DoStageCompleteRoutine", DoStageCompleteRoutine());
    if (finalScore) finalScore->SetText(fmt::format("Final score: {}", SCR_main::totalScore()));
}

void GameFinished::OnDisable() {
    // Closing the screen mid-animation must not let the routine show the button or the rating
    // prompt afterwards.
    StopAllRoutines();
}

Routine GameFinished::DoStageCompleteRoutine() {
    co_await NextFrame{};
    co_await PlayStageCompleted(stageCompletedShowAnimator, stageCompletedMoveAnimator);
    if (continueButton) continueButton->SetActive(true);
    co_await NextFrame{};
    if (UIManager* ui = UIManager::Instance().get()) ui->ShowRatingIfNeeded();
}

void GameFinished::Continue() {
    EndAnyPause();
    // Cleared before the switch, so the menu opens on a campaign already reset.
    if (SCR_main* main = SCR_main::Instance().get()) main->ResetCampaign();
    if (UIManager* ui = UIManager::Instance().get()) ui->SwitchToMainMenu();
}

}  // namespace bladebolt
