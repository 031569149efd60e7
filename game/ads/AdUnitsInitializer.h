#pragma once
// Tells the ad-mediation service when the application is paused or resumed. Survives scene
// loads.
#include "engine/core/Behaviour.h"

namespace bladebolt {

class AdUnitsInitializer : public engine::Behaviour {
    BB_COMPONENT(AdUnitsInitializer)
  public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace bladebolt
