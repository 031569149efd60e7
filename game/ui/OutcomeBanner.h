#pragma once
// The result screen's title: one banner for a won stage, another for a lost one, and a third for
// a stage lost to the clock, chosen each time the screen opens.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace bladebolt {

class OutcomeBanner : public engine::Behaviour {
    BB_COMPONENT(OutcomeBanner)
  public:
    engine::Ref<engine::GameObject> wonBanner;
    engine::Ref<engine::GameObject> lostBanner;
    engine::Ref<engine::GameObject> timeUpBanner;  // optional: the lost banner stands in

    void OnEnable() override;
};

// Whether the stage that is running or just ended was lost because its clock reached 0.
bool LostToTheClock();

}  // namespace bladebolt
