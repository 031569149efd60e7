#pragma once
// The boss bar of the HUD: while a champion, warlord or boss-wave enemy lives, its name and what
// is left of its health across the top of the screen.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bladebolt {

class SCR_enemyAI;

// The name the bar shows for enemies made from one template.
struct BossName {
    std::string object;  // the template's object name ("EnemyWarlord")
    std::string shown;   // "Warlord"
};

class BossBar : public engine::Behaviour {
    BB_COMPONENT(BossBar)
  public:
    engine::Ref<engine::GameObject> panel;  // shown while a boss lives
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> fill;        // a filled image: its amount is the health left
    std::vector<BossName> names;            // enemies that get the bar, by template
    std::string bossWaveName = "Champion";  // an enemy of the stage's boss wave not named above

    void OnEnable() override;
    void Update() override;

    // The boss the bar follows now, or null.
    const SCR_enemyAI* boss() const { return boss_; }
    float shownHealth() const { return shownHealth_; }

  private:
    // The name for `enemy` when it gets the bar, or null.
    const std::string* NameFor(const SCR_enemyAI& enemy) const;
    void Show(const SCR_enemyAI* boss, const std::string* name);

    const SCR_enemyAI* boss_ = nullptr;
    const std::string* shownName_ = nullptr;
    float shownHealth_ = 0;
};

}  // namespace bladebolt
