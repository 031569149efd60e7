#pragma once
// The ad manager. Until the ad service is wired in, no rewarded video is ever ready.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ads/AdTypes.h"

namespace bladebolt {

class AdMediationManager : public engine::Behaviour, public AdvertisingManager {
    BB_COMPONENT(AdMediationManager)
  public:
    static inline engine::Ref<AdMediationManager> Instance;

    bool isVideoReady() override { return false; }
    void ShowRewardedAd(AdStatusCallback* /*objectToCallback*/) override {}
};

}  // namespace bladebolt
