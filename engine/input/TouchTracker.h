#pragma once
// Fingers reported between frames, turned into the frame's touches with their phases: Began on
// the first frame, Moved or Stationary while down, Ended on the frame after the lift (a finger
// that goes down and up between two frames still shows Began, then Ended).
#include <array>
#include <cstdint>

#include "engine/input/Touch.h"

namespace engine {

class TouchTracker {
  public:
    static constexpr int kMaxTouches = 10;

    // Finger `id` (0..kMaxTouches-1) is down at `position`, or lifted when !down. A device's
    // finger keeps its own id alongside, so later events find it again.
    void Set(int id, Vector2 position, bool down, bool fromDevice = false,
             std::int64_t deviceFinger = 0);
    // The id given to a device finger that is still tracked; -1 if none.
    int FindDeviceFinger(std::int64_t finger) const;
    // The lowest id not in use; -1 when every id is taken.
    int FreeId() const;
    void LiftAll();

    // At the start of a frame.
    void Latch();
    // Instead of Latch: the frame's touches as given (a replayed frame); every finger is let go.
    void SetFrame(const Touch* touches, int count);
    int count() const { return count_; }
    const Touch& touch(int i) const;

  private:
    struct Finger {
        bool used = false;
        bool down = false;
        bool beganPending = false;
        bool fromDevice = false;
        std::int64_t deviceFinger = 0;
        Vector2 position;
        Vector2 reported;
    };
    Finger* Find(int id);

    std::array<Finger, kMaxTouches> fingers_{};
    std::array<Touch, kMaxTouches> frame_{};
    int count_ = 0;
};

}  // namespace engine
