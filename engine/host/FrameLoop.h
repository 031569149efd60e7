#pragma once
// The frame loop as one step function: the desktop calls Step() in a blocking loop, a browser
// would call it from its animation-frame callback. Headless hosts advance fixed 1/60 s frames as
// fast as they can; real hosts measure time and, unless presenting already waits for the
// display, sleep to hold Time::targetFrameRate().
#include <chrono>
#include <functional>
#include <vector>

namespace engine {

class Runtime;

// What the loop runs on: a window, or nothing at all.
class FrameHost {
  public:
    virtual ~FrameHost() = default;
    // False once the user has closed the window.
    virtual bool open() const = 0;
    // Frames advance by a fixed 1/60 s instead of measured time (headless runs).
    virtual bool fixedStep() const = 0;
    // Presenting a frame already waits for the display (vsync), so the loop must not sleep.
    virtual bool pacesFrames() const = 0;
};

// Sees every frame from outside the runtime: a replay's recorder or player, a video capture.
class FrameTap {
  public:
    virtual ~FrameTap() = default;
    // Before the frame runs; may replace the time step the loop chose (a replay's own steps).
    virtual void BeforeFrame(float& /*dt*/) {}
    // After the frame has run, outside of it: the state is the frame's final one.
    virtual void AfterFrame() {}
};

struct FrameLimits {
    int frames = 0;      // stop after this many frames; 0: no limit
    double seconds = 0;  // stop after this much unscaled time; 0: no limit
    bool paced = true;   // false: no sleeping to hold a frame rate (measuring frame cost)
    // Above 0: every frame advances exactly this many seconds, whatever the host (a video
    // capture steps 1/fps so that its pictures and sound keep time).
    float fixedDelta = 0;
};

enum class StopReason { None, Quit, WindowClosed, FrameLimit, TimeLimit };

class FrameLoop {
  public:
    static constexpr float kFixedDelta = 1.0f / 60.0f;
    // Without vsync or a target rate the loop still holds this rate rather than spin.
    static constexpr int kFallbackFrameRate = 60;

    FrameLoop(Runtime& rt, FrameHost& host, FrameLimits limits = {});

    // Runs one frame unless the loop has stopped. False once it has: nothing more should run.
    bool Step();
    void Run() {
        while (Step()) {
        }
    }

    bool stopped() const { return reason_ != StopReason::None; }
    StopReason stopReason() const { return reason_; }
    int framesRun() const { return frames_; }
    // The step every frame takes when the frames are fixed (headless, a capture, --fixed-step);
    // 0 when each frame's step is measured.
    float fixedDelta() const {
        if (limits_.fixedDelta > 0) return limits_.fixedDelta;
        return host_.fixedStep() ? kFixedDelta : 0;
    }
    // Unscaled seconds since the loop began.
    double elapsed() const;
    // Called after each frame with the seconds its Runtime::Step took (pacing left out).
    void SetFrameObserver(std::function<void(double stepSeconds)> observer) {
        observer_ = std::move(observer);
    }

    // Taps run in the order added; each must outlive the loop or be removed.
    void AddTap(FrameTap* tap);
    void RemoveTap(FrameTap* tap);

  private:
    using Clock = std::chrono::steady_clock;

    float NextDelta(Clock::time_point now);
    void Pace(Clock::time_point frameStart) const;
    void CheckStop();

    Runtime& rt_;
    FrameHost& host_;
    FrameLimits limits_;
    StopReason reason_ = StopReason::None;
    int frames_ = 0;
    double startTime_ = 0;
    Clock::time_point lastStart_{};
    std::function<void(double)> observer_;
    std::vector<FrameTap*> taps_;
};

}  // namespace engine
