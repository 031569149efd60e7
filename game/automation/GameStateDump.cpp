/*
 * DumpGameState takes one snapshot of the running game as JSON. It starts from
 * GameState::Current(), reaches the stage through it and the hero and enemies through the stage,
 * and lets DumpScreensState add what the interface shows. The stage and hero helpers take
 * references, so DumpGameState checks both pointers before calling them. A part that is missing is
 * written as null instead of being left out, which keeps the keys the same for a reader.
 */
#include "game/automation/GameStateDump.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "game/automation/ScreensStateDump.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/GameState.h"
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
    // Passing x before z makes +z zero and +x 90. Facing -x gives -90, which the next step turns
    // into 270.
    float deg = Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
    if (deg < 0) deg += 360;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added in float, so
    // it is wrapped to 0 to keep the range half open.
    return deg >= 360 ? deg - 360 : deg;
}

Json DumpStage(const SCR_stage& s, const GameState::Stage& run) {
    // A braced list becomes a JSON object as long as each entry is a pair that starts with a
    // string; one entry of another shape would turn the whole list into an array. The timers come
    // from the stage object, the flags and sX, sZ from the game-wide state.
    return {{"timer", s.timer},
            {"stageTimer", s.stageTimer},
            {"startTimer", s.startTimer},
            {"paused", run.paused},
            {"pauseAllowed", run.pauseAllowed},
            {"stageIsFinished", run.stageIsFinished},
            {"hitStop", s.hitStopActive()},
            {"sX", run.sX},
            {"sZ", run.sZ}};
}

// A hero without a health component still gets both health keys, as null, so a reader can tell
// that from a health of 0.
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
    // Made an array up front so that a stage with no enemies gives [] and not null, which stands
    // for no stage.
    Json list = Json::array();
    for (const Ref<SCR_enemyAI>& ai : s.currentEnemies) {
        const SCR_character* body = ai ? ai->Character() : nullptr;
        // Empty references and enemies without a character are skipped, so a position in this list
        // need not match the one in currentEnemies.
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

// Pick-ups are searched for by type in the runtime, not through the stage. Inactive ones that the
// search returns are listed too, told apart by "active".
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

Json DumpSettings(const GameState::Main& main) {
    // The live settings win; without an instance they are loaded anew. The music and effects
    // switches come from the game-wide values in either case, and count as on at exactly 1.
    const PlayerSettings s = main.Instance ? main.Instance->settings : PlayerSettings::Load();
    return {{"music", main.musOn == 1},
            {"effects", main.fxOn == 1},
            {"shake", s.shake},
            {"hitStop", s.hitStop},
            {"musicVolume", s.musicVolume},
            {"effectsVolume", s.effectsVolume},
            {"frameCap", PlayerSettings::FrameCapName(s.frameCap)},
            {"touchControls", s.touchControls},
            {"recordReplays", s.recordReplays},
            {"damageNumbers", s.damageNumbers}};
}

}  // namespace

void DumpGameState(Json& state) {
    const GameState& run = GameState::Current();
    const GameState::Main& main = run.main;
    state["score"] = main.score;
    state["totalScore"] = main.totalScore;
    state["level"] = main.level;
    state["fxOn"] = main.fxOn;
    state["musOn"] = main.musOn;
    // These three values appear again under "campaign" with clearer names, so a change to their
    // source has to reach both places.
    state["MC"] = main.meleeCampaingLevelIndex;
    state["RC"] = main.rangeCampaingLevelIndex;
    state["MR"] = main.isCampaignMeleeCharacter;
    state["playerWon"] = run.playerWon;
    const UIManager* ui = run.uiManager.get();
    // Without a UI manager the screen is reported under the name of GameScreen::None.
    state["screen"] = GameScreenName(ui ? ui->currentScreen : GameScreen::None);
    state["campaign"] = {{"melee", main.isCampaignMeleeCharacter == 1},
                         {"meleeLevel", main.meleeCampaingLevelIndex},
                         {"rangedLevel", main.rangeCampaingLevelIndex}};
    state["reviewPrompt"] = ui && ui->IsReviewPromptShown();
    state["settings"] = DumpSettings(main);

    const SCR_stage* stage = run.stage.curStage.get();
    // The hero is reached through the stage, so with no stage both are null.
    const SCR_character* hero = stage ? stage->player.get() : nullptr;
    state["stage"] = stage ? DumpStage(*stage, run.stage) : Json();
    state["hero"] = hero ? DumpHero(*hero) : Json();
    state["enemies"] = stage ? DumpEnemies(*stage) : Json();
    state["pickups"] = stage ? DumpPickups() : Json();
    const BulletsPool* pool = run.bulletsPool.get();
    // The pool is checked by itself, not through the stage, so the count can be present while
    // "stage" is null.
    state["projectilesInUse"] = pool ? Json(pool->inUseCount()) : Json();
    DumpScreensState(state);
}

}  // namespace bladebolt
