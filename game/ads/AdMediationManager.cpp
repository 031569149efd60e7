/*
 * Drives the ad service for the game and turns its events back into game actions. Awake publishes
 * the manager and keeps it across scene loads; initialisation then configures the service,
 * subscribes the handlers and asks for the first interstitial. A banner requested too early is
 * remembered as a flag plus its size and position, and replayed once the service is up. A rewarded
 * video stores its requester first, and the reward event later finds it there. No service pointer
 * is kept: methods look up the current one and cope with its absence.
 */
#include "game/ads/AdMediationManager.h"

#include <cmath>

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ads/DynamicAdNetworksId.h"
#include "game/ads/ScreenDensity.h"

namespace bladebolt {

using engine::AdService;

namespace {

constexpr const char* kVideoPlacement = "VideoPlacement";

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void AdMediationManager::Awake() {
    // Instance() returns a reference to the slot in the current GameState, so this assignment
    // replaces whichever manager was there before.
    Instance() = this;
    runtime()->DontDestroyOnLoad(gameObject());
}

void AdMediationManager::Start() {
    // With remote settings in the scene, they start the service once they are read.
    if (!DynamicAdNetworksId::instance()) InitializeForCurrentPlatform();
}

// Without a service this returns with isInitialized still false, so banner requests go on waiting
// and a later call can complete the work. Of the two app keys only androidKey is passed on.
void AdMediationManager::InitializeForCurrentPlatform() {
    AdService* service = AdService::Current();
    if (!service) return;
    service->ValidateIntegration();
    service->SetClientSideCallbacks(true);
    service->SetUserId(service->GetAdvertiserId());
    service->Init(appKey.androidKey, {"rewardedvideo", "banner", "interstitial"});
    // A second initialisation must not subscribe again: every reward would be reported twice.
    SubscribeOnce(*service);
    service->LoadInterstitial();
    // Must be set before the banner step below: ShowBanner reads it, and while it is false would
    // only raise the waiting flag again instead of loading.
    isInitialized = true;
    // A banner asked for before the service was up is loaded now.
    if (isBannerNeededAsSoonAsItIsReady) {
        isBannerNeededAsSoonAsItIsReady = false;
        ShowBanner(lastBannerSize, lastBannerPosition);
    }
}

void AdMediationManager::SubscribeOnce(AdService& service) {
    if (subscribed_) return;
    subscribed_ = true;
    // Each lambda just forwards to a member handler. Many of those are empty bodies in the header,
    // so reacting to one more event means filling in its handler, not adding a subscription.
    engine::AdServiceEvents& e = service.events;
    e.rewardedVideoAdOpened.Subscribe(this, [this] { RewardedVideoAdOpenedEvent(); });
    e.rewardedVideoAdClosed.Subscribe(this, [this] { RewardedVideoAdClosedEvent(); });
    e.rewardedVideoAvailabilityChanged.Subscribe(
        this, [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); });
    e.rewardedVideoAdStarted.Subscribe(this, [this] { RewardedVideoAdStartedEvent(); });
    e.rewardedVideoAdEnded.Subscribe(this, [this] { RewardedVideoAdEndedEvent(); });
    e.rewardedVideoAdRewarded.Subscribe(
        this, [this](const std::string& p) { RewardedVideoAdRewardedEvent(p); });
    e.rewardedVideoAdShowFailed.Subscribe(
        this, [this](const engine::AdError& err) { RewardedVideoAdShowFailedEvent(err); });
    e.bannerAdLoaded.Subscribe(this, [this] { BannerAdLoadedEvent(); });
    e.bannerAdLoadFailed.Subscribe(
        this, [this](const engine::AdError& err) { BannerAdLoadFailedEvent(err); });
    e.bannerAdClicked.Subscribe(this, [this] { BannerAdClickedEvent(); });
    e.bannerAdScreenPresented.Subscribe(this, [this] { BannerAdScreenPresentedEvent(); });
    e.bannerAdScreenDismissed.Subscribe(this, [this] { BannerAdScreenDismissedEvent(); });
    e.bannerAdLeftApplication.Subscribe(this, [this] { BannerAdLeftApplicationEvent(); });
    e.interstitialAdReady.Subscribe(this, [this] { InterstitialAdReadyEvent(); });
    e.interstitialAdLoadFailed.Subscribe(
        this, [this](const engine::AdError& err) { InterstitialAdLoadFailedEvent(err); });
    e.interstitialAdShowSucceeded.Subscribe(this, [this] { InterstitialAdShowSucceededEvent(); });
    e.interstitialAdShowFailed.Subscribe(
        this, [this](const engine::AdError& err) { InterstitialAdShowFailedEvent(err); });
    e.interstitialAdClicked.Subscribe(this, [this] { InterstitialAdClickedEvent(); });
    e.interstitialAdOpened.Subscribe(this, [this] { InterstitialAdOpenedEvent(); });
    e.interstitialAdClosed.Subscribe(this, [this] { InterstitialAdClosedEvent(); });
}

// Rewarded video.

bool AdMediationManager::isVideoReady() {
    AdService* service = AdService::Current();
    return service && service->IsRewardedVideoAvailable();
}

void AdMediationManager::ShowRewardedAd(AdStatusCallback* requester) {
    objectToCallback = requester;
    auto* object = dynamic_cast<engine::Object*>(requester);
    callbackLife_ = object;
    // Tells apart the two reasons for a null callbackLife_: a requester that never was an engine
    // object, and one that has since been destroyed. The first kind cannot be tracked, so it must
    // stay alive as long as a reward may arrive.
    callbackTracked_ = object != nullptr;
    // The requester is stored before this call, so a reward reported during it already finds its
    // target. With no video ready nothing is shown, but the new requester has still replaced the
    // previous one.
    if (isVideoReady()) AdService::Current()->ShowRewardedVideo(kVideoPlacement);
}

void AdMediationManager::doRewardUser() {
    // A requester that no longer exists (its scene is gone) is skipped.
    if (!objectToCallback || (callbackTracked_ && !callbackLife_)) return;
    // The requester is not cleared here, so a further reward before the next ShowRewardedAd goes
    // to the same one.
    objectToCallback->onVideoAdWatched(VideoResult::RewardPlayer);
}

void AdMediationManager::RewardedVideoAdRewardedEvent(const std::string&) {
    doRewardUser();
    // Runs even when doRewardUser skipped a vanished requester. The test is needed because calling
    // an empty std::function throws.
    if (OnRewardedNeeded) OnRewardedNeeded();
}

void AdMediationManager::RewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    AdService* service = AdService::Current();
    // Without a service the name is an empty temporary string, which the const reference keeps
    // alive until the function ends.
    const std::string& name = service ? service->settings().network : std::string();
    engine::Log::Info("<color=red>{} Rewarded Ad Show Failed: </color>{}", name, error.ToString());
}

// Interstitial.

void AdMediationManager::ShowInterstitial() {
    AdService* service = AdService::Current();
    if (!service) return;
    if (service->IsInterstitialReady()) {
        service->ShowInterstitial();
        // Requests the next interstitial straight after showing this one; the closed event asks
        // once more.
        service->LoadInterstitial();
        return;
    }
    // One whose load failed would otherwise never be asked for again.
    service->LoadInterstitial();
}

void AdMediationManager::InterstitialAdClosedEvent() {
    if (AdService* service = AdService::Current()) service->LoadInterstitial();
}

// Banner.

void AdMediationManager::ShowBanner(engine::BannerSize size, engine::BannerPosition position) {
    engine::Log::Info("Trying to load Banner: {} {}. IsInitialized:{}",
                      engine::BannerSizeName(size), engine::BannerPositionName(position),
                      TrueFalse(isInitialized));
    // Remembered before the choice below, because the deferred path and the reload after a
    // dismissal both read them. Two requests made before initialisation therefore lead to one
    // load, with the second request's size and position.
    lastBannerSize = size;
    lastBannerPosition = position;
    AdService* service = AdService::Current();
    if (isInitialized && service)
        service->LoadBanner(size, position);
    else
        isBannerNeededAsSoonAsItIsReady = true;
}

void AdMediationManager::HideBanner() {
    isShowingFakeBanner = false;
    if (AdService* service = AdService::Current()) service->HideBanner();
}

void AdMediationManager::DisplayBanner() {
    isShowingFakeBanner = true;
    if (AdService* service = AdService::Current()) service->DisplayBanner();
}

void AdMediationManager::DestroyCurrentBannerAndGetAnother(engine::BannerSize size,
                                                           engine::BannerPosition position) {
    engine::Log::Info("Destroying current Banner");
    if (AdService* service = AdService::Current()) service->DestroyBanner();
    // Before initialisation this only queues the replacement, since ShowBanner applies its usual
    // check.
    ShowBanner(size, position);
}

void AdMediationManager::BannerAdLoadedEvent() {
    engine::Log::Info("Banner Loaded");
    isBannerReady = true;
    if (isBannerNeededAsSoonAsItIsReady) {
        // Lowered before the call, because ShowBanner raises it again if it still cannot load;
        // clearing it afterwards would lose that request.
        isBannerNeededAsSoonAsItIsReady = false;
        ShowBanner(lastBannerSize, lastBannerPosition);
    }
}

void AdMediationManager::BannerAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Info("Banner Failed: {}", error.description);
    // Nothing is retried here; another load waits for the next ShowBanner.
    isBannerReady = false;
}

void AdMediationManager::BannerAdScreenDismissedEvent() {
    engine::Log::Info("Banner AdScreenDismissed. AutoReloadNewBanner: {}",
                      TrueFalse(autoReloadBannerAfterDismissed));
    if (autoReloadBannerAfterDismissed)
        DestroyCurrentBannerAndGetAnother(lastBannerSize, lastBannerPosition);
}

float AdMediationManager::GetDeviceInches() const {
    return DeviceInches(ScreenPixels().x, ScreenPixels().y, ScreenDpi());
}

}  // namespace bladebolt
