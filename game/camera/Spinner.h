#pragma once
// Turns its object steadily about a local axis and bobs it up and down: an open portal's swirl,
// a pick-up's model floating over its spot. Only the look moves; colliders sit on the parent.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace bladebolt {

class Spinner : public engine::Behaviour {
    BB_COMPONENT(Spinner)
  public:
    float degreesPerSecond = 0;
    engine::Vector3 axis{0, 1, 0};  // in the object's own frame
    float bobHeight = 0;            // metres above and below where it was placed
    float bobPeriod = 1;            // seconds for one bob

    void Start() override;
    void Update() override;

  private:
    engine::Vector3 home_;
    float time_ = 0;
};

}  // namespace bladebolt
