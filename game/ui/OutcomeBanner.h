#pragma once
// The result screen's title: one banner for a won stage, another for a lost one, chosen each
// time the screen opens.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace bladebolt {

class OutcomeBanner : public engine::Behaviour {
    BB_COMPONENT(OutcomeBanner)
  public:
    engine::Ref<engine::GameObject> wonBanner;
    engine::Ref<engine::GameObject> lostBanner;

    void OnEnable() override;
};

}  // namespace bladebolt
