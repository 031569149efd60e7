#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/Headless.h"

namespace engine {
namespace {

class TestHost : public FrameHost {
  public:
    bool isOpen = true;
    bool fixed = true;
    bool vsync = true;
    bool open() const override { return isOpen; }
    bool fixedStep() const override { return fixed; }
    bool pacesFrames() const override { return vsync; }
};

int RunToEnd(FrameLoop& loop) {
    int steps = 0;
    while (loop.Step()) ++steps;
    return steps + 1;  // the step that returned false ran the last frame
}

TEST(FrameLoop, HeadlessLimits) {
    Application::ClearQuitRequest();
    {
        Runtime rt;
        HeadlessHost host;
        FrameLoop loop(rt, host, {.frames = 7});
        EXPECT_EQ(RunToEnd(loop), 7);
        EXPECT_EQ(loop.stopReason(), StopReason::FrameLimit);
        EXPECT_EQ(rt.time().frameCount, 7);
        EXPECT_FLOAT_EQ(rt.time().unscaledDeltaTime, 1.0f / 60.0f);
        EXPECT_FALSE(loop.Step());  // a stopped loop runs nothing more
        EXPECT_EQ(rt.time().frameCount, 7);
    }
    {
        // Seconds of unscaled time: a slowed game still stops on time.
        Runtime rt;
        rt.time().timeScale = 0.25f;
        HeadlessHost host;
        FrameLoop loop(rt, host, {.seconds = 2});
        EXPECT_EQ(RunToEnd(loop), 120);
        EXPECT_EQ(loop.stopReason(), StopReason::TimeLimit);
    }
}

TEST(FrameLoop, StopsOnQuitAndOnClose) {
    Application::ClearQuitRequest();
    Runtime rt;
    TestHost host;
    FrameLoop loop(rt, host);
    EXPECT_TRUE(loop.Step());
    Application::Quit();
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(loop.stopReason(), StopReason::Quit);
    EXPECT_EQ(loop.framesRun(), 1);
    Application::ClearQuitRequest();

    FrameLoop closing(rt, host);
    EXPECT_TRUE(closing.Step());
    host.isOpen = false;
    EXPECT_FALSE(closing.Step());
    EXPECT_EQ(closing.stopReason(), StopReason::WindowClosed);
}

TEST(FrameLoop, RealTimeHostPacesToTheTargetRate) {
    Application::ClearQuitRequest();
    Runtime rt;
    TestHost host;
    host.fixed = false;
    host.vsync = false;
    Time::SetTargetFrameRate(50);
    FrameLoop loop(rt, host, {.frames = 6});
    const auto start = std::chrono::steady_clock::now();
    RunToEnd(loop);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Time::SetTargetFrameRate(-1);
    EXPECT_GE(took, 6 * 0.02 - 0.005);
    // Measured frame times follow the pace (a loaded machine may only make them longer).
    EXPECT_GE(rt.time().unscaledDeltaTime, 0.015f);
}

TEST(FrameLoop, UnpacedLoopRunsFreelyAndReportsEachStep) {
    Application::ClearQuitRequest();
    Runtime rt;
    TestHost host;
    host.fixed = false;
    host.vsync = false;
    Time::SetTargetFrameRate(5);  // paced, 20 frames would take four seconds
    FrameLoop loop(rt, host, {.frames = 20, .paced = false});
    int observed = 0;
    double stepSeconds = 0;
    loop.SetFrameObserver([&](double s) { ++observed, stepSeconds += s; });
    const auto start = std::chrono::steady_clock::now();
    RunToEnd(loop);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Time::SetTargetFrameRate(-1);
    EXPECT_LT(took, 1.0);
    EXPECT_EQ(observed, 20);
    EXPECT_GE(stepSeconds, 0.0);
    EXPECT_LE(stepSeconds, took);
}

// A capture's frames: a window's loop, every step exactly 1/30 s and none of them waited for, so
// a ten-second limit is three hundred frames however fast the machine is.
TEST(FrameLoop, FixedDeltaStepsAnyHostUnpaced) {
    Application::ClearQuitRequest();
    Runtime rt;
    TestHost host;
    host.fixed = false;
    host.vsync = false;
    FrameLoop loop(rt, host, {.seconds = 10, .paced = false, .fixedDelta = 1.0f / 30.0f});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(loop), 300);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_EQ(loop.stopReason(), StopReason::TimeLimit);
    EXPECT_FLOAT_EQ(rt.time().unscaledDeltaTime, 1.0f / 30.0f);
}

}  // namespace
}  // namespace engine
