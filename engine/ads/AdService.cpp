/*
 * Simulates an ad network inside the game: requests change state at once, while their outcomes
 * reach listeners later as queued events. Each ad kind keeps its own load state and timer,
 * measured against one clock that AfterUpdate moves forward. AfterUpdate then settles due loads,
 * advances the full-screen ad if one is open, and delivers the queue last, so what those steps
 * post goes out in the same frame. At most one full-screen ad is open at a time: BeginShowing
 * opens it and captures input, and FinishShowing undoes both. Init with a key must come before
 * loading an interstitial or banner, otherwise the load is answered with an error event.
 */
#include "engine/ads/AdService.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ads/AdBannerView.h"
#include "engine/ads/AdOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

constexpr float kScriptedCloseSeconds = 1;  // how long a scripted viewer watches before closing

bool HasUnit(const std::vector<std::string>& units, std::string_view unit) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

}  // namespace

AdService::AdService(AdServiceSettings settings) : settings_(std::move(settings)) {
    // A stable, made-up advertising identifier of this device.
    advertiserId_ = fmt::format("bb-{:08x}-{:04x}", random_(), random_() & 0xffff);
    queue_.reserve(16);
    delivering_.reserve(16);
}

// Defined here because the header only forward-declares the two view classes, and unique_ptr needs
// their full types to delete them.
AdService::~AdService() = default;

AdService* AdService::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<AdService>() : nullptr;
}

void AdService::ValidateIntegration() {
    Log::Info("{}: application started", settings_.network);
}

void AdService::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    ++initCount_;
    appKey_ = appKey;
    if (appKey.empty()) {
        // The key itself is never written to the log; only whether there is one.
        Log::Warning("{}: no application key, nothing will load", settings_.network);
        initialized_ = false;
        return;
    }
    initialized_ = true;
    Log::Info("{}: initialised with {} ad units", settings_.network, adUnits.size());
    // Only the rewarded video is preloaded. The Idle test lets Init run again without restarting a
    // load under way or dropping a video that is ready.
    if (HasUnit(adUnits, "rewardedvideo") && rewarded_ == Load::Idle) StartRewardedLoad(0);
}

void AdService::Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
}

// The distribution requires lo <= hi, so a negative minimum becomes 0 and a maximum below the
// minimum is raised to it: settings of 2 and 1 give a delay of 2 seconds.
double AdService::Latency() {
    const float lo = std::max(0.0f, settings_.minLatency);
    const float hi = std::max(lo, settings_.maxLatency);
    return std::uniform_real_distribution<double>(lo, hi)(random_);
}

// The draw lies in [0, 1), so a rate of 0 never fills and a rate of 1 does whenever fill_ is on.
bool AdService::Fills() {
    return fill_ && std::uniform_real_distribution<float>(0, 1)(random_) < settings_.fillRate;
}

void AdService::SetFill(bool on) {
    fill_ = on;
    // A network that fills again answers the loads that are waiting for a retry soon.
    if (on && rewarded_ == Load::Loading)
        rewardedTimer_.due = std::min(rewardedTimer_.due, clock_ + Latency());
    if (!on && rewarded_ == Load::Ready) {
        // The cached video expired and no new one comes.
        SetRewardedAvailable(false);
        StartRewardedLoad(settings_.retrySeconds);
    }
}

// Interstitials.

void AdService::LoadInterstitial() {
    if (!initialized_) {
        Post([this] {
            events.interstitialAdLoadFailed.Raise(
                {AdErrorCode::kNotInitialized, "Not initialised"});
        });
        return;
    }
    // Idle and Failed both pass, so a failed interstitial is loaded again only when the game asks;
    // there is no automatic retry as for rewarded videos.
    if (interstitial_ == Load::Loading || interstitial_ == Load::Ready) return;
    interstitial_ = Load::Loading;
    interstitialTimer_ = {true, clock_ + Latency()};
}

void AdService::ShowInterstitial() {
    if (showing_ != AdShowing::None || interstitial_ != Load::Ready) {
        Post([this] {
            events.interstitialAdShowFailed.Raise({AdErrorCode::kNotReady, "No ads to show"});
        });
        return;
    }
    // The loaded ad is used up here even if the scripted answer below makes the show fail, so
    // another show needs a new LoadInterstitial.
    interstitial_ = Load::Idle;
    if (nextAnswer_ == AdAnswer::Fail) {
        nextAnswer_ = AdAnswer::Viewer;
        Post([this] {
            events.interstitialAdShowFailed.Raise({AdErrorCode::kShowFailed, "Show failed"});
        });
        return;
    }
    BeginShowing(AdShowing::Interstitial);
    Post([this] { events.interstitialAdOpened.Raise(); });
    Post([this] { events.interstitialAdShowSucceeded.Raise(); });
}

// Rewarded videos.

void AdService::StartRewardedLoad(double delay) {
    rewarded_ = Load::Loading;
    rewardedTimer_ = {true, clock_ + delay + Latency()};
}

// Posts an event only when readiness really changes. It compares with the current state, so it
// must run before StartRewardedLoad, which overwrites Ready with Loading and would hide the
// change.
void AdService::SetRewardedAvailable(bool available) {
    const bool was = rewarded_ == Load::Ready;
    rewarded_ = available ? Load::Ready : Load::Idle;
    if (was != available)
        Post([this, available] { events.rewardedVideoAvailabilityChanged.Raise(available); });
}

void AdService::ShowRewardedVideo(const std::string& placement) {
    if (showing_ != AdShowing::None || rewarded_ != Load::Ready) {
        Post([this] {
            events.rewardedVideoAdShowFailed.Raise({AdErrorCode::kNotReady, "No ads to show"});
        });
        return;
    }
    SetRewardedAvailable(false);
    if (nextAnswer_ == AdAnswer::Fail) {
        nextAnswer_ = AdAnswer::Viewer;
        Post([this] {
            events.rewardedVideoAdShowFailed.Raise(
                {AdErrorCode::kShowFailed, "Video failed to play"});
        });
        // A failed show never reaches FinishShowing, which normally requests the next video, so
        // the request is made here.
        StartRewardedLoad(0);
        return;
    }
    placement_ = placement;
    BeginShowing(AdShowing::Rewarded);
    Post([this] { events.rewardedVideoAdOpened.Raise(); });
    Post([this] { events.rewardedVideoAdStarted.Raise(); });
}

float AdService::videoProgress() const {
    // The length test also guards the division below. With 5-second videos, 2 seconds shown give
    // 0.4; the cap matters because time keeps counting after the video has ended.
    if (showing_ != AdShowing::Rewarded || settings_.videoSeconds <= 0) return 0;
    return std::min(1.0f, shownSeconds_ / settings_.videoSeconds);
}

// Banners.

void AdService::LoadBanner(BannerSize size, BannerPosition position) {
    bannerSize_ = size;
    bannerPosition_ = position;
    if (!initialized_) {
        Post([this] {
            events.bannerAdLoadFailed.Raise({AdErrorCode::kNotInitialized, "Not initialised"});
        });
        return;
    }
    // The old strip goes away while its replacement loads. Calling this again during a load
    // re-arms the single timer, so only the latest request is answered.
    if (bannerView_) bannerView_->Hide();
    banner_ = Load::Loading;
    bannerHidden_ = false;
    bannerTimer_ = {true, clock_ + Latency()};
}

void AdService::HideBanner() {
    bannerHidden_ = true;
    if (bannerView_) bannerView_->Hide();
}

void AdService::DisplayBanner() {
    // Clearing the flag is enough while a banner is still loading: AdvanceLoads checks it when the
    // load fills and shows the strip then.
    bannerHidden_ = false;
    if (banner_ == Load::Ready && bannerView_)
        bannerView_->Show(bannerSize_, bannerPosition_, settings_.network);
}

void AdService::DestroyBanner() {
    banner_ = Load::Idle;
    // Disarming the timer drops a load in progress without any event; otherwise it would still
    // fill and bring the banner back.
    bannerTimer_.armed = false;
    if (bannerView_) bannerView_->Hide();
}

bool AdService::bannerShown() const {
    return banner_ == Load::Ready && !bannerHidden_;
}

void AdService::ClickBanner() {
    if (!bannerShown()) return;
    Post([this] { events.bannerAdClicked.Raise(); });
    // A tap is reported even while another full-screen ad is open, but the landing view must not
    // replace that ad.
    if (showing_ != AdShowing::None) return;
    BeginShowing(AdShowing::Landing);
    Post([this] { events.bannerAdScreenPresented.Raise(); });
}

// Loads answer after their latency, on the service's own real-time clock.
void AdService::AdvanceLoads() {
    // A rewarded load without fill raises no event; it goes back to Loading with a later due time.
    // With retrySeconds 5 and a latency of 0.5 to 1.5, the next answer comes 5.5 to 6.5 seconds
    // later.
    if (rewardedTimer_.armed && rewarded_ == Load::Loading && clock_ >= rewardedTimer_.due) {
        rewardedTimer_.armed = false;
        if (Fills())
            SetRewardedAvailable(true);
        else
            StartRewardedLoad(settings_.retrySeconds);
    }
    if (interstitialTimer_.armed && clock_ >= interstitialTimer_.due) {
        interstitialTimer_.armed = false;
        if (Fills()) {
            interstitial_ = Load::Ready;
            Post([this] { events.interstitialAdReady.Raise(); });
        } else {
            interstitial_ = Load::Failed;
            Post([this] { events.interstitialAdLoadFailed.Raise(NoFill()); });
        }
    }
    if (bannerTimer_.armed && clock_ >= bannerTimer_.due) {
        bannerTimer_.armed = false;
        if (Fills()) {
            banner_ = Load::Ready;
            // A banner hidden during its load still becomes Ready and reports that it loaded, but
            // stays off screen until DisplayBanner.
            if (!bannerHidden_ && EnsureViews())
                bannerView_->Show(bannerSize_, bannerPosition_, settings_.network);
            Post([this] { events.bannerAdLoaded.Raise(); });
        } else {
            banner_ = Load::Failed;
            Post([this] { events.bannerAdLoadFailed.Raise(NoFill()); });
        }
    }
}

// Full-screen ads.

// The views are made on first use, so a run that shows no ad has none of their objects.
bool AdService::EnsureViews() {
    // Both views are created together, so the overlay stands for the pair. Without a runtime there
    // are no views, yet ad states and events carry on, which is why callers check the result or
    // the pointers.
    if (overlay_) return true;
    Runtime* rt = Runtime::Current();
    if (!rt) return false;
    overlay_ = std::make_unique<AdOverlay>(*rt, [this] { CloseShowing(); });
    bannerView_ = std::make_unique<AdBannerView>(*rt, [this] { ClickBanner(); });
    return true;
}

void AdService::BeginShowing(AdShowing kind) {
    showing_ = kind;
    // A landing view leaves the scripted answer untouched for the next real ad. Other kinds take
    // it and reset it to Viewer, so one answer steers one ad.
    answer_ = kind == AdShowing::Landing ? AdAnswer::Viewer : nextAnswer_;
    if (kind != AdShowing::Landing) nextAnswer_ = AdAnswer::Viewer;
    shownSeconds_ = 0;
    videoEnded_ = false;
    padBackHeld_ = true;  // a button already held does not close the new ad
    if (EnsureViews()) {
        const bool video = kind == AdShowing::Rewarded;
        overlay_->Show(video ? AdOverlayMode::Video : AdOverlayMode::Card, settings_.network,
                       kind == AdShowing::Landing ? "Thanks for your interest!"
                                                  : "Blade & Bolt Arena\nPlay free today");
    }
    if (InputSystem* input = InputSystem::Current()) input->SetCaptured(true);
}

// The reward is earned when the video reaches its end, not when the ad closes, so a viewer who
// backs out early gets none. videoEnded_ keeps this to once per showing.
void AdService::EndVideo() {
    videoEnded_ = true;
    Post([this] { events.rewardedVideoAdEnded.Raise(); });
    if (clientSideCallbacks_)
        Post([this] { events.rewardedVideoAdRewarded.Raise(placement_); });
    else
        Log::Info("{}: reward for \"{}\" goes to the server", settings_.network, placement_);
}

void AdService::CloseShowing() {
    // An early close request is dropped, not remembered: with a delay of 2, a press at 1.5 seconds
    // has to be repeated. A scripted Close is exempt.
    if (showing_ == AdShowing::Interstitial && shownSeconds_ < settings_.interstitialCloseDelay &&
        answer_ != AdAnswer::Close)
        return;  // its close control is not there yet
    FinishShowing();
}

void AdService::FinishShowing() {
    const AdShowing was = showing_;
    // Makes a second close harmless, so the closed event is posted once and input is released once
    // per ad.
    if (was == AdShowing::None) return;
    showing_ = AdShowing::None;
    if (overlay_) overlay_->Hide();
    if (InputSystem* input = InputSystem::Current()) input->SetCaptured(false);
    switch (was) {
        case AdShowing::Rewarded:
            Post([this] { events.rewardedVideoAdClosed.Raise(); });
            StartRewardedLoad(0);
            break;
        case AdShowing::Interstitial:
            Post([this] { events.interstitialAdClosed.Raise(); });
            break;
        case AdShowing::Landing:
            Post([this] { events.bannerAdScreenDismissed.Raise(); });
            break;
        case AdShowing::None:
            break;
    }
}

bool AdService::BackPressed() {
    InputSystem* input = InputSystem::Current();
    if (!input) return false;
    const bool pad =
        input->GetGamepadButton(GamepadButton::B) || input->GetGamepadButton(GamepadButton::Back);
    // Gamepad buttons are read as held, so a press is the change from up to down since the last
    // call. Escape needs no such memory because GetKeyDown reports the press itself.
    const bool padPressed = pad && !padBackHeld_;
    padBackHeld_ = pad;
    return input->GetKeyDown(KeyCode::Escape) || padPressed;
}

void AdService::AdvanceShowing(float dt) {
    shownSeconds_ += dt;
    // Ending the video before the close test below lets a scripted Watch finish in the same frame,
    // with the events in the order ended, rewarded, closed.
    if (showing_ == AdShowing::Rewarded && !videoEnded_ && shownSeconds_ >= settings_.videoSeconds)
        EndVideo();
    const bool closable =
        showing_ != AdShowing::Interstitial || shownSeconds_ >= settings_.interstitialCloseDelay;
    if (overlay_) {
        // format_to_n writes no terminator; the zero-filled array and the size less one ensure
        // there is one.
        char status[32] = "";
        if (showing_ == AdShowing::Rewarded) {
            // Rounding up keeps the countdown above 0 until the end: 5 seconds less 1.2 shown
            // leaves 3.8, displayed as 4.
            const int left = static_cast<int>(std::ceil(settings_.videoSeconds - shownSeconds_));
            if (videoEnded_)
                fmt::format_to_n(status, sizeof status - 1, "Reward earned");
            else
                fmt::format_to_n(status, sizeof status - 1, "Reward in {}", std::max(0, left));
        }
        overlay_->Animate(shownSeconds_, videoProgress(), closable, status);
    }
    // Watch waits for the end of a video, or for the moment any other ad may close. Close acts
    // after kScriptedCloseSeconds, even before an interstitial's delay is over.
    const bool scriptedEnd = (answer_ == AdAnswer::Watch &&
                              (showing_ == AdShowing::Rewarded ? videoEnded_ : closable)) ||
                             (answer_ == AdAnswer::Close && shownSeconds_ >= kScriptedCloseSeconds);
    // BackPressed comes before closable so that it records the buttons in frames where closing is
    // not allowed yet. A button pressed too early and kept down therefore does not close the ad
    // when the delay ends.
    if (scriptedEnd || (BackPressed() && closable)) FinishShowing();
}

void AdService::DeliverEvents() {
    // Handlers may call the service and post more events. Those land in queue_, not in the vector
    // being walked, and wait for the next frame. Swapping also keeps both buffers' capacity.
    delivering_.swap(queue_);
    for (auto& event : delivering_) event();
    delivering_.clear();
}

void AdService::AfterUpdate() {
    Runtime* rt = Runtime::Current();
    // While paused, or without a runtime, the step is 0: loads and videos stand still, but queued
    // events are still delivered.
    const float dt = rt && !paused_ ? rt->time().unscaledDeltaTime : 0.0f;
    clock_ += dt;
    AdvanceLoads();
    if (showing_ != AdShowing::None) AdvanceShowing(dt);
    DeliverEvents();
}

}  // namespace engine
