#pragma once
// The ad-mediation service: a simulated network that behaves like a real one. Loads answer
// after a latency with a fill or an error; a rewarded video and an interstitial are full-screen
// sponsored overlays drawn over the game (AdOverlay), a banner is a strip at the top or bottom
// (AdBannerView). Everything runs on real time, so a paused game (time scale 0) still gets its
// ads and their events. Events are queued and delivered on the main thread, after Update.
//
// While a full-screen ad shows it takes all input: the game reads nothing through Input, the
// overlay's canvas covers every other, and Escape, the back key or the gamepad's east or back
// button close it.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class AdOverlay;
class AdBannerView;
class Runtime;

class AdService final : public RuntimeSystem {
  public:
    explicit AdService(AdServiceSettings settings = {});
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The current runtime's service, or null.
    static AdService* Current();

    // Start-up.
    void ValidateIntegration();  // reports that the application has started
    void SetClientSideCallbacks(bool on) { clientSideCallbacks_ = on; }
    const std::string& GetAdvertiserId() const { return advertiserId_; }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    const std::string& userId() const { return userId_; }
    // Initialises with an application key and the ad units to serve ("rewardedvideo",
    // "banner", "interstitial"). A rewarded video starts loading at once.
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    bool initialized() const { return initialized_; }
    int initCount() const { return initCount_; }
    // The key of the last initialisation (never written to the log).
    const std::string& appKey() const { return appKey_; }

    AdServiceEvents events;

    // Interstitials.
    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitial_ == Load::Ready; }
    void ShowInterstitial();

    // Rewarded videos.
    bool IsRewardedVideoAvailable() const { return rewarded_ == Load::Ready; }
    void ShowRewardedVideo(const std::string& placement);

    // Banners: shown once loaded.
    void LoadBanner(BannerSize size, BannerPosition position);
    void HideBanner();
    void DisplayBanner();
    void DestroyBanner();
    bool bannerShown() const;
    BannerSize bannerSize() const { return bannerSize_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    // The user tapped the banner: its full-screen view opens (closing it dismisses it).
    void ClickBanner();

    // The application's paused state, told by the game: a paused application's ads stand still.
    void SetApplicationPaused(bool paused) { paused_ = paused; }
    bool applicationPaused() const { return paused_; }

    // Automation and tests.
    void SetFill(bool on);
    bool fillOn() const { return fill_; }
    void SetNextAnswer(AdAnswer answer) { nextAnswer_ = answer; }
    AdShowing showing() const { return showing_; }
    // The viewer closes the full-screen ad (its close control, Escape, back).
    void CloseShowing();
    // Progress of the rewarded video, 0..1.
    float videoProgress() const;
    const AdServiceSettings& settings() const { return settings_; }

    void AfterUpdate() override;

  private:
    enum class Load { Idle, Loading, Ready, Failed };
    struct Timer {
        bool armed = false;
        double due = 0;
    };

    void Post(std::function<void()> event);
    void DeliverEvents();
    double Latency();
    bool Fills();
    void StartRewardedLoad(double delay);
    void SetRewardedAvailable(bool available);
    void AdvanceLoads();
    void AdvanceShowing(float dt);
    void EndVideo();
    bool EnsureViews();
    void BeginShowing(AdShowing kind);
    void FinishShowing();
    bool BackPressed();
    AdError NoFill() const { return {AdErrorCode::kNoFill, "No fill"}; }

    AdServiceSettings settings_;
    std::minstd_rand random_{20240101u};
    std::string advertiserId_;
    std::string userId_;
    std::string appKey_;
    bool clientSideCallbacks_ = false;
    bool initialized_ = false;
    int initCount_ = 0;
    bool fill_ = true;
    bool paused_ = false;
    double clock_ = 0;  // real seconds while not paused

    Load rewarded_ = Load::Idle;
    Timer rewardedTimer_;
    Load interstitial_ = Load::Idle;
    Timer interstitialTimer_;
    Load banner_ = Load::Idle;
    Timer bannerTimer_;
    bool bannerHidden_ = false;
    BannerSize bannerSize_ = BannerSize::Banner;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;

    AdShowing showing_ = AdShowing::None;
    std::string placement_;
    AdAnswer answer_ = AdAnswer::Viewer;
    AdAnswer nextAnswer_ = AdAnswer::Viewer;
    float shownSeconds_ = 0;
    bool videoEnded_ = false;
    bool closeRequested_ = false;
    bool padBackHeld_ = false;

    std::vector<std::function<void()>> queue_, delivering_;
    std::unique_ptr<AdOverlay> overlay_;
    std::unique_ptr<AdBannerView> bannerView_;
};

}  // namespace engine
