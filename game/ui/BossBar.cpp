/*
 * Searches the stage's enemy registry every frame and follows the first living enemy that earns a
 * name. Update finds the enemy and its name, and Show brings panel, text and fill in line with
 * them.
 */
#include "game/ui/BossBar.h"

#include <algorithm>

#include "game/characters/SCR_characterHealth.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

namespace {

// Clones carry their template's name, perhaps with a suffix of the engine's.
bool NamedAfter(const std::string& objectName, const std::string& templateName) {
    // A prefix test, so "EnemyWarlord(Clone)" matches "EnemyWarlord". An empty template name would
    // match everything and is refused.
    return !templateName.empty() && objectName.compare(0, templateName.size(), templateName) == 0;
}

}  // namespace

void BossBar::OnEnable() {
    boss_ = nullptr;
    shownName_ = nullptr;
    if (panel) panel->SetActive(false);
}

// The list is tried in order before the boss flag, so a listed enemy gets its own name even in a
// boss wave.
const std::string* BossBar::NameFor(const SCR_enemyAI& enemy) const {
    for (const BossName& n : names)
        if (NamedAfter(enemy.gameObject()->name(), n.object)) return &n.shown;
    const SCR_characterHealth* health = enemy.Health();
    return health && health->boss ? &bossWaveName : nullptr;
}

void BossBar::Update() {
    const SCR_stage* stage = SCR_stage::curStage().get();
    const SCR_enemyAI* found = nullptr;
    const std::string* name = nullptr;
    if (stage)
        for (const Ref<SCR_enemyAI>& e : stage->currentEnemies) {
            const SCR_characterHealth* health = e ? e->Health() : nullptr;
            if (!health || health->health <= 0) continue;
            if ((name = NameFor(*e))) {
                found = e.get();
                break;
            }
        }
    Show(found, name);
}

void BossBar::Show(const SCR_enemyAI* boss, const std::string* name) {
    if ((boss != nullptr) != (boss_ != nullptr) && panel) panel->SetActive(boss != nullptr);
    boss_ = boss;
    // Compares addresses, not text: the name points into this component, so the text is set only
    // when another entry takes over.
    if (name && name != shownName_ && nameText) nameText->SetText(*name);
    shownName_ = name;
    shownHealth_ = 0;
    // 30 health of 120 fills 0.25; a maximum of 0 is raised to 1 to avoid dividing by zero.
    if (const SCR_characterHealth* health = boss ? boss->Health() : nullptr)
        shownHealth_ =
            std::clamp(float(health->health) / float(std::max(health->healthMax, 1)), 0.0f, 1.0f);
    if (fill) fill->fillAmount = shownHealth_;
}

}  // namespace bladebolt
