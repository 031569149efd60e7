#pragma once
// Fetches the remote ad-network settings document once, before its first frame, and hands the
// answer (or the lack of one) to DynamicAdNetworksId. Its object survives scene loads until the
// request has completed: leaving the first scene early must not leave the run without ads.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace bladebolt {

class LoadAdNetworksSettings : public engine::Behaviour {
    BB_COMPONENT(LoadAdNetworksSettings)
  public:
    void Start() override;
    bool done() const { return done_; }

  private:
    engine::Routine Fetch();
    bool done_ = false;
};

}  // namespace bladebolt
