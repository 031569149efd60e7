/*
 * Stage bounds are checked first as a plain function of corner points, then a whole stage is run
 * through loading, timer, pause, defeat, revival and victory. The fixtures build on each other:
 * StageTest supplies the scene and loads it, RevivalTest adds starting the stage and running
 * frames, and WonStageTest adds the check that the clock stands still. Much of the state is static
 * on SCR_stage, GameOver and Time, so the tests read it there as well as on the stage object.
 * Loading must come before StartStage, which lets the timer, pausing and enemy spawning begin.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/content/Template.h"
#include "engine/input/InputSystem.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/stage/StageBounds.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameTest;

// Both ranges begin at 0 and only grow, so corners at x 5 and 12 give 0 to 12, not 5 to 12.
// Fractions are cut toward zero: -3.7 becomes -3 and -7.2 becomes -7, where a floor would give -4
// and -8. No corners at all leave both ranges at 0.
TEST(StageBounds, StartFromTheOriginAndTruncateTowardZero) {
    struct Case {
        std::vector<Vector3> corners;
        std::array<int, 2> x, z;
    } cases[] = {
        {{}, {0, 0}, {0, 0}},
        {{{5, 0, 1}, {12, 0, 2}}, {0, 12}, {0, 2}},
        {{{-3.7f, 0, -0.5f}, {8.9f, 0, -7.2f}}, {-3, 8}, {-7, 0}},
        {{{-10, 4, 10}, {10, 4, -10}, {0, 0, 0}}, {-10, 10}, {-10, 10}},
    };
    for (const Case& c : cases) {
        StageBounds b = MeasureStage(c.corners);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.z, c.z);
    }
}

// A stage scene as the manager loads it: spawn point, corners and the stage controller, with a
// bare melee hero.
struct StageTest : GameTest {
    Template hero;
    // The scene builder reads this when the scene loads, so a test that wants another duration has
    // to set it before LoadStage.
    float stageSeconds = 0.01f;

    void SetUp() override {
        GameTest::SetUp();
        GameObject* root = hero.store().Add(std::make_unique<GameObject>("Hero"));
        root->AddComponent<SCR_characterControl>();
        root->AddComponent<SCR_characterHealth>()->healthMax = 10;
        root->AddComponent<SCR_character>();
        root->AddComponent<SCR_characterMelee>();
        hero.SetRoot(root);
        rt.SetSceneBuilder([this](const std::string&, std::vector<GameObject*>& roots) {
            GameObject* spawn = rt.CreateStagedObject("SpawnPointPlayer");
            spawn->transform()->SetPosition({3, 1, -2});
            roots.push_back(spawn);
            // These corners should measure as x from -6 to 9 and z from -3 to 4 after truncation.
            for (Vector3 p : {Vector3{-6.5f, 0, 4}, Vector3{9.9f, 0, -3}}) {
                GameObject* corner = rt.CreateStagedObject("Corner");
                corner->SetTag("StageCorner");
                corner->transform()->SetPosition(p);
                roots.push_back(corner);
            }
            GameObject* stage = rt.CreateStagedObject("Stage");
            auto* s = stage->AddComponent<SCR_stage>();
            s->stageTimer = true;
            s->timer = stageSeconds;
            roots.push_back(stage);
        });
    }
    // The hero and the scene name are set before the main object goes live, so that they are there
    // when its first frames run. The result can be null if no stage came up, which is why callers
    // assert on it before use.
    SCR_stage* LoadStage() {
        GameObject* go = rt.CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        main->playerObj1 = hero.root();
        SCR_main::gotoScene() = "stage1";
        rt.MakeLive({go});
        rt.Step(0.02f);  // the scene load
        rt.Step(0.02f);  // its first frame
        return SCR_stage::curStage().get();
    }
};

TEST_F(StageTest, BuildsAroundTheHeroAndMeasuresTheCorners) {
    SCR_stage* stage = LoadStage();
    ASSERT_NE(stage, nullptr);
    SCR_character* player = SCR_stage::GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isPlayer);
    EXPECT_EQ(player->gameObject()->tag(), "Player");
    Vector3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    // The spawn point is at height 1, yet the hero stands at 0: x and z come from the marker, the
    // height does not.
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
    EXPECT_EQ(SCR_stage::sX(), (std::array<int, 2>{-6, 9}));
    EXPECT_EQ(SCR_stage::sZ(), (std::array<int, 2>{-3, 4}));
    // The markers are read once and removed.
    EXPECT_EQ(rt.Find("SpawnPointPlayer"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("StageCorner").empty());
    EXPECT_FALSE(SCR_stage::pauseAllowed());
    EXPECT_FLOAT_EQ(stage->startingTimer, stageSeconds);
}

TEST_F(StageTest, TimerRunningOutKillsTheHeroOnce) {
    SCR_stage* stage = LoadStage();
    ASSERT_NE(stage, nullptr);
    LogCapture log;
    stage->StartStage();
    EXPECT_TRUE(log.Contains("Starting Stage"));
    EXPECT_TRUE(SCR_stage::pauseAllowed());
    EXPECT_TRUE(SCR_enemySpawner::spawnOn());
    // The first step of 0.02 s takes the timer from 0.01 to -0.01. Four more steps follow to show
    // that it stays there and that the message is not logged again; a running clock would end at
    // -0.09.
    for (int i = 0; i < 5; ++i) rt.Step(0.02f);
    EXPECT_EQ(log.Count("timer reached 0!"), 1);
    EXPECT_NEAR(stage->timer, -0.01f, 1e-5f);
    EXPECT_TRUE(stage->dieByTimer);
    EXPECT_FALSE(stage->stageTimer);
    EXPECT_FALSE(stage->startTimer);
    EXPECT_TRUE(SCR_stage::stageIsFinished());
    EXPECT_EQ(SCR_stage::GetPlayer()->stunned, Stun::Dead);
}

TEST_F(StageTest, PauseFreezesTimeAndRepeatsAreHarmless) {
    SCR_stage* stage = LoadStage();
    ASSERT_NE(stage, nullptr);
    stage->PauseEvent(true);
    EXPECT_TRUE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 0);
    // The time scale is already 0 here. If this second call stored it as the scale to return to,
    // resuming would leave time frozen instead of at 1.
    stage->PauseEvent(true);
    EXPECT_TRUE(SCR_stage::paused());
    stage->PauseEvent(false);
    stage->PauseEvent(false);
    EXPECT_FALSE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace bladebolt

namespace bladebolt {
namespace {

using testing::GameTest;

struct RevivalTest : StageTest {
    SCR_stage* stage = nullptr;
    // This hides the Template of the same name in StageTest. LoadStage belongs to the base and
    // still uses the template.
    SCR_character* hero = nullptr;
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt.Step(0.02f);
    }
    // A failed assertion in here returns from Begin alone, not from the test that called it.
    void Begin(float seconds) {
        stageSeconds = seconds;
        stage = LoadStage();
        ASSERT_NE(stage, nullptr);
        hero = SCR_stage::GetPlayer();
        stage->StartStage();
    }
};

TEST_F(RevivalTest, AfterTheTimerRanOutTheHeroGetsTheFullTimeAgain) {
    Begin(0.1f);
    // Ten frames are 0.2 s, twice the time on the clock.
    Run(10);
    ASSERT_EQ(hero->stunned, Stun::Dead);
    stage->PauseEvent(true);  // paused while the offer is open
    stage->OnDefeatAnswer(true);
    EXPECT_FALSE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stage->dieByTimer);
    EXPECT_TRUE(stage->stageTimer);
    EXPECT_TRUE(stage->startTimer);
    EXPECT_FALSE(SCR_stage::stageIsFinished());
    EXPECT_EQ(hero->stunned, Stun::Free);
    EXPECT_EQ(hero->Health()->health, hero->Health()->healthMax);
    // The timer had run down to zero or below, so a value above 0.05 can only be newly granted
    // time.
    EXPECT_GT(stage->timer, 0.05f);
    // Capturing starts after the revival, so the single message counted below belongs to the
    // second run-out.
    LogCapture log;
    Run(10);
    EXPECT_EQ(log.Count("timer reached 0!"), 1);
}

TEST_F(RevivalTest, AfterDyingInAFightTheTimeLeftCarriesOn) {
    Begin(60);
    Run(10);
    hero->Health()->Damage(1000);
    ASSERT_EQ(hero->stunned, Stun::Dead);
    EXPECT_FALSE(stage->stageTimer);
    float left = stage->timer;
    Run(5);
    EXPECT_FLOAT_EQ(stage->timer, left);  // the clock stops while the offer is open
    stage->OnDefeatAnswer(true);
    // No frame runs between the answer and this check, so the clock already moves within
    // OnDefeatAnswer. The bounds also rule out a refill, which would put the timer back near 60.
    EXPECT_LT(stage->timer, left);
    EXPECT_GT(stage->timer, left - 0.05f);
}

TEST_F(RevivalTest, RefusedOfferIsALoss) {
    Begin(60);
    // Set to true beforehand, so that the false below has to come from the refusal.
    GameOver::playerWon() = true;
    hero->Health()->Damage(1000);
    stage->OnDefeatAnswer(false);
    EXPECT_FALSE(GameOver::playerWon());
    EXPECT_TRUE(SCR_stage::stageIsFinished());
    EXPECT_EQ(hero->stunned, Stun::Dead);
}

TEST_F(StageTest, EscapePausesOnlyOnceTheStageHasStarted) {
    auto& input = rt.GetOrAddSystem<InputSystem>();
    SCR_stage* stage = LoadStage();
    ASSERT_NE(stage, nullptr);
    // The release gets a frame of its own, so that the next call counts as a new key press. These
    // steps also run while the time scale is 0, which means Escape must be handled during a pause
    // too.
    auto press = [&] {
        input.SetScriptKey(KeyCode::Escape, true);
        rt.Step(0.02f);
        input.SetScriptKey(KeyCode::Escape, false);
        rt.Step(0.02f);
    };
    press();
    EXPECT_FALSE(SCR_stage::paused());
    stage->StartStage();
    press();
    EXPECT_TRUE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 0);
    press();
    EXPECT_FALSE(SCR_stage::paused());
}

}  // namespace
}  // namespace bladebolt

namespace bladebolt {
namespace {

// Left running, the clock of a won stage would reach 0 behind the result screen.
struct WonStageTest : RevivalTest {
    // Twenty frames are 0.4 s, far more than the 0.06 s or so that the callers leave on the clock,
    // so a timer still running would reach 0 and log here.
    void ExpectTheClockStopped() {
        const float left = stage->timer;
        LogCapture log;
        Run(20);
        EXPECT_EQ(log.Count("timer reached 0!"), 0);
        EXPECT_FLOAT_EQ(stage->timer, left);
        EXPECT_TRUE(GameOver::playerWon());
        EXPECT_NE(hero->stunned, Stun::Dead);
    }
};

TEST_F(WonStageTest, LastEnemyDefeatedStopsTheTimer) {
    Begin(0.1f);
    // Two frames take 0.04 s of the 0.1 s, so the win arrives while the clock is running.
    Run(2);
    stage->AllEnemiesDefeated();
    ExpectTheClockStopped();
}

TEST_F(WonStageTest, PortalTakenStopsTheTimer) {
    Begin(0.1f);
    Run(2);
    stage->EnteredPortal();
    ExpectTheClockStopped();
}

}  // namespace
}  // namespace bladebolt
