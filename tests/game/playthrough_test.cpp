// The first stage played by a simple bot: the hero walks at the nearest enemy and aims its stick
// at it. Everything meets here: spawning, the AI, both attack kinds, health, deaths and the end.
#include <gtest/gtest.h>

#include "GameContentSupport.h"
#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"

using namespace engine;

namespace bladebolt {
namespace {

using PlaythroughTest = testing::GameContentTest;

// Plays stage one to its end twice, first with the melee hero and then with the ranged one. Each
// pass resets the game state, starts SCR_main with the scene name set, and then loops: find the
// nearest living enemy, turn its direction into stick values, refill the hero's health, step one
// frame. The axes are set before the step so that the same frame acts on them.
TEST_F(PlaythroughTest, BotFightsThroughTheFirstStage) {
    Content::Attach(rt);
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    for (bool melee : {true, false}) {
        // A finished flag left from the first pass would end the second one's loop before its
        // first frame.
        testing::ResetGameState();
        GameObject* go = rt.CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        auto heroMelee = Resources::Load<Template>("Objects/Heroes/OBJ_heroMelee");
        auto heroRanged = Resources::Load<Template>("Objects/Heroes/OBJ_heroRanged");
        main->playerObj1 = heroMelee->root();
        main->playerObj2 = heroRanged->root();
        main->playerSelect = melee;
        main->useMobileController = false;
        SCR_main::gotoScene() = "stage1";
        rt.MakeLive({go});
        for (int i = 0; i < 3; ++i) rt.Step(1 / 60.f);
        ASSERT_TRUE(SCR_stage::curStage());
        SCR_stage::curStage()->stageTimer = false;  // a slow bot must still reach the end
        SCR_stage::curStage()->StartStage();
        SCR_character* hero = SCR_stage::GetPlayer();
        int frames = 0;
        for (; frames < 60 * 240 && !SCR_stage::stageIsFinished(); ++frames) {
            Vector3 p = hero->transform()->position();
            SCR_character* nearest = nullptr;
            float best = Mathf::Infinity;
            // Dead enemies can still be in the list, and without the check the bot would go on
            // attacking a body.
            for (const auto& ai : SCR_stage::curStage()->GetAllSpawnedEnemies())
                if (ai && ai->Character()->stunned != Stun::Dead) {
                    float d = Vector3::Distance(ai->transform()->position(), p);
                    if (d < best) best = d, nearest = ai->Character();
                }
            Vector3 to = nearest ? nearest->transform()->position() - p : Vector3::zero();
            // Height is dropped before normalizing, so x and z alone make a full-length stick
            // direction.
            to.y = 0;
            Vector3 aim = to.normalized();
            // The distance at which the bot stops walking: with an enemy 5 away the melee hero
            // walks on while the ranged one stands and shoots.
            float keep = melee ? 1.2f : 7.0f;
            Vector3 move = best > keep ? aim : Vector3::zero();
            input.SetScriptAxis("Horizontal", move.x);
            input.SetScriptAxis("Vertical", move.z);
            input.SetScriptAxis("R-Analog X", nearest ? aim.x : 0);
            input.SetScriptAxis("R-Analog Y", nearest ? aim.z : 0);
            hero->Health()->health = hero->Health()->healthMax;  // the bot never dies
            rt.Step(1 / 60.f);
        }
        const char* who = melee ? "melee" : "ranged";
        EXPECT_TRUE(SCR_stage::stageIsFinished()) << who << " after " << frames << " frames";
        EXPECT_TRUE(GameOver::playerWon()) << who << " after " << frames << " frames";
        EXPECT_GT(SCR_main::score(), 0);
        // Stricter than the finish check: a stage ending on the very last allowed frame leaves
        // frames at 14400 and fails here.
        EXPECT_LT(frames, 60 * 240);
        // Script axes hold their value until released, so the next pass would otherwise start with
        // the old stick.
        for (const char* axis : {"Horizontal", "Vertical", "R-Analog X", "R-Analog Y"})
            input.ReleaseScriptAxis(axis);
        rt.LoadScene("stage1");
        rt.Step(1 / 60.f);
    }
}

}  // namespace
}  // namespace bladebolt
