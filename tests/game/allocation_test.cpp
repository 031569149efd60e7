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
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroMelee"));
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
