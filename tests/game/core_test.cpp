/*
 * Checks how the game manager starts, what it saves and loads, and its static helpers for angles
 * and sound volume. ManagerTest's Start() creates a live SCR_main, and calling it again within a
 * test plays the part of the next launch. PlayerPrefs and the static settings carry over between
 * those calls, so what a test writes before Start decides what the manager loads. The two helper
 * tests use no manager.
 */
#include <gtest/gtest.h>

#include "engine/ui/UISystem.h"

#include "GameTestSupport.h"
#include "engine/content/PrefStore.h"
#include "game/core/SCR_main.h"

using namespace engine;

namespace bladebolt {
namespace {

using testing::GameTest;

// The angle is in degrees and signed, so a target straight down gives -90, not 270. Only direction
// counts: from {2, 3} to {2, 5} the difference is {0, 2}, which gives 90 just as {0, 1} does.
TEST(GetAngle, PointsAlongFirstAxisAndTurnsTowardSecond) {
    struct Case {
        Vector2 target;
        float degrees;
    } cases[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}, {{1, 1}, 45}};
    for (const Case& c : cases)
        EXPECT_NEAR(SCR_main::GetAngle({0, 0}, c.target), c.degrees, 1e-3f)
            << c.target.x << "," << c.target.y;
    EXPECT_NEAR(SCR_main::GetAngle({2, 3}, {2, 5}), 90, 1e-3f);
}

struct ManagerTest : GameTest {
    std::string loadedScene;
    void SetUp() override {
        GameTest::SetUp();
        // Records the name of the entered scene and builds nothing.
        rt.SetSceneBuilder(
            [this](const std::string& name, std::vector<GameObject*>&) { loadedScene = name; });
    }
    SCR_main* Start(bool mobile = true) {
        GameObject* go = rt.CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        main->useMobileController = mobile;
        rt.MakeLive({go});
        return main;
    }
    // Reads the file through a store of its own, so a value that PlayerPrefs holds only in memory
    // cannot pass for a saved one.
    static PrefStore ReadSavedFile(const std::filesystem::path& dir) {
        PrefStore store;
        store.Load((dir / "prefs.json").string());
        return store;
    }
};

TEST_F(ManagerTest, FirstStartWritesTheDefaultsAndTheNextStartLoadsThem) {
    SCR_main* main = Start();
    EXPECT_EQ(SCR_main::Instance().get(), main);
    EXPECT_EQ(SCR_main::fxOn(), 1);
    EXPECT_EQ(SCR_main::musOn(), 1);
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 1);
    EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), 1);
    EXPECT_EQ(SCR_main::isCampaignMeleeCharacter(), -1);
    // The fallback -5 is none of the defaults, so a missing key fails the check; -1 would look
    // like the saved value of "MR".
    PrefStore saved = ReadSavedFile(dataDir);
    EXPECT_EQ(saved.GetInt("fxOn", -5), 1);
    EXPECT_EQ(saved.GetInt("musOn", -5), 1);
    EXPECT_EQ(saved.GetInt("MC", -5), 1);
    EXPECT_EQ(saved.GetInt("RC", -5), 1);
    EXPECT_EQ(saved.GetInt("MR", -5), -1);

    // A saved campaign is loaded, and still the manager goes to the menu.
    PlayerPrefs::SetInt("MC", 4);
    PlayerPrefs::SetInt("MR", 1);
    // Spoiling the static first proves that the 4 seen after Start came from the store.
    SCR_main::meleeCampaingLevelIndex() = 0;
    Start();
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 4);
    EXPECT_EQ(SCR_main::isCampaignMeleeCharacter(), 1);
    // Start alone does not enter the menu; the scene change comes with the next step.
    rt.Step(1 / 60.f);
    EXPECT_EQ(loadedScene, "menu");
}

// Hand-edited switches: 7 is on (and the next toggle turns it off), -3 is off.
TEST_F(ManagerTest, SavedSwitchesAreOnOrOff) {
    PlayerPrefs::SetInt("fxOn", 7);
    PlayerPrefs::SetInt("musOn", -3);
    SCR_main* main = Start();
    EXPECT_EQ(SCR_main::fxOn(), 1);
    EXPECT_EQ(SCR_main::musOn(), 0);
    main->AlterSetting(true);
    EXPECT_EQ(SCR_main::fxOn(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("fxOn", -5), 0);
}

// The interface's clicks go straight to the audio device, so the switch reaches them itself.
TEST_F(ManagerTest, EffectsSwitchSilencesInterfaceClicks) {
    // The interface system exists before the manager starts, so loading the switch can already set
    // its click volume.
    auto& ui = rt.GetOrAddSystem<engine::UISystem>();
    PlayerPrefs::SetInt("fxOn", 0);
    SCR_main* main = Start();
    EXPECT_EQ(ui.clickVolume(), 0);
    main->AlterSetting(true);
    EXPECT_EQ(ui.clickVolume(), 1);
    main->AlterSetting(false);  // music leaves the clicks alone
    EXPECT_EQ(ui.clickVolume(), 1);
}

// Some saved keys are enough to make this a load and not a first start. Each missing key then has
// its own fallback: music is 0 here, though a first start gives 1, the melee index is 1 and the
// hero is -1.
TEST_F(ManagerTest, SavedStoreWithoutMusicKeyLoadsMusicOff) {
    PlayerPrefs::SetInt("fxOn", 1);
    PlayerPrefs::SetInt("RC", 3);
    Start();
    EXPECT_EQ(SCR_main::fxOn(), 1);
    EXPECT_EQ(SCR_main::musOn(), 0);
    EXPECT_EQ(SCR_main::rangeCampaingLevelIndex(), 3);
    EXPECT_EQ(SCR_main::meleeCampaingLevelIndex(), 1);
    EXPECT_EQ(SCR_main::isCampaignMeleeCharacter(), -1);
    // The loading path does not write: the store still lacks the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("musOn"));
}

// The control's setting is static, so the second pass shows that a new manager replaces the value
// left by the first.
TEST_F(ManagerTest, TouchSettingReachesThePlayerControl) {
    for (bool mobile : {true, false}) {
        SCR_main* main = Start(mobile);
        EXPECT_EQ(SCR_characterControl::useTouchController(), mobile);
        EXPECT_EQ(main->RunningOnMobile(), mobile);
        // With no rig every touch-control call is harmless.
        main->ActivateGameplayController();
        main->ShowGameplayController(true);
        main->DisactivateGameplayController();
    }
}

// The volumes fit a straight line falling 0.075 per unit and held between 0 and 1. At 10 it gives
// 1.5 - 0.75 = 0.75; at 6 it would be 1.05 and is held at 1; past 20 it stays at 0.
TEST(SoundDistance, FullUpToAboutSixThenFadesToSilenceAtTwenty) {
    engine::Runtime rt;  // the listening point is the run's
    rt.MakeCurrent();
    // The centre is a point on the ground, x and z, so {2 + distance, 0, -1} lies exactly that
    // distance away along x.
    SCR_main::soundCentre() = {2, -1};
    struct Case {
        float distance;
        float volume;
    } cases[] = {{0, 1}, {6, 1}, {10, 0.75f}, {20, 0}, {35, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(SCR_main::GetSoundDistanceMultiplier({2 + c.distance, 0, -1}), c.volume, 1e-4f)
            << c.distance;
    // Height does not count.
    EXPECT_FLOAT_EQ(SCR_main::GetSoundDistanceMultiplier({2, 3, -1}), 1);
}

}  // namespace
}  // namespace bladebolt
