#pragma once
// The events of the ad-mediation service. Each handler is subscribed with the object that owns
// it and is skipped once that object is gone, so a destroyed subscriber is never called.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const Object* owner, Handler handler) {
        handlers_.push_back({Ref<Object>(const_cast<Object*>(owner)), std::move(handler)});
    }
    size_t handlerCount() const { return handlers_.size(); }
    void Raise(const Args&... args) const {
        // By index: a handler may subscribe more handlers while the event runs.
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].owner) handlers_[i].call(args...);
    }

  private:
    struct Entry {
        Ref<Object> owner;
        Handler call;
    };
    std::vector<Entry> handlers_;
};

struct AdServiceEvents {
    AdEvent<> rewardedVideoAdOpened;
    AdEvent<> rewardedVideoAdClosed;
    AdEvent<bool> rewardedVideoAvailabilityChanged;
    AdEvent<> rewardedVideoAdStarted;
    AdEvent<> rewardedVideoAdEnded;
    AdEvent<std::string> rewardedVideoAdRewarded;  // the placement
    AdEvent<AdError> rewardedVideoAdShowFailed;
    AdEvent<> bannerAdLoaded;
    AdEvent<AdError> bannerAdLoadFailed;
    AdEvent<> bannerAdClicked;
    AdEvent<> bannerAdScreenPresented;
    AdEvent<> bannerAdScreenDismissed;
    AdEvent<> bannerAdLeftApplication;
    AdEvent<> interstitialAdReady;
    AdEvent<AdError> interstitialAdLoadFailed;
    AdEvent<> interstitialAdShowSucceeded;
    AdEvent<AdError> interstitialAdShowFailed;
    AdEvent<> interstitialAdClicked;
    AdEvent<> interstitialAdOpened;
    AdEvent<> interstitialAdClosed;
};

}  // namespace engine
