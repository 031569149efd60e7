#pragma once
// The one persistent component that talks to the ad-mediation service: it initialises the
// service, listens to its events, keeps an interstitial loaded, shows rewarded videos and tells
// their requester about each reward, and offers the banner operations.
#include <functional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/ads/AdTypes.h"
#include "game/core/GameState.h"

namespace engine {
class AdService;
struct AdError;
}  // namespace engine

namespace bladebolt {

class AdMediationManager : public engine::Behaviour, public AdvertisingManager {
    BB_COMPONENT(AdMediationManager)
  public:
    struct perPlatformAppKey {
        std::string androidKey;
        std::string iosKey;
    };

    // The live manager (a later one takes over).
    static engine::Ref<AdMediationManager>& Instance() {
        return GameState::Current().adMediationManager;
    }

    perPlatformAppKey appKey;
    bool testing = false;
    bool autoReloadBannerAfterDismissed = true;
    // Invoked after every reward; nothing in the game sets it.
    std::function<void()> OnRewardedNeeded;

    void Awake() override;
    void Start() override;

    void InitializeForCurrentPlatform();
    bool isVideoReady() override;
    void ShowRewardedAd(AdStatusCallback* objectToCallback) override;
    void ShowInterstitial();

    bool IsBannerReady() const { return isBannerReady; }
    void ShowBanner(engine::BannerSize size, engine::BannerPosition position);
    void HideBanner();
    void DisplayBanner();
    void DestroyCurrentBannerAndGetAnother(engine::BannerSize size,
                                           engine::BannerPosition position);
    // The screen's diagonal in inches; 0 while the screen's density is unknown.
    float GetDeviceInches() const;

    bool initialized() const { return isInitialized; }
    bool bannerNeededAsSoonAsItIsReady() const { return isBannerNeededAsSoonAsItIsReady; }
    engine::BannerSize bannerSize() const { return lastBannerSize; }
    engine::BannerPosition bannerPosition() const { return lastBannerPosition; }

  private:
    void SubscribeOnce(engine::AdService& service);
    void doRewardUser();
    // The event handlers, in subscription order; most do nothing.
    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClosedEvent() {}
    void RewardedVideoAvailabilityChangedEvent(bool) {}
    void RewardedVideoAdStartedEvent() {}
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdRewardedEvent(const std::string& placement);
    void RewardedVideoAdShowFailedEvent(const engine::AdError& error);
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const engine::AdError& error);
    void BannerAdClickedEvent() {}
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent() {}
    void InterstitialAdReadyEvent() {}
    void InterstitialAdLoadFailedEvent(const engine::AdError&) {}
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(const engine::AdError&) {}
    void InterstitialAdClickedEvent() {}
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent();

    bool isInitialized = false;
    bool isBannerReady = false;
    bool isBannerNeededAsSoonAsItIsReady = false;
    engine::BannerSize lastBannerSize = engine::BannerSize::Banner;
    engine::BannerPosition lastBannerPosition = engine::BannerPosition::Bottom;
    // The requester of the last video, held weakly: one that is gone is not called.
    AdStatusCallback* objectToCallback = nullptr;
    engine::Ref<engine::Object> callbackLife_;
    bool callbackTracked_ = false;
    bool isShowingFakeBanner = false;
    bool interstitialVideoAvaliable = false;
    bool subscribed_ = false;
};

}  // namespace bladebolt
