#pragma once
// The elements whose value runs from a start to a target along a curve (position, anchors,
// scale, colour, transparency) share one animation routine and one table of modes; each element
// only says how to put its value at the start, at the target and in between.
#include "engine/math/AnimationCurve.h"
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

class CurveElementAC : public AnimatedElementController {
  public:
    bool autoStartOnEnable = true;
    float duration = 1;
    float delay = 0;
    // An even rise until the content gives its own.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    void OnEnable() override;
    void OnDisable() override;
    void Play() override;
    void Stop() override;
    void Reset() override { progress = 0; }

  protected:
    float speed = 1;
    bool isPlayingBackwards = false;
    bool isAnimationFinished = false;

    virtual const char* RoutineName() const = 0;
    // Enable-time preparation before an automatic start (capturing the origin and so on).
    virtual void PrepareOnEnable() {}
    // Called by Play once the element is known to be active: compute the pass's difference and
    // put the element at its start value if the element's start flag asks for it. False when
    // there is nothing to animate, so no routine starts.
    virtual bool BeginPass() = 0;
    // The value at curve factor `factor` of the current pass (start + difference × factor).
    virtual void PutAtFactor(float factor) = 0;
    virtual void PutAtStart() = 0;
    virtual void PutAtTarget() = 0;
    // What Stop leaves behind, if the element's stop flags ask for anything.
    virtual void PutAtStopValue() = 0;
    // The end actions of the mode table; the multiple-destination elements turn them into legs.
    virtual void OnTargetReached();
    virtual void OnStartReached();
    // After every step in a known mode (the anchor elements re-fit their rectangle).
    virtual void AfterStep() {}

    bool IsKnownMode() const { return animationType >= SINGLE && animationType <= PINGPONGONCE; }
    bool IsPingPong() const { return animationType == PINGPONG || animationType == PINGPONGONCE; }

  private:
    engine::Routine Animate();
    void Step(float deltaTime);
    // Progress made in `deltaTime`: a pass without length completes at its first step, even while
    // the game is paused (an endless speed would make 0 × ∞ and never end).
    float ProgressStep(float deltaTime) const { return duration > 0 ? deltaTime * speed : 1.0f; }
};

}  // namespace bladebolt
