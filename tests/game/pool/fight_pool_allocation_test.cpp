// Shots fired from a warm pool must not touch the heap: taking one, its flight and its return
// are all made of objects the pool built up front. In a program of its own because it replaces
// the global allocator, as the game's other allocation test does.
#include <gtest/gtest.h>

// The replacement pairs below are matched; GCC cannot see that through inlining at -O2.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_projectile.h"
#include "tests/game/GameContentSupport.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace bladebolt {
namespace {

using PoolAllocationTest = testing::GameContentTest;

// Fires as the ranged attack does, minus the muzzle flare: a shot from the pool placed at the
// hero and sent the way it faces. The hero turns a little each time so shots spread out.
void Fire(SCR_character& hero, int shot) {
    SCR_projectile* bullet = BulletsPool::Instance()->GetBullet();
    ASSERT_NE(bullet, nullptr);
    Quaternion aim = Quaternion::Euler(0, static_cast<float>(shot % 8) * 45.f, 0);
    bullet->transform()->SetPositionAndRotation(hero.transform()->position() + Vector3{0, 1, 0},
                                                aim);
    // An impact leaves a spark object of its own, made at each hit like the muzzle flare; the
    // shot itself is what the pool must carry without the heap.
    bullet->impactEffectObj = nullptr;
    bullet->StartUp(true, 1);
}

TEST_F(PoolAllocationTest, ShotsFromAWarmPoolAllocateNothing) {
    auto& input = rt.GetOrAddSystem<InputSystem>();
    ASSERT_EQ(input.LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
    ASSERT_TRUE(EnterStage1("Objects/Heroes/OBJ_heroRanged"));
    SCR_stage::curStage()->stageTimer = false;
    SCR_stage::curStage()->StartStage();
    // No enemies: the frames hold nothing but the hero and its shots.
    SCR_enemySpawner::spawnOn() = false;
    SCR_character* player = SCR_stage::GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(BulletsPool::Instance());

    // One shot every tenth of a second; a shot lives at most two seconds, so the pool's preloaded
    // stock covers every shot in the air and each one comes back and goes out again.
    int shots = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 6 == 0) Fire(*player, shots++);
            rt.Step(1 / 60.f);
        }
    };
    // Warm-up: every shot of the pool has flown, come back and flown again.
    run(60 * 8);
    size_t stock = BulletsPool::Instance()->idleCount() + BulletsPool::Instance()->inUseCount();

    long before = engine::test::AllocationCount();
    run(60 * 4);
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    EXPECT_GT(BulletsPool::Instance()->inUseCount(), 10u);
    EXPECT_EQ(BulletsPool::Instance()->idleCount() + BulletsPool::Instance()->inUseCount(), stock);
}

}  // namespace
}  // namespace bladebolt
