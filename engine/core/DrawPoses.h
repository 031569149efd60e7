#pragma once
// Smooth drawing of what moves on fixed steps. Steps come at 50 Hz while frames come at anything
// from 30 to 144 Hz, so a transform moved only by steps would be drawn standing still on some
// frames and jumping on others. Every transform written during a fixed step remembers where it
// stood before that step; a frame is drawn with it placed between those two step states by the
// fraction of a step that has passed since the last one (and put back right after drawing, so
// nothing the game reads ever sees a drawn pose).
//
// A transform written outside a fixed step (a spawn, a revival, a pool's reuse, a move on the
// frame's own time) is drawn where it is: it leaves the list and snaps.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

class DrawPoses {
  public:
    DrawPoses();
    ~DrawPoses();
    DrawPoses(const DrawPoses&) = delete;
    DrawPoses& operator=(const DrawPoses&) = delete;

    // A write to `t`'s local position or rotation is about to happen.
    void NoteWrite(Transform& t, bool inFixedStep);
    // Drawn where it is from now on (also on destruction).
    void Snap(Transform& t);
    // A fixed step begins: the poses now are where the step starts from.
    void BeginStep();

    // Places every listed transform `fraction` (0..1) of the way from its last step's start to
    // its current pose; Restore puts the current poses back.
    void Apply(float fraction);
    void Restore();

    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Transform* transform;
        Vector3 fromPosition, nowPosition;
        Quaternion fromRotation, nowRotation;
        bool movedThisStep;
    };
    void Remove(size_t index);

    std::vector<Entry> entries_;
    bool applied_ = false;
};

}  // namespace engine
