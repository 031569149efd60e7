// A running stage with its hero must not touch the heap frame after frame.
#include <gtest/gtest.h>

#include "GameContentSupport.h"
#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "game/characters/SCR_character.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace bladebolt {
namespace {

using StageFrameTest = testing::GameContentTest;

TEST_F(StageFrameTest, SteadyStageFramesAllocateNothing) {
    Content::Attach(rt);
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    GameObject* go = rt.CreateStagedObject("Main");
    auto* main = go->AddComponent<SCR_main>();
    auto hero = Resources::Load<Template>("Objects/Heroes/OBJ_heroMelee");
    ASSERT_TRUE(hero);
    main->playerObj1 = hero->root();
    main->useMobileController = false;
    SCR_main::gotoScene = "stage1";
    rt.MakeLive({go});
    for (int i = 0; i < 3; ++i) rt.Step(1 / 60.f);
    ASSERT_TRUE(SCR_stage::curStage);
    SCR_stage::curStage->StartStage();
    // Spawning makes objects by design; the steady state is a stage without new arrivals.
    SCR_enemySpawner::spawnOn = false;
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
    EXPECT_GT(SCR_stage::curStage->timer, 80);
    EXPECT_GT(player->transform()->position().x, 16);
}

}  // namespace
}  // namespace bladebolt
