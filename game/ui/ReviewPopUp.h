#pragma once
// The rate-the-game prompt. So far only the question the game manager asks after a victory: the
// prompt itself comes with the screens.
#include "engine/content/PlayerPrefs.h"
#include "engine/core/Behaviour.h"

namespace bladebolt {

class ReviewPopUp : public engine::Behaviour {
    BB_COMPONENT(ReviewPopUp)
  public:
    static constexpr const char* rateUsKey = "RateUsKey";

    // Until the player has rated or declined for good.
    static bool ShouldITurnOnPopUp() { return engine::PlayerPrefs::GetInt(rateUsKey, 1) == 1; }
};

}  // namespace bladebolt
