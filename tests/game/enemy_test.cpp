// Enemy decisions: detection, patrol edges, wind-ups by aggression, death, the hero's defeat.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_enemyAI.h"

using namespace engine;

namespace bladebolt {
namespace {

// A hand-made stage of 20 by 20 units with the hero at its centre. Enemies are placed by their
// distance from it: they notice the hero within 5 units and strike within 1.5, so most tests
// choose a position to select a behaviour.
struct EnemyTest : testing::GameTest {
    SCR_character* hero = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // The limits are statics shared by the whole stage. The patrol test depends on the 10
        // here, as it puts its enemy one unit inside.
        SCR_stage::sX() = {-10, 10};
        SCR_stage::sZ() = {-10, 10};
        auto* stage = MakeLive<SCR_stage>("Stage");
        GameObject* h = Body("Hero", {0, 0, 0});
        h->AddComponent<SCR_characterControl>();
        h->AddComponent<SCR_characterMelee>();
        hero = Finish(h);
        // No manager runs here to bring a hero into the stage, so it is assigned by hand for the
        // enemies to find.
        stage->player = hero;
    }
    // Bodies whose death pose stays.
    GameObject* Body(const char* name, Vector3 at) {
        GameObject* go = FighterBody(name, {.at = at, .slotSeconds = 0.4f});
        go->GetComponent<Animation>()->states[SlotIndex(AnimSlot::Death)].wrap =
            WrapMode::ClampForever;
        return go;
    }
    SCR_character* Finish(GameObject* go) { return FinishFighter(go, 20, 4); }
    // Builds an enemy without a spawner, so the start-up call and the registration with the stage
    // are made here. Registration comes last, once the body is complete.
    SCR_enemyAI* Enemy(Vector3 at, int aggression = 3) {
        GameObject* go = Body("Enemy", at);
        auto* ai = go->AddComponent<SCR_enemyAI>();
        ai->detectRange = 5;
        ai->points = 15;
        ai->aggression = aggression;
        auto* melee = go->AddComponent<SCR_characterMelee>();
        melee->attackRange = 1.5f;
        melee->standingAttack_1_hitTime = 0.1f;
        melee->standingAttack_1_damage = 5;
        Finish(go)->GetComponent<SCR_characterHealth>()->StartUp(0);
        SCR_stage::RegisterSpawnedEnemy(ai);
        return ai;
    }
    // Frames until the enemy starts attacking (at most `limit`).
    int FramesToAttack(SCR_enemyAI* ai, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (ai->Character()->attacking) return i;
        }
        return -1;
    }
};

TEST_F(EnemyTest, SpawnedNearTheHeroEngagesAtOnceFacingIt) {
    SCR_enemyAI* ai = Enemy({3, 0, 0});
    EXPECT_TRUE(ai->isAlerted());
    EXPECT_NEAR(Vector3::Dot(ai->transform()->forward(), {-1, 0, 0}), 1, 1e-4f);
    EXPECT_TRUE(ai->Character()->invulnerable);  // spawn protection
    // 31 frames are just over half a second, by which time the spawn protection has run out.
    Frames(31);
    EXPECT_FALSE(ai->Character()->invulnerable);
}

TEST_F(EnemyTest, DownedHeroIsNotNoticedAndDamageAlertsForGood) {
    // At 3 units the hero is well within range, so only its downed state can keep the enemy from
    // noticing it.
    hero->stunned = Stun::Dead;
    SCR_enemyAI* ai = Enemy({3, 0, 0});
    Frames(10);
    EXPECT_FALSE(ai->isAlerted());
    hero->stunned = Stun::Free;
    // At 8 units this enemy is out of detection range, so the alert can come only from the damage.
    // Its current action has to stay as it was.
    SCR_enemyAI* far = Enemy({0, 0, 8});
    EnemyAction action = far->currentAction();
    far->Damage();
    EXPECT_TRUE(far->isAlerted());
    EXPECT_EQ(far->currentAction(), action);
}

// 9 behaves like 5 and strikes within 4 frames; 0 behaves like 1 and waits 50 to 80 frames,
// roughly 0.8 to 1.3 seconds. At 1.2 units the enemy is already in reach, so no chase adds to the
// count.
TEST_F(EnemyTest, AggressionOutsideOneToFiveActsAsItsNearestEnd) {
    struct Case {
        int aggression;
        int minFrames, maxFrames;
    } cases[] = {{9, 1, 4}, {0, 50, 80}};
    for (const Case& c : cases) {
        SCR_enemyAI* ai = Enemy({1.2f, 0, 0}, c.aggression);
        int frames = FramesToAttack(ai, 200);
        EXPECT_GE(frames, c.minFrames) << c.aggression;
        EXPECT_LE(frames, c.maxFrames) << c.aggression;
        // Removes the enemy and runs a frame, so that it is gone before the next case places
        // another on the same spot.
        SCR_main::DestroyObj(ai->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, PatrolTurnsBackFromTheStageEdge) {
    SCR_enemyAI* ai = Enemy({9, 0, 0});
    ASSERT_FALSE(ai->isAlerted());
    // Limits the wait for the first walk to about five seconds, so an enemy that never sets off
    // fails the checks below instead of hanging the test.
    int guard = 0;
    while (ai->currentAction() != EnemyAction::Walk && guard++ < 300) Frames(1);
    Frames(1);  // the walk's first step sees the edge
    // DeltaAngle compares headings around the circle, so 270 would count as -90 too.
    EXPECT_NEAR(Mathf::DeltaAngle(ai->Character()->rotAngle, -90), 0, 0.1f);  // toward the origin
    EXPECT_LT(ai->Character()->speed[1].x, 0);
}

TEST_F(EnemyTest, DeathScoresFadesAndRemovesTheEnemy) {
    SCR_enemyAI* ai = Enemy({3, 0, 0});
    // Waits out the spawn protection, which would otherwise refuse the killing blow.
    Frames(31);
    auto* health = ai->Health();
    ASSERT_NE(health, nullptr);
    health->Damage(100);
    EXPECT_EQ(SCR_main::score(), 15);
    EXPECT_EQ(ai->currentAction(), EnemyAction::Dying);
    Frames(76);
    EXPECT_EQ(ai->currentAction(), EnemyAction::Vanishing);
    // As a trigger, the vanishing body no longer blocks anyone.
    EXPECT_TRUE(ai->MyCollider()->isTrigger);
    // The Ref is taken while the enemy still exists. It turns empty when the object is destroyed,
    // whereas the plain ai pointer must not be used after that.
    Ref<GameObject> body = ai->gameObject();
    Frames(35);
    EXPECT_FALSE(body);
}

TEST_F(EnemyTest, HeroDefeatIdlesEnemiesAfterTheirAttackAndRevivalResumes) {
    SCR_enemyAI* ai = Enemy({1.2f, 0, 0}, 5);
    ASSERT_GT(FramesToAttack(ai, 30), 0);
    ai->PlayerDefeated();
    EXPECT_EQ(ai->currentAction(), EnemyAction::Attack);  // the attack plays out
    // 40 frames are 0.67 seconds, longer than the 0.4-second attack clip, so the attack has ended
    // by itself.
    Frames(40);
    EXPECT_EQ(ai->currentAction(), EnemyAction::Idle);
    ai->PlayerRevived();
    EXPECT_EQ(ai->currentAction(), EnemyAction::Chase);

    SCR_stage::stageIsFinished() = true;  // everything stands still
    SCR_character* c = ai->Character();
    // Neither the velocity nor the action may change over half a second once the stage is
    // finished, even though the enemy was chasing.
    Vector3 target = c->speed[1];
    Frames(30);
    EXPECT_EQ(c->speed[1], target);
    EXPECT_EQ(ai->currentAction(), EnemyAction::Chase);
}

}  // namespace
}  // namespace bladebolt
