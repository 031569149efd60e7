#pragma once
// The main menu: the controls that suit the input in use, and continue only with a saved
// campaign.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace bladebolt {

class MainMenu : public engine::Behaviour {
    BB_COMPONENT(MainMenu)
  public:
    engine::Ref<engine::GameObject> pcControls;
    engine::Ref<engine::GameObject> mobileControls;
    engine::Ref<engine::GameObject> continueButton;

    void OnEnable() override;
    // The quit control (desktop builds show it).
    void Quit();
};

}  // namespace bladebolt
