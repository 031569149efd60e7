#pragma once
// The base of every animated interface element (position, anchors, scale, rotation, colour,
// transparency). Screens only ever start an element, wait while it animates and switch it off,
// so they talk to this base alone; an element can also hold back until other elements have got
// far enough (RelatedAC).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace bladebolt {

class AnimatedElementController;

// Another element to wait for, and how far (its progress) it must have got.
struct RelatedAC {
    engine::Ref<AnimatedElementController> relatedController;
    float advanceNeeded = 0;

    bool IsRelatedControllerReady() const;
};

class AnimatedElementController : public engine::Behaviour {
  public:
    enum ELEMENT_ANIMATION_TYPE : int { SINGLE = 0, LOOP = 1, PINGPONG = 2, PINGPONGONCE = 3 };

    ELEMENT_ANIMATION_TYPE animationType = SINGLE;
    std::vector<RelatedAC> relatedAnimatedControllers;

    bool IsAnimating() const { return isAnimating; }
    // true: reset and play; false: stop and reset.
    void SwitchAnimation(bool enable);
    float GetAnimationProgress() const { return progress; }

    void OnEnable() override = 0;
    void OnDisable() override = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;

  protected:
    bool isAnimating = false;
    float progress = 0;

    // The wait is stopped by this name along with every element's own routine.
    static constexpr const char* kWaitRoutineName = "MustWaitOtherAnimatedControllers";

    engine::Routine MustWaitOtherAnimatedControllers();
    // What every animation routine does before its first step: one frame, then the related
    // elements, then `delay` seconds of game time.
    engine::Routine WaitBeforeFirstStep(float delay);

  private:
    bool MustWaitOtherACs() const;
};

}  // namespace bladebolt
