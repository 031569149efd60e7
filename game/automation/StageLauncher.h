#pragma once
// Takes the game straight into one stage, as a player would reach it from the menus: once the
// first scene has started the game and the menu is up, it picks the hero, sets the stage index
// and switches to the gameplay screen, whose countdown starts the stage. Content without a
// screen manager gets the stage loaded and started on its first frame instead.
#include <string>

#include "engine/core/Behaviour.h"

namespace bladebolt {

class StageLauncher : public engine::Behaviour {
    BB_COMPONENT(StageLauncher)
  public:
    std::string stage;
    bool melee = true;

    // Set, with the reason in the log, when the stage cannot be played.
    bool failed() const { return phase_ == Phase::Failed; }

    void Update() override;

  private:
    enum class Phase { WaitingForMenu, Loading, Done, Failed };

    int StageIndex() const;
    void Enter();
    void StartWhenLoaded();
    void Fail();

    Phase phase_ = Phase::WaitingForMenu;
};

}  // namespace bladebolt
