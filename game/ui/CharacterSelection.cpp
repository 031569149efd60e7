#include "game/ui/CharacterSelection.h"

#include "game/core/SCR_main.h"

namespace bladebolt {

void CharacterSelection::SelectCharacter(int index) {
    SCR_main* main = SCR_main::Instance().get();
    if (!main) return;
    // Choosing a hero starts its campaign over (SaveSelectedCampaign clears the saved one).
    if (index == kRangedHero) {
        main->playerSelect = false;
        main->SaveSelectedCampaign(false);
    } else if (index == kMeleeHero) {
        main->playerSelect = true;
        main->SaveSelectedCampaign(true);
    }
    main->ContinueToNextLevel();
}

}  // namespace bladebolt
