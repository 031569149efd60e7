/*
 * Steps a runtime with one animated object and checks how its states advance, wrap, fade and stop.
 * The fixture gives each test a fresh Runtime and an Animation with one state per wrap mode, and
 * Run turns seconds into fixed frames. Tests start a state, run some time and then read either the
 * single state or the blend, which lists what is being shown with index, time and weight. The last
 * test builds its own object, because it needs one that is not live yet.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        // Some tests cause warnings on purpose. The destructor turns the output back on for the
        // tests that follow.
        Log::SetStderr(false);
        anim = rt.CreateObject("hero")->AddComponent<Animation>();
        // The order matters: blend entries and GetStateName refer to states by their position
        // here, so "die" is index 2.
        anim->states = {{"idle", 1.0f, WrapMode::Loop},
                        {"attack", 0.5f, WrapMode::Once},
                        {"die", 0.5f, WrapMode::ClampForever}};
    }
    ~AnimationTest() override { Log::SetStderr(true); }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. Without it, 0.45 s could come out just under
        // 27 frames and be cut to 26.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) rt.Step(kFrame);
    }

    Runtime rt;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, OnceStopsAtItsEndScaledBySpeed) {
    struct Case {
        float speed;
        float stillPlayingAt;
        float stoppedAt;
    };
    // The 0.5 s state lasts 0.5 / speed seconds: 0.5 s at speed 1, 0.25 s at speed 2 and 1 s at
    // speed 0.5. Each row samples about 0.05 s before and after that end. The state has stopped by
    // the end of a row, so the next Play starts it from 0.
    for (Case c : {Case{1, 0.45f, 0.55f}, Case{2, 0.2f, 0.3f}, Case{0.5f, 0.95f, 1.05f}}) {
        SCOPED_TRACE(c.speed);
        anim->SetSpeed("attack", c.speed);
        anim->Play("attack");
        Run(c.stillPlayingAt);
        EXPECT_TRUE(anim->IsPlaying("attack"));
        EXPECT_NEAR(anim->state("attack")->time, c.stillPlayingAt * c.speed, 1e-3f);
        Run(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(anim->IsPlaying("attack"));
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_TRUE(anim->blend().empty());
    }
}

TEST_F(AnimationTest, LoopWrapsAndClampForeverHolds) {
    anim->Play("idle");
    // After 1.25 s a loop of 1 s is a quarter into its second round.
    Run(1.25f);
    ASSERT_TRUE(anim->IsPlaying("idle"));
    ASSERT_EQ(anim->blend().size(), 1u);
    EXPECT_EQ(*anim->blend()[0].name, "idle");
    EXPECT_NEAR(anim->blend()[0].normalizedTime, 0.25f, 1e-3f);

    anim->Play("die");
    EXPECT_FALSE(anim->IsPlaying("idle"));
    // Two seconds are four times the length of "die". It stays at normalized time 1 with full
    // weight and still counts as playing, whereas a Once state leaves the blend.
    Run(2.0f);
    EXPECT_TRUE(anim->IsPlaying("die"));
    ASSERT_EQ(anim->blend().size(), 1u);
    EXPECT_EQ(anim->blend()[0].index, 2);
    EXPECT_FLOAT_EQ(anim->blend()[0].normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(anim->blend()[0].weight, 1.0f);
}

TEST_F(AnimationTest, PlayKeepsARunningStateAndRestartsAStoppedOne) {
    anim->Play("idle");
    Run(0.5f);
    anim->Play("idle");
    EXPECT_NEAR(anim->state("idle")->time, 0.5f, 1e-3f);
    // "attack" is over after 0.5 s, so the second Play finds it stopped and starts it again from
    // 0.
    anim->Play("attack");
    Run(1.0f);
    anim->Play("attack");
    EXPECT_TRUE(anim->IsPlaying("attack"));
    EXPECT_FLOAT_EQ(anim->state("attack")->time, 0.0f);
}

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyAndStopsTheOldState) {
    anim->Play("idle");
    Run(0.1f);
    // Weights follow elapsed time over fade time: after 0.1 s "die" has 0.2 and "idle" 0.8, and
    // the two add up to 1. "die" also reaches its own end at 0.5 s, but ClampForever keeps it
    // playing after the fade.
    anim->CrossFade("die", 0.5f);
    for (float t : {0.1f, 0.2f, 0.3f, 0.4f}) {
        Run(0.1f);
        SCOPED_TRACE(t);
        EXPECT_NEAR(anim->state("die")->weight, t / 0.5f, 1e-3f);
        EXPECT_NEAR(anim->state("idle")->weight, 1 - t / 0.5f, 1e-3f);
        EXPECT_EQ(anim->blend().size(), 2u);
    }
    Run(0.1f);
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_TRUE(anim->IsPlaying("die"));
    EXPECT_FLOAT_EQ(anim->state("die")->weight, 1.0f);
    ASSERT_EQ(anim->blend().size(), 1u);
    EXPECT_EQ(anim->blend()[0].index, 2);
}

TEST_F(AnimationTest, RewindResetsTime) {
    anim->Play("idle");
    Run(0.5f);
    anim->Rewind("idle");
    EXPECT_FLOAT_EQ(anim->state("idle")->time, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    Run(0.25f);
    anim->Rewind();
    EXPECT_FLOAT_EQ(anim->state("idle")->time, 0.0f);
}

TEST_F(AnimationTest, FrozenAtTimeScaleZero) {
    anim->Play("idle");
    anim->CrossFade("attack", 0.5f);
    Run(0.1f);
    // Both the state's time and the fade weight follow scaled time, so 60 further steps at scale 0
    // must leave them as they were after the first 0.1 s.
    Time::SetTimeScale(0);
    float idle = anim->state("idle")->time;
    float weight = anim->state("attack")->weight;
    Run(1.0f);
    EXPECT_FLOAT_EQ(anim->state("idle")->time, idle);
    EXPECT_FLOAT_EQ(anim->state("attack")->weight, weight);
    EXPECT_TRUE(anim->IsPlaying("attack"));
    // A failed EXPECT does not leave the test, so the scale is put back even then.
    Time::SetTimeScale(1);
}

TEST_F(AnimationTest, ListsStatesInContentOrder) {
    ASSERT_EQ(anim->GetStateCount(), 3);
    EXPECT_EQ(anim->GetStateName(0), "idle");
    EXPECT_EQ(anim->GetStateName(1), "attack");
    EXPECT_EQ(anim->GetStateName(2), "die");
    EXPECT_EQ(anim->GetStateName(3), "");
    EXPECT_TRUE(anim->HasState("die"));
    EXPECT_FALSE(anim->HasState("dance"));
    EXPECT_FLOAT_EQ(anim->GetLength("attack"), 0.5f);
}

TEST_F(AnimationTest, UnknownNamesWarnOnceAndChangeNothing) {
    // The capture has to exist before the first unknown name is used, or the single warning would
    // be missed.
    LogCapture log;
    anim->Play("idle");
    anim->Play("dance");
    anim->CrossFade("dance", 0.2f);
    anim->Stop("dance");
    anim->SetSpeed("dance", 3);
    EXPECT_FALSE(anim->IsPlaying("dance"));
    EXPECT_EQ(anim->state("dance"), nullptr);
    EXPECT_FLOAT_EQ(anim->GetLength("dance"), 0.0f);
    anim->Play("jump");
    Run(0.1f);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    // Seven calls used "dance" and together they log one warning. "jump" gets its own, so the
    // limit is per name.
    EXPECT_EQ(log.Count("'dance'"), 1);
    EXPECT_EQ(log.Count("'jump'"), 1);
}

TEST(AnimationAutoPlay, PlaysTheDefaultStateWhenItGoesLive) {
    Runtime rt;
    GameObject* go = rt.CreateStagedObject("door");
    auto* anim = go->AddComponent<Animation>();
    anim->states = {{"closed", 1, WrapMode::Loop}, {"open", 1, WrapMode::Once}};
    anim->defaultState = "open";
    // The states and the default are set while the object is staged, because going live is what
    // starts the default state. No Play call is made here.
    rt.MakeLive({go});
    EXPECT_TRUE(anim->IsPlaying("open"));
    EXPECT_FALSE(anim->IsPlaying("closed"));
}

}  // namespace
}  // namespace engine
