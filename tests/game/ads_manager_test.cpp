/*
 * Drives the ad manager against a simulated ad service in a headless runtime, covering start-up,
 * rewarded videos, banners and interstitials. A test makes the manager live, steps frames so that
 * the service's delayed loads can finish, and then reads the outcome from the service, the
 * manager, a requester's counters or the captured log. Events can also be raised by hand on the
 * service to stand for answers that no show produced.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/ads/AdMediationManager.h"
#include "game/ads/DynamicAdNetworksId.h"
#include "game/ads/ScreenDensity.h"

namespace bladebolt {
namespace {

using namespace engine;

// Counts both callbacks; the last result starts as no reward, so a reward seen there must have
// come from a callback.
class Requester : public Behaviour, public AdStatusCallback {
    BB_COMPONENT(Requester)
  public:
    int watched = 0, failed = 0;
    VideoResult last = VideoResult::DoNotRewardPlayer;
    void onVideoAdWatched(VideoResult r) override {
        ++watched;
        last = r;
    }
    void onVideoFailed() override { ++failed; }
};

struct AdManagerTest : testing::GameTest {
    // The base's runtime is built before this member, so the service is already added to it when
    // SetUp runs.
    AdService& ads = rt.AddSystem(std::make_unique<AdService>(Quick()));
    LogCapture log;
    AdMediationManager* manager = nullptr;

    static AdServiceSettings Quick() {
        AdServiceSettings s;
        // Equal bounds fix the latency at 0.2 s, so the 0.5 s waits below cover a load, and a
        // one-second video ends within the 1.2 s of the reward test.
        s.minLatency = s.maxLatency = 0.2f;
        s.videoSeconds = 1;
        return s;
    }
    void SetUp() override {
        GameTest::SetUp();
        rt.MakeCurrent();
        // A manager or settings component left by an earlier test must not be taken for this
        // test's own.
        AdMediationManager::Instance() = nullptr;
        DynamicAdNetworksId::instance() = nullptr;
    }
    void MakeManager() {
        GameObject* go = rt.CreateStagedObject("AdMediationManager");
        manager = go->AddComponent<AdMediationManager>();
        // Set while the object is still staged, so the key is in place before the component goes
        // live.
        manager->appKey.androidKey = "content-key";
        rt.MakeLive({go});
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.02 s gives 1.7, hence one step, and 0.5 s
        // gives thirty.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) rt.Step(1.0f / 60);
    }
};

TEST_F(AdManagerTest, WithoutRemoteSettingsTheServiceStartsBeforeTheFirstFrameWithTheContentKey) {
    MakeManager();
    // Going live does not start the service; the first step does.
    EXPECT_EQ(ads.initCount(), 0);
    Run(0.02f);
    EXPECT_EQ(ads.initCount(), 1);
    EXPECT_EQ(ads.appKey(), "content-key");
    EXPECT_TRUE(manager->initialized());
    EXPECT_EQ(AdMediationManager::Instance().get(), manager);
    EXPECT_TRUE(manager->gameObject()->dontDestroyOnLoad);
}

TEST_F(AdManagerTest, NoVideoMeansNothingShownAndNothingReported) {
    MakeManager();
    ads.SetFill(false);
    Run(1);
    auto* r = MakeLive<Requester>("Screens");
    EXPECT_FALSE(manager->isVideoReady());
    manager->ShowRewardedAd(r);
    Run(0.5f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
    // The sum is zero only if neither callback ran, so a missing video is not reported as a
    // failure either.
    EXPECT_EQ(r->watched + r->failed, 0);
}

TEST_F(AdManagerTest, EachRewardReachesTheRequesterOnceEvenAfterASecondInitialisation) {
    MakeManager();
    Run(0.5f);
    manager->InitializeForCurrentPlatform();  // subscribes nothing twice
    auto* r = MakeLive<Requester>("Screens");
    ASSERT_TRUE(manager->isVideoReady());
    ads.SetNextAnswer(AdAnswer::Watch);
    manager->ShowRewardedAd(r);
    Run(1.2f);
    // Handlers subscribed again by the second initialisation would make this 2.
    EXPECT_EQ(r->watched, 1);
    EXPECT_EQ(r->last, VideoResult::RewardPlayer);
    // Two grants after one show call the same requester twice.
    ads.events.rewardedVideoAdRewarded.Raise("VideoPlacement");
    ads.events.rewardedVideoAdRewarded.Raise("VideoPlacement");
    EXPECT_EQ(r->watched, 3);
}

TEST_F(AdManagerTest, ARequesterThatIsGoneIsNotCalled) {
    MakeManager();
    Run(0.5f);
    auto* r = MakeLive<Requester>("Screens");
    manager->ShowRewardedAd(r);
    // Destroyed at once, not at the end of a frame, so the manager's requester is already gone
    // when the reward is raised.
    rt.DestroyImmediate(r->gameObject());
    ads.events.rewardedVideoAdRewarded.Raise("VideoPlacement");  // must not crash
    SUCCEED();
}

TEST_F(AdManagerTest, ABannerAskedForEarlyLoadsOnceTheServiceStarts) {
    GameObject* go = rt.CreateStagedObject("AdNetworksSettings");
    go->AddComponent<DynamicAdNetworksId>();  // holds the start back
    MakeManager();
    // Live before any step is run, since the first step would otherwise start the service.
    rt.MakeLive({go});
    Run(0.1f);
    manager->ShowBanner(BannerSize::Banner, BannerPosition::Bottom);
    EXPECT_TRUE(log.Contains("Trying to load Banner: BANNER BOTTOM. IsInitialized:False"));
    Run(0.5f);
    // The wait is longer than the latency, so the early request alone loads nothing; the
    // initialisation below picks it up without a second ShowBanner.
    EXPECT_FALSE(ads.bannerShown());
    manager->InitializeForCurrentPlatform();
    EXPECT_TRUE(log.Contains("Trying to load Banner: BANNER BOTTOM. IsInitialized:True"));
    Run(0.5f);
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_TRUE(manager->IsBannerReady());
    EXPECT_TRUE(log.Contains("Banner Loaded"));
    EXPECT_FALSE(manager->bannerNeededAsSoonAsItIsReady());
}

TEST_F(AdManagerTest, ADismissedBannerIsReplacedOnlyWithAutoReload) {
    MakeManager();
    Run(0.1f);
    manager->ShowBanner(BannerSize::Rectangle, BannerPosition::Top);
    Run(0.5f);
    ASSERT_TRUE(ads.bannerShown());
    // Each round begins and ends with a banner shown, so the second needs no set-up of its own.
    for (bool reload : {false, true}) {
        log.Clear();
        manager->autoReloadBannerAfterDismissed = reload;
        ads.events.bannerAdScreenDismissed.Raise();
        EXPECT_TRUE(log.Contains(std::string("Banner AdScreenDismissed. AutoReloadNewBanner: ") +
                                 (reload ? "True" : "False")));
        EXPECT_EQ(log.Contains("Destroying current Banner"), reload);
        EXPECT_EQ(ads.bannerShown(), !reload);  // a replacement is loading
        Run(0.5f);
        EXPECT_TRUE(ads.bannerShown());
        // The replacement repeats the size and position of the first request.
        EXPECT_EQ(ads.bannerSize(), BannerSize::Rectangle);
        EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
    }
}

TEST_F(AdManagerTest, InterstitialsAreShownWhenReadyAndLoadedAgain) {
    MakeManager();
    Run(0.5f);
    ASSERT_TRUE(ads.IsInterstitialReady());
    manager->ShowInterstitial();
    EXPECT_EQ(ads.showing(), AdShowing::Interstitial);
    Run(0.5f);
    // The interstitial on show has not been closed yet, so the ready one is a second ad.
    EXPECT_TRUE(ads.IsInterstitialReady());  // the next one was asked for at once
    Run(ads.settings().interstitialCloseDelay);
    ads.CloseShowing();
    Run(0.1f);
    EXPECT_EQ(ads.showing(), AdShowing::None);
}

TEST_F(AdManagerTest, AnInterstitialWhoseLoadFailedIsAskedForAgainByTheNextShow) {
    ads.SetFill(false);
    MakeManager();
    Run(0.5f);
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.SetFill(true);
    manager->ShowInterstitial();
    // This show finds nothing ready and displays nothing, but it starts the load that is ready 0.5
    // s later.
    EXPECT_EQ(ads.showing(), AdShowing::None);
    Run(0.5f);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST(DeviceInches, IsTheDiagonalAndZeroWhileTheDensityIsUnknown) {
    EXPECT_FLOAT_EQ(DeviceInches(1920, 1080, 0), 0);
    EXPECT_FLOAT_EQ(DeviceInches(1920, 1080, -1), 0);
    // The diagonal is about 2203 pixels, and 2203 / 440.6 gives 5.0 inches.
    EXPECT_NEAR(DeviceInches(1920, 1080, 440.6f), 5.0f, 0.01f);
}

}  // namespace
}  // namespace bladebolt
