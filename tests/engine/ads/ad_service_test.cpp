/*
 * Drives the ad service frame by frame and checks what it shows, when that closes and which events
 * it raises. The fixture puts input, interface and the service on one Runtime, subscribes to the
 * service's events and writes them as text lines into one list, in order of arrival. Run moves
 * time on in steps of 1/60 second. A rewarded video or an interstitial can be shown once a load
 * has filled, so the tests initialise, wait, show and then read the list and the showing state.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// A runtime with input, interface and the service; every event the service raises is recorded
// with the thread it arrived on.
struct AdServiceTest : ::testing::Test {
    // The runtime has to be declared first: members are initialised in order, and the three
    // references below come from calls on it.
    Runtime rt;
    InputSystem& input = rt.AddSystem(std::make_unique<InputSystem>());
    UISystem& ui = rt.AddSystem(std::make_unique<UISystem>());
    AdService& ads = rt.AddSystem(std::make_unique<AdService>(Settings()));
    GameObject* listener = nullptr;
    std::vector<std::string> events;
    bool offMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();

    static AdServiceSettings Settings() {
        AdServiceSettings s;
        // A load takes between 0.5 and 1 second, so 0.4 seconds is always too early and 1.1
        // seconds is always enough. The waits in the tests rest on these two limits.
        s.minLatency = 0.5f;
        s.maxLatency = 1.0f;
        s.retrySeconds = 2;
        s.videoSeconds = 3;
        s.interstitialCloseDelay = 1;
        return s;
    }

    void SetUp() override {
        Log::SetStderr(false);
        // The static Time and Input calls take no runtime argument, so this one is made current
        // before the first of them.
        rt.MakeCurrent();
        Time::SetTimeScale(1);
        ads.SetClientSideCallbacks(true);
        listener = rt.CreateObject("Listener");
        Record(ads.events.rewardedVideoAvailabilityChanged, "available");
        Record(ads.events.rewardedVideoAdOpened, "opened");
        Record(ads.events.rewardedVideoAdEnded, "ended");
        Record(ads.events.rewardedVideoAdRewarded, "rewarded");
        Record(ads.events.rewardedVideoAdClosed, "closed");
        Record(ads.events.rewardedVideoAdShowFailed, "showFailed");
        Record(ads.events.interstitialAdReady, "interstitialReady");
        Record(ads.events.interstitialAdClosed, "interstitialClosed");
        Record(ads.events.bannerAdLoaded, "bannerLoaded");
        Record(ads.events.bannerAdLoadFailed, "bannerFailed");
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Log::SetStderr(true);
    }

    template <class... A>
    void Record(AdEvent<A...>& event, std::string name) {
        // The name is captured by value because Record has returned long before the event fires.
        event.Subscribe(listener, [this, name](const A&... args) {
            // Once set, the flag stays set, so a single event on another thread is enough to fail
            // the check later.
            offMainThread |= std::this_thread::get_id() != mainThread;
            // Arguments are appended after colons: an event without any is just "opened", while
            // one with a bool becomes "available:true".
            std::string line = name;
            ((line += ":" + Describe(args)), ...);
            events.push_back(line);
        });
    }
    static std::string Describe(bool b) { return b ? "true" : "false"; }
    static std::string Describe(const std::string& s) { return s; }
    // An error is reduced to its code, so the tests do not depend on the wording of messages.
    static std::string Describe(const AdError& e) { return std::to_string(e.code); }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, since a float product just under a whole number
        // would lose a frame when cut off. 1.1 seconds give 66 steps and 0.05 seconds give 3.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) rt.Step(1.0f / 60);
    }
    void InitAndFill() {
        ads.Init("key", {"rewardedvideo", "banner", "interstitial"});
        Run(1.1f);
        ASSERT_TRUE(ads.IsRewardedVideoAvailable());
        // Dropping the events of the first load lets a test compare the whole list with what its
        // own steps caused.
        events.clear();
    }
    bool Has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

TEST_F(AdServiceTest, AVideoFillsAfterItsLatencyAndNotWithoutFill) {
    ads.Init("key", {"rewardedvideo"});
    Run(0.4f);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Run(0.7f);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(events, std::vector<std::string>{"available:true"});

    // No fill: the cached video goes, loads retry and stay empty until fill returns.
    ads.SetFill(false);
    // Five seconds leave room for a load of at most 1 second, the 2 second pause and another load,
    // so a retry happens while there is no fill.
    Run(5);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.SetFill(true);
    // This wait is shorter than the 2 second retry pause, so the new video may not wait out a
    // whole pause after fill returns.
    Run(1.1f);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdServiceTest, WithoutAKeyOrAVideoNothingShowsAndTheFailureIsReported) {
    ads.Init("", {"rewardedvideo"});
    Run(2);
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo("VideoPlacement");
    Run(0.1f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    // Comparing the whole list also shows that no availability event was raised.
    EXPECT_EQ(events,
              std::vector<std::string>{"showFailed:" + std::to_string(AdErrorCode::kNotReady)});
}

TEST_F(AdServiceTest, TheRewardComesOnlyForAVideoWatchedToTheEnd) {
    InitAndFill();
    ads.ShowRewardedVideo("VideoPlacement");
    Run(1.5f);
    EXPECT_EQ(ads.showing(), AdShowing::Rewarded);
    ads.CloseShowing();  // closed half way
    Run(0.1f);
    // The exact list rules out both "ended" and "rewarded", and shows that availability drops
    // before the video opens.
    EXPECT_EQ(events, (std::vector<std::string>{"available:false", "opened", "closed"}));

    Run(1.1f);  // the next video has filled
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    events.clear();
    ads.ShowRewardedVideo("VideoPlacement");
    // The video lasts 3 seconds, so 3.1 seconds take it past its end.
    Run(3.1f);
    EXPECT_TRUE(Has("ended"));
    EXPECT_TRUE(Has("rewarded:VideoPlacement"));
    EXPECT_EQ(ads.showing(), AdShowing::Rewarded);  // the viewer still closes it
    ads.CloseShowing();
    Run(0.1f);
    EXPECT_TRUE(Has("closed"));
}

TEST_F(AdServiceTest, ScriptedAnswersEndTheNextVideo) {
    InitAndFill();
    ads.SetNextAnswer(AdAnswer::Watch);
    ads.ShowRewardedVideo("p");
    // Nobody calls CloseShowing here: with a scripted answer the video has to close by itself,
    // unlike the unscripted one above, which stays open after its end.
    Run(3.2f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    EXPECT_TRUE(Has("rewarded:p"));

    Run(1.1f);
    events.clear();
    ads.SetNextAnswer(AdAnswer::Close);
    ads.ShowRewardedVideo("p");
    // The wait would be long enough for the full video, so the missing reward comes from the Close
    // answer and not from a lack of time.
    Run(3.2f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    EXPECT_FALSE(Has("rewarded:p"));
    EXPECT_TRUE(Has("closed"));

    Run(1.1f);
    events.clear();
    ads.SetNextAnswer(AdAnswer::Fail);
    ads.ShowRewardedVideo("p");
    // A failure is reported within six frames, without a video having to play.
    Run(0.1f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    EXPECT_TRUE(Has("showFailed:" + std::to_string(AdErrorCode::kShowFailed)));
}

TEST_F(AdServiceTest, EventsArriveOnTheMainThreadInRealTimeWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    ads.Init("key", {"rewardedvideo"});
    ads.SetNextAnswer(AdAnswer::Watch);
    // With the time scale at 0 these waits add no game time, so both the load and the 3 second
    // video must run on unscaled time.
    Run(1.1f);
    ads.ShowRewardedVideo("p");
    Run(3.2f);
    EXPECT_TRUE(Has("rewarded:p"));
    EXPECT_FALSE(offMainThread);
    EXPECT_EQ(rt.time().time, 0);  // no game time passed
}

TEST_F(AdServiceTest, TheOverlayTakesAllInputAndEscapeClosesIt) {
    InitAndFill();
    // A stays held to the end of the test, so the later change to false and back to true comes
    // from the overlay alone.
    input.SetScriptKey(KeyCode::A, true);
    Run(0.05f);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    ads.ShowRewardedVideo("p");
    Run(0.1f);
    // The game reads nothing; the interface's front-most element anywhere is the overlay's.
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    // Elements need their places before a point can be tested against them. The points are near
    // the two bottom corners and in the middle, since y counts upward from the bottom edge.
    ui.LayoutNow();
    for (Vector2 px : {Vector2{5, 5}, Vector2{640, 360}, Vector2{1275, 5}}) {
        Graphic* hit = ui.Raycast(px);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject()->transform()->root()->gameObject()->name(),
                  AdOverlay::kRootName);
    }
    // The key is pressed for three frames and then released for three, so the service sees a
    // complete key press.
    input.SetScriptKey(KeyCode::Escape, true);
    Run(0.05f);
    input.SetScriptKey(KeyCode::Escape, false);
    Run(0.05f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Has("rewarded:p"));
}

TEST_F(AdServiceTest, TheCloseControlIsClickableByItsPath) {
    InitAndFill();
    ads.ShowRewardedVideo("p");
    Run(0.1f);
    ui.LayoutNow();
    std::string error;
    ASSERT_TRUE(ui.ClickPath("AdOverlay/Close", error)) << error;
    Run(0.05f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    EXPECT_TRUE(Has("closed"));
}

TEST_F(AdServiceTest, AnInterstitialClosesOnlyOnceItsCloseControlIsThere) {
    ads.Init("key", {"interstitial"});
    // Unlike the rewarded video, which starts loading with Init, the interstitial is requested
    // explicitly.
    ads.LoadInterstitial();
    Run(1.1f);
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(ads.showing(), AdShowing::Interstitial);
    // Showing the interstitial uses it up, so another load is needed before the next one.
    EXPECT_FALSE(ads.IsInterstitialReady());
    // Only 0.2 of the 1 second close delay have passed, so this request must be ignored. After
    // another second the same call succeeds.
    ads.CloseShowing();
    EXPECT_EQ(ads.showing(), AdShowing::Interstitial);
    Run(1);
    ads.CloseShowing();
    Run(0.05f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    EXPECT_TRUE(Has("interstitialClosed"));
}

TEST_F(AdServiceTest, ABannerShowsOnceLoadedAndHidesDisplaysAndGoes) {
    // A banner requested too early is answered with a failure event; the request is not kept until
    // Init, so it is made again below.
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Top);  // before initialisation
    Run(0.1f);
    EXPECT_TRUE(Has("bannerFailed:" + std::to_string(AdErrorCode::kNotInitialized)));
    ads.Init("key", {"banner"});
    ads.LoadBanner(BannerSize::Large, BannerPosition::Bottom);
    Run(1.1f);
    EXPECT_TRUE(Has("bannerLoaded"));
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_EQ(ads.bannerSize(), BannerSize::Large);
    // Hiding keeps the loaded banner, so DisplayBanner brings it back without a new load. After
    // DestroyBanner a fresh LoadBanner and its wait are needed.
    ads.HideBanner();
    EXPECT_FALSE(ads.bannerShown());
    ads.DisplayBanner();
    EXPECT_TRUE(ads.bannerShown());
    ads.DestroyBanner();
    EXPECT_FALSE(ads.bannerShown());
    // The strip stands on its canvas at the bottom edge, 90 points high on a 640 x 360 canvas.
    ads.LoadBanner(BannerSize::Large, BannerPosition::Bottom);
    Run(1.1f);
    ui.LayoutNow();
    Graphic* strip = ui.Raycast({640, 10});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->gameObject()->name(), "Strip");
    // The canvas shows 360 points on 720 pixels, so a strip of 90 points is 180 pixels high. The
    // point at 185 lies just above it and must hit nothing, not even the canvas around the strip.
    EXPECT_EQ(ui.Raycast({640, 720 * 90.0f / 360 + 5}), nullptr);
}

}  // namespace
