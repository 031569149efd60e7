/*
 * Advances a runtime one frame at a time until a quit, a closed window or a limit ends it. Step
 * picks the time step, lets the taps change it, runs the runtime and then sleeps if pacing is
 * wanted. It checks for a stop both before and after the frame, so a loop already over runs
 * nothing and the last frame itself returns false.
 */
#include "engine/host/FrameLoop.h"

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Unscaled time sums float deltas, so a limit of whole seconds must not miss by a rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

FrameLoop::FrameLoop(Runtime& rt, FrameHost& host, FrameLimits limits)
    : rt_(rt), host_(host), limits_(limits), startTime_(rt.time().unscaledTime) {}

double FrameLoop::elapsed() const {
    return rt_.time().unscaledTime - startTime_;
}

bool FrameLoop::Step() {
    CheckStop();
    if (stopped()) return false;
    // Fixed steps with no observer need no clock, so it is not read.
    const bool measure = observer_ || !host_.fixedStep();
    const Clock::time_point start = measure ? Clock::now() : Clock::time_point{};
    float dt = NextDelta(start);
    for (FrameTap* tap : taps_) tap->BeforeFrame(dt);
    rt_.Step(dt);
    ++frames_;
    if (observer_) observer_(std::chrono::duration<double>(Clock::now() - start).count());
    for (FrameTap* tap : taps_) tap->AfterFrame();
    if (!host_.fixedStep() && limits_.paced) Pace(start);
    CheckStop();
    return !stopped();
}

void FrameLoop::AddTap(FrameTap* tap) {
    taps_.push_back(tap);
}

void FrameLoop::RemoveTap(FrameTap* tap) {
    std::erase(taps_, tap);
}

float FrameLoop::NextDelta(Clock::time_point now) {
    if (limits_.fixedDelta > 0) return limits_.fixedDelta;
    if (host_.fixedStep()) return kFixedDelta;
    const bool first = lastStart_ == Clock::time_point{};
    // The first frame has no earlier start to measure from and takes 1/60 s.
    const float dt = first ? kFixedDelta : std::chrono::duration<float>(now - lastStart_).count();
    lastStart_ = now;
    return dt;
}

void FrameLoop::Pace(Clock::time_point frameStart) const {
    if (host_.pacesFrames()) return;
    int fps = Time::targetFrameRate();
    if (fps <= 0) fps = kFallbackFrameRate;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Counted from the frame's start: at 60 fps a 5 ms frame sleeps about 11.7 ms, and one over
    // 16.7 ms does not sleep.
    std::this_thread::sleep_until(frameStart + period);
}

void FrameLoop::CheckStop() {
    // The first reason found is kept; when several hold at once, the order below decides.
    if (stopped()) return;
    if (Application::quitRequested())
        reason_ = StopReason::Quit;
    else if (!host_.open())
        reason_ = StopReason::WindowClosed;
    else if (limits_.frames > 0 && frames_ >= limits_.frames)
        reason_ = StopReason::FrameLimit;
    else if (limits_.seconds > 0 && elapsed() >= limits_.seconds - kTimeSlack)
        reason_ = StopReason::TimeLimit;
}

}  // namespace engine
