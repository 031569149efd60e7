#pragma once
// Where a frame's time went: the seconds spent in each phase of the frame and in each system's
// hooks. Off by default, since it reads the clock around every phase and system call; turn it on
// and read it after each Runtime::Step.
#include <chrono>
#include <vector>

namespace engine {

struct FrameProfile {
    enum Phase { Start, FixedUpdate, Update, Routines, LateUpdate, EndOfFrame, kPhaseCount };

    bool enabled = false;
    double phaseSeconds[kPhaseCount] = {};
    std::vector<double> systemSeconds;  // one per system, in the order they were added

    // The behaviours' share: Start, FixedUpdate, Update, routines and delayed calls, LateUpdate.
    double ScriptSeconds() const {
        return phaseSeconds[Start] + phaseSeconds[FixedUpdate] + phaseSeconds[Update] +
               phaseSeconds[Routines] + phaseSeconds[LateUpdate];
    }
};

// Adds the time until it goes out of scope to `slot`, when profiling is on.
class ProfileScope {
  public:
    ProfileScope(const FrameProfile& profile, double& slot)
        : slot_(profile.enabled ? &slot : nullptr) {
        if (slot_) start_ = std::chrono::steady_clock::now();
    }
    ~ProfileScope() {
        if (slot_)
            *slot_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

  private:
    double* slot_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
