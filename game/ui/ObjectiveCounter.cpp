#include "game/ui/ObjectiveCounter.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

namespace {

// A spawner of enemies (not of the portal or gate a stage brings in the same way).
bool SpawnsEnemies(const SCR_enemySpawner& s) {
    for (const Ref<GameObject>& kind : s.enemyObjects)
        if (kind && kind->GetComponent<SCR_enemyAI>()) return true;
    return false;
}

}  // namespace

void ObjectiveCounter::OnEnable() {
    shown_ = -1;
    if (label) label->SetText("");
}

int ObjectiveCounter::EnemiesLeft() {
    SCR_stage* stage = SCR_stage::curStage().get();
    if (!stage) return 0;
    if (stage != spawnersOf_.get()) {
        // A stage's spawners are all there when it starts: looked up once per stage.
        spawnersOf_ = stage;
        found_.clear();
        runtime()->FindObjectsOfType(found_);
        spawners_.clear();
        for (SCR_enemySpawner* s : found_)
            if (SpawnsEnemies(*s)) spawners_.emplace_back(s);
    }
    int left = 0;
    for (const Ref<SCR_enemyAI>& e : stage->currentEnemies) {
        const SCR_characterHealth* health = e ? e->Health() : nullptr;
        if (health && health->health > 0) ++left;
    }
    for (const Ref<SCR_enemySpawner>& s : spawners_)
        if (s) left += std::max(s->enemyStock, 0);
    return left;
}

const std::string& ObjectiveCounter::Caption() const {
    static const std::string kNone;
    if (captions.empty()) return kNone;
    const int stage = SCR_main::level() - 1;
    const size_t i = stage < 0 ? 0 : std::min(static_cast<size_t>(stage), captions.size() - 1);
    return captions[i];
}

void ObjectiveCounter::Update() {
    const SCR_stage* stage = SCR_stage::curStage().get();
    // Counted once the fight is on; hidden in the countdown.
    const int left = stage && stage->startTimer ? EnemiesLeft() : -1;
    if (left == shown_ || !label) return;
    shown_ = left;
    text_.clear();
    if (left >= 0) fmt::format_to(std::back_inserter(text_), "{}: {}", Caption(), left);
    label->SetText(text_);
}

}  // namespace bladebolt
