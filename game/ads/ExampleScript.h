#pragma once
// How a component asks the ad manager for ads: a rewarded video with itself as the requester,
// or an interstitial. The game's screens do the same through the screen manager.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ads/AdMediationManager.h"
#include "game/ads/AdTypes.h"

namespace bladebolt {

class ExampleScript : public engine::Behaviour, public AdStatusCallback {
    BB_COMPONENT(ExampleScript)
  public:
    void Start() override;
    void ShowAd();
    void ShowInterstitialAd();
    void onVideoAdWatched(VideoResult) override {}
    void onVideoFailed() override {}
    void RewardFunction() {}

  private:
    engine::Ref<AdMediationManager> adManager;
};

}  // namespace bladebolt
