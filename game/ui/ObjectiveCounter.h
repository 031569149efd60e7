#pragma once
// What the stage's objective counts, on the HUD: the enemies still to beat (those alive and
// those still to come), worded per stage ("Raiders left: 12"). Hidden when there is nothing to
// count.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class SCR_enemySpawner;
class SCR_stage;

class ObjectiveCounter : public engine::Behaviour {
    BB_COMPONENT(ObjectiveCounter)
  public:
    engine::Ref<engine::Text> label;
    // The words before the number, by stage (entry 0 for the first stage); the last one for
    // stages past the list.
    std::vector<std::string> captions{"Enemies left"};

    void OnEnable() override;
    void Update() override;

    // Enemies alive on the stage plus those its enemy spawners still hold.
    int EnemiesLeft();
    int shown() const { return shown_; }

  private:
    const std::string& Caption() const;

    int shown_ = -1;
    engine::Ref<SCR_stage> spawnersOf_;  // the stage whose spawners are listed
    std::vector<SCR_enemySpawner*> found_;
    std::vector<engine::Ref<SCR_enemySpawner>> spawners_;
    std::string text_;  // reused each change
};

}  // namespace bladebolt
