/*
 * Turns on the banner that fits the outcome and turns the others off.
 */
#include "game/ui/OutcomeBanner.h"

#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"

namespace bladebolt {

bool LostToTheClock() {
    const SCR_stage* stage = SCR_stage::curStage().get();
    return stage && stage->dieByTimer;
}

void OutcomeBanner::OnEnable() {
    const bool won = GameOver::playerWon();
    // False when timeUpBanner is missing, so a loss to the clock then falls to lostBanner.
    const bool timeUp = !won && timeUpBanner && LostToTheClock();
    if (wonBanner) wonBanner->SetActive(won);
    if (lostBanner) lostBanner->SetActive(!won && !timeUp);
    if (timeUpBanner) timeUpBanner->SetActive(timeUp);
}

}  // namespace bladebolt
