// A running stage with its hero must not touch the heap frame after frame.
#include <gtest/gtest.h>

#include "GameContentSupport.h"
#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace bladebolt {
namespace {

using StageFrameTest = testing::GameContentTest;

TEST_F(StageFrameTest, SteadyStageFramesAllocateNothing) {
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroMelee"));
    SCR_stage::curStage()->StartStage();
    // Spawning makes objects by design; the steady state is a stage without new arrivals.
    SCR_enemySpawner::spawnOn() = false;
    SCR_character* player = SCR_stage::GetPlayer();
    ASSERT_NE(player, nullptr);
    // The player holds "right".
    input.SetScriptAxis("Horizontal", 1);
    // Warm up until lists reach their size; by then the hero has run into the east wall, so the
    // collision queries have walked their deepest too.
    for (int i = 0; i < 240; ++i) rt.Step(1 / 60.f);

    long before = engine::test::AllocationCount();
    for (int i = 0; i < 120; ++i) rt.Step(1 / 60.f);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    EXPECT_GT(SCR_stage::curStage()->timer, 80);
    EXPECT_GT(player->transform()->position().x, 16);
}

// An ordinary fight, headless: the hero and three enemies closing in and trading blows. Spawning
// makes objects by design, so nobody may fall (a death leaves an effect) and the blows leave no
// sparks or arcs; the fighters and their blows themselves must do without the heap.
TEST_F(StageFrameTest, FourFighterFramesAllocateNothing) {
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroMelee"));
    SCR_stage::curStage()->stageTimer = false;
    SCR_stage::curStage()->StartStage();
    SCR_enemySpawner::spawnOn() = false;
    SCR_character* player = SCR_stage::GetPlayer();
    ASSERT_NE(player, nullptr);
    std::vector<SCR_characterHealth*> fighters = {player->Health()};
    const char* kinds[] = {"Objects/Enemies/OBJ_enemyGrunt", "Objects/Enemies/OBJ_enemyBrute",
                           "Objects/Enemies/OBJ_enemyGrunt"};
    for (int i = 0; i < 3; ++i) {
        auto kind = engine::Resources::Load<engine::Template>(kinds[i]);
        ASSERT_TRUE(kind);
        const Vector3 at = player->transform()->position() + Vector3{3.0f * (i - 1), 0, 4};
        GameObject* enemy = rt.Instantiate(*kind->root(), at, Quaternion::identity());
        SCR_stage::RegisterSpawnedEnemy(enemy->GetComponent<SCR_enemyAI>());
        auto* health = enemy->GetComponent<SCR_characterHealth>();
        health->StartUp(0);
        fighters.push_back(health);
    }
    for (SCR_characterHealth* h : fighters)
        if (auto* melee = h->GetComponent<SCR_characterMelee>()) {
            melee->attackHitObj = nullptr;
            melee->slashObj.clear();
        }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            for (SCR_characterHealth* h : fighters) h->health = h->healthMax;
            rt.Step(1 / 60.f);
        }
    };
    frames(240);

    long before = engine::test::AllocationCount();
    int hits = 0;
    for (int i = 0; i < 120; ++i) {
        for (SCR_characterHealth* h : fighters) {
            hits += h->health < h->healthMax;
            h->health = h->healthMax;
        }
        rt.Step(1 / 60.f);
    }
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    EXPECT_GT(hits, 0) << "the fighters met";
}

}  // namespace
}  // namespace bladebolt
