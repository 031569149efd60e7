#include "game/automation/GameStateDump.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/SCR_main.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_collectable.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;
using Json = nlohmann::json;

namespace {

// Compass degrees, 0 facing +z and 90 facing +x, in [0, 360).
float Heading(const Transform& t) {
    Vector3 f = t.forward();
    float deg = Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
    if (deg < 0) deg += 360;
    return deg >= 360 ? deg - 360 : deg;
}

Json DumpStage(const SCR_stage& s) {
    return {{"timer", s.timer},
            {"stageTimer", s.stageTimer},
            {"startTimer", s.startTimer},
            {"paused", SCR_stage::paused()},
            {"pauseAllowed", SCR_stage::pauseAllowed()},
            {"stageIsFinished", SCR_stage::stageIsFinished()},
            {"hitStop", s.hitStopActive()},
            {"sX", SCR_stage::sX()},
            {"sZ", SCR_stage::sZ()}};
}

Json DumpHero(const SCR_character& hero) {
    Vector3 p = hero.transform()->position();
    const SCR_characterHealth* health = hero.Health();
    return {{"x", p.x},
            {"y", p.y},
            {"z", p.z},
            {"heading", Heading(*hero.transform())},
            {"health", health ? Json(health->health) : Json()},
            {"healthMax", health ? Json(health->healthMax) : Json()},
            {"stunned", static_cast<int>(hero.stunned)},
            {"rolling", static_cast<int>(hero.rolling)},
            {"attacking", hero.attacking},
            {"running", hero.running},
            {"invulnerable", hero.invulnerable},
            {"powerBoost", hero.powerBoost},
            {"melee", hero.melee}};
}

Json DumpEnemies(const SCR_stage& s) {
    Json list = Json::array();
    for (const Ref<SCR_enemyAI>& ai : s.currentEnemies) {
        const SCR_character* body = ai ? ai->Character() : nullptr;
        if (!body) continue;
        Vector3 p = body->transform()->position();
        const SCR_characterHealth* health = ai->Health();
        list.push_back({{"x", p.x},
                        {"z", p.z},
                        {"health", health ? Json(health->health) : Json()},
                        {"alerted", ai->isAlerted()},
                        {"action", static_cast<int>(ai->currentAction())},
                        {"stunned", static_cast<int>(body->stunned)}});
    }
    return list;
}

Json DumpPickups() {
    std::vector<SCR_collectable*> found;
    Runtime::Current()->FindObjectsOfType(found);
    Json list = Json::array();
    for (const SCR_collectable* c : found) {
        Vector3 p = c->transform()->position();
        list.push_back({{"x", p.x}, {"z", p.z}, {"active", c->isActive}});
    }
    return list;
}

Json DumpSettings() {
    const PlayerSettings s =
        SCR_main::Instance() ? SCR_main::Instance()->settings : PlayerSettings::Load();
    return {{"music", SCR_main::musOn() == 1},
            {"effects", SCR_main::fxOn() == 1},
            {"shake", s.shake},
            {"hitStop", s.hitStop},
            {"musicVolume", s.musicVolume},
            {"effectsVolume", s.effectsVolume},
            {"frameCap", PlayerSettings::FrameCapName(s.frameCap)},
            {"touchControls", s.touchControls},
            {"recordReplays", s.recordReplays}};
}

}  // namespace

void DumpGameState(Json& state) {
    state["score"] = SCR_main::score();
    state["totalScore"] = SCR_main::totalScore();
    state["level"] = SCR_main::level();
    state["fxOn"] = SCR_main::fxOn();
    state["musOn"] = SCR_main::musOn();
    state["MC"] = SCR_main::meleeCampaingLevelIndex();
    state["RC"] = SCR_main::rangeCampaingLevelIndex();
    state["MR"] = SCR_main::isCampaignMeleeCharacter();
    state["playerWon"] = GameOver::playerWon();
    const UIManager* ui = UIManager::Instance().get();
    state["screen"] = GameScreenName(ui ? ui->currentScreen : GameScreen::None);
    state["campaign"] = {{"melee", SCR_main::isCampaignMeleeCharacter() == 1},
                         {"meleeLevel", SCR_main::meleeCampaingLevelIndex()},
                         {"rangedLevel", SCR_main::rangeCampaingLevelIndex()}};
    state["reviewPrompt"] = ui && ui->IsReviewPromptShown();
    state["settings"] = DumpSettings();

    const SCR_stage* stage = SCR_stage::curStage().get();
    const SCR_character* hero = stage ? stage->player.get() : nullptr;
    state["stage"] = stage ? DumpStage(*stage) : Json();
    state["hero"] = hero ? DumpHero(*hero) : Json();
    state["enemies"] = stage ? DumpEnemies(*stage) : Json();
    state["pickups"] = stage ? DumpPickups() : Json();
    const BulletsPool* pool = BulletsPool::Instance().get();
    state["projectilesInUse"] = pool ? Json(pool->inUseCount()) : Json();
}

}  // namespace bladebolt
