// The character core over frames: velocity, rolls, blinks, pause and the consequences of deaths.
#include <gtest/gtest.h>

#include <vector>

#include "GameTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"

using namespace engine;

namespace bladebolt {
namespace {

struct CharacterFrameTest : testing::GameTest {
    // Renderer of the character made last. Blinking switches it on and off, so its enabled state
    // tells whether the body can be seen.
    MeshRenderer* part = nullptr;

    // Without a brain nothing overrules the velocities a test sets.
    SCR_character* Make(bool hero, bool brain = true) {
        GameObject* go = rt.CreateStagedObject(hero ? "Hero" : "Enemy");
        if (hero)
            go->AddComponent<SCR_characterControl>();
        else if (brain)
            go->AddComponent<SCR_enemyAI>();
        auto* anim = go->AddComponent<Animation>();
        const char* names[] = {"idle",    "run",     "hurt",       "death",     "roll",
                               "attack1", "attack2", "attackRun1", "attackRun2"};
        // Each clip lasts half a second and plays once, which is what ends a roll. The line below
        // makes the first two names loop by position, so idle and run have to stay at the front.
        for (const char* n : names) anim->states.push_back({n, 0.5f, WrapMode::Once, 1});
        anim->states[0].wrap = anim->states[1].wrap = WrapMode::Loop;
        go->AddComponent<SCR_characterHealth>()->healthMax = 10;
        auto* c = go->AddComponent<SCR_character>();
        c->acceleration = 10;
        c->rollSpeed = 10;
        // A roll keeps its full speed until its counter passes this time, then slows while the
        // rest of the clip plays.
        c->rollSlowTime = 0.2f;
        go->AddComponent<SCR_characterMelee>();
        GameObject* body = rt.CreateStagedObject("Body");
        // The renderer sits on a child, so hiding the character has to reach below its own object.
        body->transform()->SetParent(go->transform());
        part = body->AddComponent<MeshRenderer>();
        rt.MakeLive({go});
        return c;
    }
};

TEST_F(CharacterFrameTest, VelocityApproachesTheTargetAtTheAccelerationWithoutOvershoot) {
    SCR_character* c = Make(false, false);
    // speed[1] is the velocity aimed for and speed[0] the current one. At an acceleration of 10, a
    // step of 0.1 s brings the current one 1 closer: from 0 to 1 here.
    c->speed[1] = {5, 0, 0};
    rt.Step(0.1f);
    EXPECT_NEAR(c->speed[0].x, 1, 1e-4f);
    // Four of these steps take the speed from 1 to 5. The other six would carry it past the target
    // if the last change were not cut to fit, hence the exact comparison below.
    for (int i = 0; i < 10; ++i) rt.Step(0.1f);
    EXPECT_EQ(c->speed[0], (Vector3{5, 0, 0}));
    // Moved along the ground, never below it.
    EXPECT_GT(c->transform()->position().x, 2);
    EXPECT_EQ(c->transform()->position().y, 0);
}

TEST_F(CharacterFrameTest, RollRunsFastThenSlowsThenEndsWithItsAnimation) {
    SCR_character* c = Make(true);
    c->SetRotAngleEx(0);
    c->RollStart();
    EXPECT_EQ(c->rolling, RollPhase::Fast);
    // Heading 0 looks along +z. The roll sets both the current and the target velocity to its full
    // speed, so it does not have to accelerate first.
    EXPECT_EQ(c->speed[0], (Vector3{0, 0, 10}));
    EXPECT_EQ(c->speed[1], c->speed[0]);
    c->RollStart();  // refused while rolling
    EXPECT_FLOAT_EQ(c->rollCounter, 0);

    rt.Step(0.1f);
    EXPECT_EQ(c->rolling, RollPhase::Fast);
    // The roll is now 0.21 s old, just past the slow time of 0.2. Its target velocity drops to
    // zero and the acceleration brakes it from there.
    rt.Step(0.11f);
    EXPECT_EQ(c->rolling, RollPhase::Slowing);
    EXPECT_EQ(c->speed[1], Vector3::zero());
    // Up to 0.4 s more brings the roll to 0.61 s, beyond its clip of half a second. The limit on
    // the steps keeps a roll that never ends from hanging the test.
    for (int i = 0; i < 4 && c->rolling != RollPhase::None; ++i) rt.Step(0.1f);
    EXPECT_EQ(c->rolling, RollPhase::None);
}

TEST_F(CharacterFrameTest, SpawnBlinkHidesTwoFramesShowsFourAndFreezesWhilePaused) {
    SCR_character* enemy = Make(false);
    // Blinking starts with the spawn itself, before a frame has run, so the body is hidden from
    // the outset.
    EXPECT_TRUE(enemy->invulnerable);
    EXPECT_EQ(enemy->flashTotal, 4);
    EXPECT_FALSE(part->enabled());

    std::vector<bool> hidden;
    for (int i = 0; i < 8; ++i) {
        rt.Step(1 / 60.f);
        hidden.push_back(!part->enabled());
    }
    // The first hidden frame is the one before the loop, checked above. Then follow one more
    // hidden, four shown, two hidden and the next shown one: a round of six frames. Two of the
    // four blinks are spent after eight frames.
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, false, false, false, true, true, false}));
    EXPECT_EQ(enemy->flashTotal, 2);

    Time::SetTimeScale(0);
    // Frames still run at time scale 0, so the blink must not simply count frames. Ten of them
    // would be more than a whole round.
    for (int i = 0; i < 10; ++i) rt.Step(1 / 60.f);
    EXPECT_EQ(enemy->flashTotal, 2);
    EXPECT_TRUE(part->enabled());
    Time::SetTimeScale(1);

    // At six frames a round the two blinks left end at frames 14 and 20. These steps go on to
    // frame 28, so the body must also stay visible afterwards.
    for (int i = 0; i < 20; ++i) rt.Step(1 / 60.f);
    EXPECT_EQ(enemy->flashTotal, 0);
    EXPECT_TRUE(part->enabled());
}

TEST_F(CharacterFrameTest, HitOnABlinkingInvulnerableHeroShowsItAgain) {
    SCR_character* hero = Make(true);
    hero->invulnerable = true;
    hero->StartFlash(FlashType::Blink, 10000);
    EXPECT_FALSE(part->enabled());
    // Called directly because Damage() turns away an invulnerable character. No frame passes after
    // the blink began, so it is Hurt() itself that shows the body, ends the protection and
    // replaces the blink with a timed flash.
    hero->Hurt();
    EXPECT_TRUE(part->enabled());
    EXPECT_FALSE(hero->invulnerable);
    EXPECT_EQ(hero->flashType, FlashType::Timer);
}

// Adds what an enemy's death looks at: the main spawner with its counts, a boss spawner and the
// stage. Each test changes one count or flag and kills the single enemy.
struct EnemyDeathTest : CharacterFrameTest {
    SCR_enemySpawner* controller = nullptr;
    SCR_enemySpawner* boss = nullptr;
    SCR_stage* stage = nullptr;

    void SetUp() override {
        CharacterFrameTest::SetUp();
        GameObject* gc = rt.CreateStagedObject("GameController");
        gc->SetTag("GameController");
        controller = gc->AddComponent<SCR_enemySpawner>();
        GameObject* b = rt.CreateStagedObject("BossSpawner");
        b->SetTag("Boss");
        boss = b->AddComponent<SCR_enemySpawner>();
        // The boss spawner waits switched off, so its enabled state shows whether a death has
        // woken it.
        boss->SetEnabled(false);
        GameObject* s = rt.CreateStagedObject("Stage");
        stage = s->AddComponent<SCR_stage>();
        rt.MakeLive({gc, b, s});
        controller->enemyTotal = 1;  // the enemy about to be spawned
        SCR_enemySpawner::spawnOn() = true;
    }
    SCR_character* Spawn() {
        SCR_character* e = Make(false);
        // Make() alone leaves the enemy unknown to the stage. Registering puts it on the list from
        // which its death must remove it.
        SCR_stage::RegisterSpawnedEnemy(e->ai.get());
        return e;
    }
};

TEST_F(EnemyDeathTest, LastEnemyWithNothingLeftWinsTheStage) {
    SCR_character* e = Spawn();
    ASSERT_EQ(stage->GetAllSpawnedEnemies().size(), 1u);
    // With the total going from 1 to 0, no stock and no boss wave pending, this one death stops
    // the spawning, finishes the stage and counts as a victory.
    e->Kill();
    EXPECT_TRUE(stage->GetAllSpawnedEnemies().empty());
    EXPECT_EQ(controller->enemyTotal, 0);
    EXPECT_FALSE(SCR_enemySpawner::spawnOn());
    EXPECT_TRUE(SCR_stage::stageIsFinished());
    EXPECT_TRUE(GameOver::playerWon());
    EXPECT_FALSE(boss->enabled());
}

TEST_F(EnemyDeathTest, PendingBossWaveOnlyWakesTheBossSpawner) {
    controller->enemyBossFight = true;
    Spawn()->Kill();
    // The flag is used up as the boss spawner wakes, so a later death will not find the wave still
    // pending. Spawning stays on for the boss.
    EXPECT_FALSE(controller->enemyBossFight);
    EXPECT_TRUE(boss->enabled());
    EXPECT_TRUE(SCR_enemySpawner::spawnOn());
    EXPECT_FALSE(SCR_stage::stageIsFinished());
}

TEST_F(EnemyDeathTest, EnemiesInStockKeepTheStageGoing) {
    // The total still falls to 0 with this death, but two enemies wait to be spawned, so an empty
    // field alone must not end the stage.
    controller->enemyStock = 2;
    Spawn()->Kill();
    EXPECT_TRUE(SCR_enemySpawner::spawnOn());
    EXPECT_FALSE(SCR_stage::stageIsFinished());
}

}  // namespace
}  // namespace bladebolt
