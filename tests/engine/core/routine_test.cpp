/*
 * Checks when routines and delayed calls run and what ends them. Tests start work on the fixture's
 * Runner, advance time through Frames, then read ticks, stage or a captured counter to see how far
 * the work got.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
    BB_COMPONENT(Runner)
  public:
    int ticks = 0;
    int stage = 0;
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Wait(float s) {
        stage = 1;
        co_await WaitForSeconds(s);
        stage = 2;
    }
    Routine Inner() {
        co_await NextFrame{};
        stage = 10;
    }
    Routine Outer() {
        co_await Inner();
        stage = 11;
    }
};

struct RoutineTest : ::testing::Test {
    Runtime rt;
    // Members initialise in declaration order, so rt has to stay above r, whose initialiser calls
    // into it.
    Runner* r = rt.CreateObject("r")->AddComponent<Runner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1 / 60.f);
    }
};

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
    r->StartRoutine("tick", r->EveryFrame());
    EXPECT_EQ(r->ticks, 1);
    Frames(3);
    EXPECT_EQ(r->ticks, 4);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZero) {
    rt.MakeCurrent();  // the time scale is the running game's
    r->StartRoutine("wait", r->Wait(0.5f));
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(r->stage, 1);
    Time::SetTimeScale(1);
    // The wait is 30 frames of 1/60 s, so 29 fall short and two more pass it with a frame to spare
    // for rounding.
    Frames(29);
    EXPECT_EQ(r->stage, 1);
    Frames(2);
    EXPECT_EQ(r->stage, 2);
}

TEST_F(RoutineTest, StopByNameAndDisablingStopRoutines) {
    r->StartRoutine("tick", r->EveryFrame());
    r->StopRoutine("tick");
    Frames(2);
    EXPECT_EQ(r->ticks, 1);
    EXPECT_FALSE(r->IsRoutineRunning("tick"));
    // Restarting runs the body at once, taking ticks from 1 to 2; enabling again does not revive
    // the stopped routine.
    r->StartRoutine("tick", r->EveryFrame());
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(r->ticks, 2);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    r->StartRoutine("outer", r->Outer());
    EXPECT_EQ(r->stage, 0);
    // One step resumes Inner, which sets 10 and ends, and Outer continues within that same step to
    // set 11.
    Frames(1);
    EXPECT_EQ(r->stage, 11);
    EXPECT_FALSE(r->IsRoutineRunning("outer"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesAndCalls) {
    int calls = 0;
    r->StartRoutine("tick", r->EveryFrame());
    r->Invoke("later", 0.1f, [&] { ++calls; });
    rt.Destroy(r->gameObject());
    Frames(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, DelayedCallsRunOnceOrRepeatAndCancel) {
    int once = 0, repeat = 0;
    r->Invoke("once", 0.1f, [&] { ++once; });
    r->Invoke(
        "rep", 0.0f, [&] { ++repeat; }, 0.1f);
    EXPECT_TRUE(r->IsInvoking("once"));
    // The repeating call is due at 0, 0.1, 0.2, 0.3, 0.4 and 0.5 s, hence six runs.
    Frames(31);  // a little over half a second
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 6);
    r->CancelInvoke("rep");
    Frames(30);
    EXPECT_EQ(repeat, 6);
}

}  // namespace
