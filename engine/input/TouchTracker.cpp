/*
 * Collects finger reports as they arrive and turns them once per frame into a packed list of
 * touches with phases. Set fills one slot per finger id; Latch walks the slots, and touch reads
 * the result. A slot stays in use after a lift until Latch has reported Ended, so FreeId cannot
 * hand out its id too early.
 */
#include "engine/input/TouchTracker.h"

namespace engine {

TouchTracker::Finger* TouchTracker::Find(int id) {
    if (id < 0 || id >= kMaxTouches) return nullptr;
    return &fingers_[static_cast<size_t>(id)];
}

void TouchTracker::Set(int id, Vector2 position, bool down, bool fromDevice,
                       std::int64_t deviceFinger) {
    Finger* f = Find(id);
    if (!f) return;
    if (down && (!f->used || !f->down)) {
        // A new touch, or a finger back down before its lift was reported: start over.
        *f = Finger{};
        f->used = true;
        f->beganPending = true;
        f->reported = position;
    }
    // A move or lift for an id that never went down is dropped.
    if (!f->used) return;
    f->fromDevice = fromDevice;
    f->deviceFinger = deviceFinger;
    f->position = position;
    f->down = down;
}

int TouchTracker::FindDeviceFinger(std::int64_t finger) const {
    for (int i = 0; i < kMaxTouches; ++i) {
        const Finger& f = fingers_[static_cast<size_t>(i)];
        if (f.used && f.down && f.fromDevice && f.deviceFinger == finger) return i;
    }
    return -1;
}

int TouchTracker::FreeId() const {
    for (int i = 0; i < kMaxTouches; ++i)
        if (!fingers_[static_cast<size_t>(i)].used) return i;
    return -1;
}

void TouchTracker::LiftAll() {
    for (Finger& f : fingers_) f.down = false;
}

void TouchTracker::Latch() {
    count_ = 0;
    for (int i = 0; i < kMaxTouches; ++i) {
        Finger& f = fingers_[static_cast<size_t>(i)];
        if (!f.used) continue;
        Touch& t = frame_[static_cast<size_t>(count_++)];
        t.fingerId = i;
        t.position = f.position;
        t.deltaPosition = f.position - f.reported;
        // Tested before the lift: a finger down and up between two frames shows Began now and, its
        // slot still in use, Ended next time.
        if (f.beganPending) {
            t.phase = TouchPhase::Began;
            f.beganPending = false;
        } else if (!f.down) {
            t.phase = TouchPhase::Ended;
            f.used = false;
        } else {
            const bool moved = t.deltaPosition.x != 0 || t.deltaPosition.y != 0;
            t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        f.reported = f.position;
    }
}

void TouchTracker::SetFrame(const Touch* touches, int count) {
    // Emptied so that live fingers from before the replay cannot surface in a later Latch.
    fingers_.fill(Finger{});
    count_ = count < 0 ? 0 : (count > kMaxTouches ? kMaxTouches : count);
    for (int i = 0; i < count_; ++i) frame_[static_cast<size_t>(i)] = touches[i];
}

const Touch& TouchTracker::touch(int i) const {
    static const Touch kNone{};
    if (i < 0 || i >= count_) return kNone;
    return frame_[static_cast<size_t>(i)];
}

}  // namespace engine
