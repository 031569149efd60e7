#pragma once
// The main menu's quit control. Phones leave a game by their own means, so it shows only on
// desktop builds.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class QuitControl : public engine::Behaviour {
    BB_COMPONENT(QuitControl)
  public:
    void OnEnable() override;
    void Quit();
};

}  // namespace bladebolt
