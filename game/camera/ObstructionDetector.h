#pragma once
// Twice a second, looks from the camera toward the hero and turns the first obstacle in the way
// see-through; the last one made so turns back once the view is clear.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace bladebolt {

class TransparentObject;

class ObstructionDetector : public engine::Behaviour {
    BB_COMPONENT(ObstructionDetector)
  public:
    engine::Ref<engine::Transform> playerTransform;

    void Start() override;

  private:
    engine::Routine DetectObstruction();
    void Look();

    engine::Ref<TransparentObject> lastTransparentObject;
};

}  // namespace bladebolt
