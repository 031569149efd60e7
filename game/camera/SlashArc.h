#pragma once
// The glowing arc a blade leaves: its tip (a child with a trail) sweeps once round a point
// `height` above the object, from `fromAngle` to `toAngle` (degrees; 0 is straight ahead,
// positive to the right, or upwards when `upright`) in `sweepTime` seconds at `radius`, and the
// trail fades behind it. The melee fighter places one on each swing; the object removes itself
// afterwards (with SCR_deathFX beside it). Put the tip where the sweep starts, so that its trail
// starts there too.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace bladebolt {

class SlashArc : public engine::Behaviour {
    BB_COMPONENT(SlashArc)
  public:
    engine::Ref<engine::Transform> tip;
    float fromAngle = -80;
    float toAngle = 80;
    float sweepTime = 0.15f;
    float radius = 1.2f;
    float height = 1.0f;
    bool upright = false;  // a chop from above rather than a level slash

    void Start() override;
    void Update() override;

  private:
    void PlaceTip(float angle);
    float time_ = 0;
};

}  // namespace bladebolt
