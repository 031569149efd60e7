// The player control over frames, driven by scripted input through the game's input map.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "game/characters/AutoAttack.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/enemies/SCR_collectable.h"

using namespace engine;

namespace bladebolt {
namespace {

// The heading is in degrees from straight up, growing to the right, so (1, 0) gives 90 and (-0.5,
// 0) gives -90. Tilt is the stick's length capped at 1: (2, 2) has length 2.83 and reports 1.
TEST(JoyAngle, HeadingAndTiltOfTheStick) {
    struct Case {
        float x, y, angle, tilt;
    } cases[] = {{0, 0, 0, 0},    {0, 1, 0, 1},          {1, 0, 90, 1},
                 {0, -1, 180, 1}, {-0.5f, 0, -90, 0.5f}, {2, 2, 45, 1}};
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the centred stick passes only if the call really
        // writes a tilt of 0.
        float tilt = -1;
        EXPECT_NEAR(SCR_characterControl::GetJoyAngle(c.x, c.y, tilt), c.angle, 1e-3f);
        EXPECT_NEAR(tilt, c.tilt, 1e-4f);
    }
}

// A melee hero built in code, with numbers chosen to make timing easy to count. Input comes from
// the game's own input map, so the axis and button names used by the tests must exist there.
struct ControlTest : testing::GameTest {
    InputSystem* input = nullptr;
    SCR_character* hero = nullptr;
    SCR_characterControl* control = nullptr;
    AutoAttack* autoAttack = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        input = &rt.GetOrAddSystem<InputSystem>();
        ASSERT_EQ(input->LoadInputMap(BB_SOURCE_CONTENT_DIR "/input.json"), "");
        GameObject* go = rt.CreateStagedObject("Hero");
        control = go->AddComponent<SCR_characterControl>();
        control->minTurnSpeed = 100;
        // No smoothing, so the aim's turning rate alone decides how quickly the hero comes round.
        control->localAimSmoothing = 0;
        autoAttack = go->AddComponent<AutoAttack>();
        // Two attacks a second are one every 30 frames, the figure behind the request counts
        // below.
        autoAttack->attacksPerSecond = 2;
        auto* anim = go->AddComponent<Animation>();
        // States are pushed in slot order, five shared poses and then four attacks. Reordering
        // them would play the wrong clip for a slot, since the names do not choose it.
        for (const char* n : {"idle", "run", "hurt", "death", "roll", "a1", "a2", "a3", "a4"})
            anim->states.push_back({n, 0.3f, WrapMode::Once, 1});
        go->AddComponent<SCR_characterHealth>()->healthMax = 10;
        hero = go->AddComponent<SCR_character>();
        hero->runSpeed = 5;
        hero->rollSpeed = 10;
        hero->rollSlowTime = 0.1f;
        hero->acceleration = 100;
        go->AddComponent<SCR_characterMelee>();
        rt.MakeLive({go});
    }
};

// One second is enough for two automatic attacks at this rate, so an attack point still at zero
// shows that none was requested without input.
TEST_F(ControlTest, WithoutInputTheHeroStandsFacingAhead) {
    control->InitAutoAttack();
    Frames(60);
    EXPECT_EQ(hero->speed[1], Vector3::zero());
    EXPECT_FALSE(hero->running);
    EXPECT_NEAR(hero->rotAngle, 0, 1e-3f);
    EXPECT_EQ(hero->attackPoint, Vector3::zero());
    EXPECT_TRUE(control->stickAim());
}

// Moving right must not turn the hero: the velocity follows the world axes while the rotation
// belongs to the aim.
TEST_F(ControlTest, MovementIsWorldAlignedWhileTheHeroKeepsFacingTheAim) {
    input->SetScriptAxis("Horizontal", 1);
    Frames(5);
    EXPECT_NEAR(hero->speed[1].x, 5, 1e-4f);
    EXPECT_NEAR(hero->speed[1].z, 0, 1e-4f);
    EXPECT_TRUE(hero->running);
    EXPECT_NEAR(hero->rotAngle, 0, 1e-3f);  // stick aim still points ahead
    input->ReleaseScriptAxis("Horizontal");
    Frames(1);
    EXPECT_EQ(hero->speed[1], Vector3::zero());
    EXPECT_FALSE(hero->running);
}

// Requests are counted by planting an impossible attack point before each frame and looking for a
// change afterwards. This sees every request, even one that the hero could not act on because an
// earlier attack is still playing.
TEST_F(ControlTest, RightStickTurnsTheAimAndAttacksAtTheAutomaticRate) {
    control->InitAutoAttack();
    input->SetScriptAxis("R-Analog X", 1);
    int requests = 0;
    Vector3 sentinel{-1, -1, -1}, lastAim;
    for (int i = 0; i < 100; ++i) {
        hero->attackPoint = sentinel;
        Frames(1);
        if (hero->attackPoint == sentinel) continue;
        ++requests;
        lastAim = hero->attackPoint - hero->transform()->position();
    }
    // At once, then every half second while the stick stays pushed.
    EXPECT_EQ(requests, 4);
    // 500 degrees a second at full tilt turned the aim a quarter turn, to the right.
    EXPECT_NEAR(hero->rotAngle, 90, 0.5f);
    // The requested point lies 100 units out along the aim, and therefore almost wholly on x once
    // the turn is done.
    EXPECT_NEAR(lastAim.x, 100, 0.1f);

    input->SetScriptAxis("R-Analog X", 0.3f);  // at the dead zone: released
    Frames(1);
    // Letting go of the stick also ends the automatic attack, not just the current request.
    EXPECT_FALSE(autoAttack->isInitialized);
}

// Uses the same planted attack point as the stick test, in a helper so that held, released and
// touch-mode phases are counted alike.
TEST_F(ControlTest, HeldLeftMouseButtonAttacksAtTheAutomaticRateWithoutTouchControls) {
    control->InitAutoAttack();
    auto requestsIn = [&](int frames) {
        int requests = 0;
        for (int i = 0; i < frames; ++i) {
            hero->attackPoint = {-1, -1, -1};
            Frames(1);
            if (hero->attackPoint != Vector3{-1, -1, -1}) ++requests;
        }
        return requests;
    };
    input->SetScriptMouseButton(0, true);
    EXPECT_EQ(requestsIn(100), 4);  // at once, then every half second
    input->SetScriptMouseButton(0, false);
    // A full second without a request shows that the release stops the rhythm, as two attacks
    // would have fitted in.
    EXPECT_EQ(requestsIn(60), 0);

    SCR_characterControl::useTouchController() = true;  // touch players attack with the stick
    input->SetScriptMouseButton(0, true);
    EXPECT_EQ(requestsIn(60), 0);
}

// The button is held throughout and never pressed again, so each further roll must come from the
// held state.
TEST_F(ControlTest, HeldJumpRollsBackToBack) {
    input->SetScriptButton("Jump", true);
    Frames(1);
    EXPECT_NE(hero->rolling, RollPhase::None);
    int rollsStarted = 0;
    // Starts true because the roll already under way is not to be counted. A new roll is seen only
    // as a change from None, so the rolls need at least one frame of None between them to be told
    // apart.
    bool wasRolling = true;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        bool rolling = hero->rolling != RollPhase::None;
        if (rolling && !wasRolling) ++rollsStarted;
        wasRolling = rolling;
    }
    EXPECT_GE(rollsStarted, 2);
}

// Sets the flag directly instead of calling PauseEvent, which would also stop time. The hero
// therefore stands still because the control ignores input, not because the clock is frozen.
TEST_F(ControlTest, PausedStageReadsNoInput) {
    SCR_stage::paused() = true;
    input->SetScriptAxis("Horizontal", 1);
    Frames(5);
    EXPECT_EQ(hero->speed[1], Vector3::zero());
    SCR_stage::paused() = false;
    Frames(1);
    // A single frame is enough: speed[1] takes the full run speed at once and does not build up to
    // it. The axis was held all through the pause, so no new press is needed.
    EXPECT_NEAR(hero->speed[1].x, 5, 1e-4f);
}

// Runs the same hero through death and revival twice, first with no protection and then with half
// a second. With a window of 0 there must be neither invulnerability nor a blink.
TEST_F(ControlTest, RevivalBlinksForTheInvulnerabilityWindowOnly) {
    for (float window : {0.0f, 0.5f}) {
        control->invulnerableTime = window;
        hero->Health()->Damage(100);
        hero->Revive();
        EXPECT_EQ(hero->Health()->health, 10);
        EXPECT_EQ(hero->invulnerable, window > 0);
        // Both parts are needed, because a flash of another type may be running after the damage.
        EXPECT_EQ(hero->flashType == FlashType::Blink && hero->flashTotal > 0, window > 0);
        // 40 frames are 0.67 seconds, past the longer window. The protection must be gone by then,
        // or the next pass could not kill the hero.
        Frames(40);
        EXPECT_FALSE(hero->invulnerable);
        EXPECT_FALSE(hero->flashType == FlashType::Blink && hero->flashTotal > 0);
    }
}

TEST_F(ControlTest, PickUpsHealAndBoostOnlyALivingHero) {
    // Calls the trigger handler directly, so no physics step or overlap is involved. An item that
    // was taken is recognised by isActive turning false.
    auto pickUp = [&](int heal, int boost) {
        GameObject* go = rt.CreateStagedObject("PickUp");
        go->SetTag("Collectable");
        auto* c = go->AddComponent<SCR_collectable>();
        c->healthRecovery = heal;
        c->powerBoost = boost;
        c->powerBoostDuration = 5;
        c->isActive = true;  // done blinking in
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        rt.MakeLive({go});
        control->OnTriggerEnter(box);
        return c;
    };
    hero->Health()->Damage(6);
    SCR_collectable* both = pickUp(20, 50);
    EXPECT_FALSE(both->isActive);
    // 6 damage leaves 4 of 10, and healing by 20 stops at the maximum of 10.
    EXPECT_EQ(hero->Health()->health, 10);
    EXPECT_EQ(hero->powerBoost, 50);

    // Clears the first boost before the kill, so that the 0 checked at the end can only mean that
    // the second item gave nothing.
    hero->PowerBoostEnd();
    hero->Kill();
    SCR_collectable* late = pickUp(5, 10);
    EXPECT_TRUE(late->isActive);
    EXPECT_EQ(hero->powerBoost, 0);
}

}  // namespace
}  // namespace bladebolt
