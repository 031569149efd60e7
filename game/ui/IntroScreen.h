#pragma once
// The start-up logo: plays it, then moves on to the main menu.
#include "engine/core/Behaviour.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

class IntroScreen : public engine::Behaviour {
    BB_COMPONENT(IntroScreen)
  public:
    engine::Ref<AnimatedElementController> logoController;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine StartLogoRoutine();
};

}  // namespace bladebolt
