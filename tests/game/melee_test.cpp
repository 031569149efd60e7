// Melee attacks: buffering and chains, damage with a power boost, target lock, hits and pushes.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_enemyAI.h"

using namespace engine;

namespace bladebolt {
namespace {

// Plays melee attacks frame by frame between one hero and enemies placed by hand. SetUp builds a
// hero with two attacks of 7 and 9 damage, and Enemy adds targets with 20 health that are
// registered with the stage. A test calls AttackStart, steps past the hit and then reads health,
// speed or the animation slot.
struct MeleeTest : testing::GameTest {
    SCR_character* hero = nullptr;
    SCR_characterMelee* melee = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        MakeLive<SCR_stage>("Stage");
        GameObject* go = FighterBody("Hero", {});
        go->AddComponent<SCR_characterControl>();
        melee = go->AddComponent<SCR_characterMelee>();
        melee->attackRange = 1.5f;
        melee->attackTotal = 2;
        melee->standingAttack_1_damage = 7;
        melee->standingAttack_2_damage = 9;
        // One frame after AttackStart is still the wind-up, and the eight frames after that carry
        // the attack past this time.
        melee->standingAttack_1_hitTime = 0.1f;
        melee->standingAttack_2_hitTime = 0.1f;
        melee->force = 6;
        hero = FinishFighter(go, 10);
    }
    SCR_character* Enemy(Vector3 at) {
        GameObject* go = FighterBody("Enemy", {.at = at});
        go->AddComponent<SCR_enemyAI>();
        go->AddComponent<SCR_characterMelee>();
        SCR_character* e = FinishFighter(go, 10);
        e->GetComponent<SCR_characterHealth>()->StartUp(0);
        // Cleared by hand so that the tests can hit the enemy from the first frame.
        e->invulnerable = false;
        e->StopFlash();
        // Targets are picked from the stage's list, so an enemy that is not registered would not
        // be found.
        SCR_stage::RegisterSpawnedEnemy(e->ai.get());
        return e;
    }
    static int HealthOf(SCR_character* c) { return c->GetComponent<SCR_characterHealth>()->health; }
};

TEST_F(MeleeTest, ChainAlternatesWhileRequestsFollowEachHit) {
    hero->AttackStart();
    Frames(1);
    EXPECT_TRUE(hero->attacking);
    EXPECT_EQ(melee->attackAnimSlot, AnimSlot::Attack1);
    hero->AttackStart();  // during the wind-up: lost
    Frames(8);            // past the hit
    EXPECT_TRUE(hero->attacking);
    EXPECT_EQ(melee->attackAnimSlot, AnimSlot::Attack1);
    hero->AttackStart();  // after the hit: the next attack follows the animation
    Frames(15);
    EXPECT_EQ(melee->attackAnimSlot, AnimSlot::Attack2);
    Frames(30);  // the chain ends with nothing buffered
    EXPECT_FALSE(hero->attacking);
    hero->AttackStart();
    Frames(1);
    EXPECT_EQ(melee->attackAnimSlot, AnimSlot::Attack1);
}

TEST_F(MeleeTest, NearestEnemyInReachIsHitPushedAndBoostAddsDamage) {
    SCR_character* far = Enemy({0, 0, 3.5f});  // beyond 1.5 + 1
    SCR_character* first = Enemy({2, 0, 0});
    SCR_character* same = Enemy({-2, 0, 0});  // as near, but later in the list
    // Half of 7 is 3.5, and the fraction is dropped, so the boost adds 3.
    hero->powerBoost = 50;
    hero->AttackStart();
    Frames(1);
    EXPECT_EQ(melee->damageOfCurrentAttack(), 10);  // 7 + 3
    EXPECT_EQ(melee->lockedTarget(), first);
    Frames(8);
    EXPECT_EQ(HealthOf(first), 10);
    // At the same distance of 2 the first registered enemy wins, and the blow lands on the locked
    // target alone.
    EXPECT_EQ(HealthOf(same), 20);
    EXPECT_EQ(HealthOf(far), 20);
    EXPECT_GT(first->speed[0].x, 0);  // pushed away from the hero
}

TEST_F(MeleeTest, MissedLockTriesAgainWhenTheHitLands) {
    SCR_character* e = Enemy({0, 0, 4});
    hero->AttackStart();
    Frames(1);
    EXPECT_EQ(melee->lockedTarget(), nullptr);
    // From 4 away, outside the reach of 2.5, to 2, inside it; the hit then takes 7 of the 20
    // health.
    e->transform()->SetPosition({0, 0, 2});  // came closer during the wind-up
    Frames(8);
    EXPECT_EQ(HealthOf(e), 13);
}

TEST_F(MeleeTest, FastRollDodgesAndALethalHitStillPushes) {
    SCR_character* e = Enemy({0, 0, 2});
    e->rollSlowTime = 1;  // still in the fast phase when the hit lands
    e->RollStart();
    hero->AttackStart();
    Frames(10);
    EXPECT_EQ(e->rolling, RollPhase::Fast);
    EXPECT_EQ(HealthOf(e), 20);
    // A dodged hit does not push either.
    EXPECT_EQ(e->speed[0], Vector3::zero());

    // Lets both the roll and the hero's first attack end, so that the next attack starts from
    // rest.
    Frames(30);
    EXPECT_EQ(e->rolling, RollPhase::None);
    e->GetComponent<SCR_characterHealth>()->health = 5;
    hero->AttackStart();
    Frames(10);
    // Health stops at 0 rather than going to 5 - 7 = -2.
    EXPECT_EQ(HealthOf(e), 0);
    EXPECT_EQ(e->stunned, Stun::Dead);
    EXPECT_GT(e->speed[0].z, 0);
}

}  // namespace
}  // namespace bladebolt
