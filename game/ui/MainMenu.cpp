/*
 * On each enabling, matches the visible controls to touch or desktop input and decides whether a
 * campaign can be continued; quitting goes straight to the engine.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/Application.h"

#include "game/characters/SCR_characterControl.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

void MainMenu::OnEnable() {
    const bool touch = SCR_characterControl::useTouchController();
    if (pcControls) pcControls->SetActive(!touch);
    if (mobileControls) mobileControls->SetActive(touch);
    // Zero counts as a saved campaign too, so the test is for a negative value, not for false.
    if (continueButton) continueButton->SetActive(SCR_main::isCampaignMeleeCharacter() >= 0);
}

void MainMenu::Quit() {
    engine::Application::Quit();
}

}  // namespace bladebolt
