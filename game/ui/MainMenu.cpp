/*
 * Sets up the menu on each enable from two questions: whether touch controls are in use, and
 * whether a campaign is saved. The second decides which of the two campaign buttons gets the
 * primary look and the first focus.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/characters/SCR_characterControl.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

bool MainMenu::CanQuit() {
    return Application::platform() != RuntimePlatform::WebGLPlayer;
}

void MainMenu::OnEnable() {
    const bool touch = SCR_characterControl::useTouchController();
    if (pcControls) pcControls->SetActive(!touch);
    if (mobileControls) mobileControls->SetActive(touch);
    if (quitButton && !CanQuit()) quitButton->SetActive(false);
    // A negative value means no saved campaign; 0 or more names the saved hero's kind.
    const bool saved = SCR_main::isCampaignMeleeCharacter() >= 0;
    // The keyboard and the gamepad start on the main action: marked before the controls show.
    Button* newCampaign = newCampaignImage ? newCampaignImage->GetComponent<Button>() : nullptr;
    Button* resume = continueButton ? continueButton->GetComponent<Button>() : nullptr;
    if (newCampaign) newCampaign->selectOnShow = !saved;
    if (resume) resume->selectOnShow = saved;
    // Shown only after selectOnShow is set on both buttons, since that mark has to be in place
    // when the control appears.
    if (continueButton) continueButton->SetActive(saved);
    if (newCampaignImage) newCampaignImage->color = saved ? secondaryColor : primaryColor;
    if (newCampaignLabel) newCampaignLabel->color = saved ? secondaryTextColor : primaryTextColor;
    if (resume && saved)
        if (UISystem* ui = runtime()->GetSystem<UISystem>()) ui->FocusWhenShown(resume);
}

void MainMenu::Quit() {
    // Checked here as well, so a call in a browser does nothing even if the button is reached.
    if (CanQuit()) Application::Quit();
}

}  // namespace bladebolt
