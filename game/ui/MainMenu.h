#pragma once
// The main menu: the controls that suit the input in use, continue only with a saved campaign
// (and then it is the main action, focused first), and quit only where a program can end.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class MainMenu : public engine::Behaviour {
    BB_COMPONENT(MainMenu)
  public:
    engine::Ref<engine::GameObject> pcControls;
    engine::Ref<engine::GameObject> mobileControls;
    engine::Ref<engine::GameObject> continueButton;
    // Optional: the quit control, never offered in a browser (a page cannot end its program).
    engine::Ref<engine::GameObject> quitButton;
    // Optional: the new-campaign control, which gives way to continue as the main action.
    engine::Ref<engine::Image> newCampaignImage;
    engine::Ref<engine::Text> newCampaignLabel;
    engine::Color primaryColor{0.184f, 0.502f, 1, 1};             // #2F80FF
    engine::Color primaryTextColor{0.957f, 0.969f, 0.988f, 1};    // #F4F7FC
    engine::Color secondaryColor{0.227f, 0.275f, 0.376f, 1};      // #3A4660
    engine::Color secondaryTextColor{0.863f, 0.890f, 0.941f, 1};  // #DCE3F0

    void OnEnable() override;
    // The quit control (desktop builds show it).
    void Quit();

    // Whether this build can end its own program (not in a browser).
    static bool CanQuit();
};

}  // namespace bladebolt
