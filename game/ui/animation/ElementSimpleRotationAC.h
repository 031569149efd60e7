#pragma once
// Spins an element about the axis facing the viewer, one full turn per duration, until it is
// stopped. Its progress counts the degrees turned since the last Reset.
#include "game/ui/animation/AnimatedElementController.h"

namespace bladebolt {

class ElementSimpleRotationAC final : public AnimatedElementController {
    BB_COMPONENT(ElementSimpleRotationAC)
  public:
    bool autoStartOnEnable = true;
    bool setStartingRotationAtStart = true;
    bool setStartingRotationAtStop = true;
    float startRotation = 0;
    float duration = 1;
    float delay = 0;
    // Clockwise on screen: the angle about the viewing axis decreases.
    bool rotateClockwise = true;

    void OnEnable() override;
    void OnDisable() override;
    void Play() override;
    void Stop() override;
    void Reset() override { progress = 0; }

  private:
    engine::Routine Rotate();
    void Step(float deltaTime);

    float speed = 1;
    bool isAnimationFinished = false;
};

}  // namespace bladebolt
