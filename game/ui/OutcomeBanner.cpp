/*
 * Reads GameOver::playerWon() on enabling, so the result must be set before this object is shown.
 */
#include "game/ui/OutcomeBanner.h"

#include "game/ui/GameOver.h"

namespace bladebolt {

void OutcomeBanner::OnEnable() {
    if (wonBanner) wonBanner->SetActive(GameOver::playerWon());
    if (lostBanner) lostBanner->SetActive(!GameOver::playerWon());
}

}  // namespace bladebolt
