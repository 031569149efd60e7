// The feel of the fight and the player's settings: the hit-stop freezes the whole game and never
// fights the pause, losing the focus pauses a running stage for good, and the settings survive
// the preference store.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/content/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/core/PlayerSettings.h"

using namespace engine;

namespace bladebolt {
namespace {

// Steps of a sixtieth of a second, so 3 frames make up the 50 ms freeze.
constexpr float kFrame = 1 / 60.0f;
// Green is only 0.1 here, which makes a flash towards white easy to detect in that channel.
const Color kRed{0.8f, 0.1f, 0.1f, 1};

// A started stage around a bare melee hero, run by a game manager with the player's settings.
struct FeelTest : testing::GameTest {
    // Owns the hero's objects, and the manager is given only a pointer to their root. As a member
    // it stays alive for the whole test.
    Template hero;
    SCR_main* main = nullptr;
    SCR_stage* stage = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        GameObject* root = hero.store().Add(std::make_unique<GameObject>("Hero"));
        root->AddComponent<SCR_characterControl>();
        root->AddComponent<SCR_characterHealth>()->healthMax = 10;
        root->AddComponent<SCR_character>();
        root->AddComponent<SCR_characterMelee>();
        GameObject* body = hero.store().Add(std::make_unique<GameObject>("Body"));
        // Gives the hero exactly one renderer, which the flash test later finds as the single
        // entry in its mesh list.
        body->transform()->SetParent(root->transform());
        auto material = std::make_shared<Material>(ShaderKind::Lit);
        material->SetColor(kRed);
        body->AddComponent<MeshRenderer>()->materials = {material};
        hero.SetRoot(root);
        // Builds the same bare stage whatever scene is asked for. Its 30-second timer serves as a
        // probe: it falls while the game runs and holds still during a freeze or pause.
        rt.SetSceneBuilder([this](const std::string&, std::vector<GameObject*>& roots) {
            GameObject* go = rt.CreateStagedObject("Stage");
            auto* s = go->AddComponent<SCR_stage>();
            s->stageTimer = true;
            s->timer = 30;
            roots.push_back(go);
        });
    }

    // Takes the path a player takes: the manager goes live, changes scene and brings in the hero.
    // Settings that a test needs have to be saved before this call.
    void Enter(bool startIt = true) {
        GameObject* go = rt.CreateStagedObject("Main");
        main = go->AddComponent<SCR_main>();
        main->playerObj1 = hero.root();
        main->useMobileController = false;
        SCR_main::gotoScene() = "stage1";
        rt.MakeLive({go});
        Run(2);
        stage = SCR_stage::curStage().get();
        ASSERT_NE(stage, nullptr);
        // Passing false leaves the stage in its countdown, entered but not yet started.
        if (startIt) stage->StartStage();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt.Step(kFrame);
    }
};

// Stage timer and game time must stop and resume together. The freeze itself has to be measured in
// real time, because game time stands still while it lasts and could never end it.
TEST_F(FeelTest, HitStopFreezesTimerFightAndEffectsTogetherThenGivesTimeBack) {
    Enter();
    Run(1);
    const float timer = stage->timer;
    const float gameTime = Time::time();
    SCR_stage::HitStopFor(HitStop::kSeconds);
    EXPECT_EQ(Time::timeScale(), 0);
    Run(2);  // 33 ms of a 50 ms freeze
    EXPECT_EQ(stage->timer, timer);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_TRUE(stage->hitStopActive());
    // Four frames are now 67 ms, past the 50 ms, so time must be running again.
    Run(2);
    EXPECT_FALSE(stage->hitStopActive());
    EXPECT_EQ(Time::timeScale(), 1);
    Run(1);
    EXPECT_LT(stage->timer, timer);
}

// Both features set the time scale, so the danger is that one undoes the other. A freeze that ends
// during a pause must not start time again, and a resume must not leave a freeze behind.
TEST_F(FeelTest, HitStopNeverFightsThePause) {
    Enter();
    // A pause that comes during a freeze stays a pause, however long it lasts.
    SCR_stage::HitStopFor(HitStop::kSeconds);
    stage->PauseEvent(true);
    // Half a second is ten times the length of the freeze, so its end falls well inside the pause.
    Run(30);
    EXPECT_TRUE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 0);
    stage->PauseEvent(false);
    EXPECT_EQ(Time::timeScale(), 1);
    Run(5);
    EXPECT_EQ(Time::timeScale(), 1);

    // A hit while paused freezes nothing, before or after the resume.
    stage->PauseEvent(true);
    // A hit during a pause must be dropped and not kept for later, which is why time is checked
    // again one frame after the resume.
    SCR_stage::HitStopFor(HitStop::kSeconds);
    EXPECT_FALSE(stage->hitStopActive());
    stage->PauseEvent(false);
    const float timer = stage->timer;
    Run(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_LT(stage->timer, timer);
}

TEST_F(FeelTest, SwitchedOffHitStopLeavesTimeAlone) {
    PlayerSettings off;
    off.hitStop = false;
    off.shake = false;
    // Saved before Enter, so that the manager starts with both effects switched off.
    off.Save();
    Enter();
    SCR_stage::HitStopFor(HitStop::kSeconds);
    SCR_stage::KickCamera(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stage->hitStopActive());
}

TEST_F(FeelTest, LosingTheFocusPausesTheStageAndComingBackLeavesItPaused) {
    Enter(false);
    // The countdown is not yet a stage to pause.
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    EXPECT_FALSE(SCR_stage::paused());

    stage->StartStage();
    // The focus is lost in the middle of a freeze, the harder case: the pause has to take over a
    // time scale that is already 0.
    SCR_stage::HitStopFor(HitStop::kSeconds);
    rt.SendApplicationPause(true);
    EXPECT_TRUE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 0);
    // Regaining the focus does not resume the stage. The second of frames that follows also
    // outlasts the freeze, so neither event may start time; only PauseEvent(false) does.
    rt.SendApplicationPause(false);
    Run(60);
    EXPECT_TRUE(SCR_stage::paused());
    EXPECT_EQ(Time::timeScale(), 0);
    stage->PauseEvent(false);
    EXPECT_EQ(Time::timeScale(), 1);
}

// Damage returns null when the hit is refused and something else when it counts, and the flash
// must follow that result. Invulnerability is used to force the refusal.
TEST_F(FeelTest, ACountedHitFlashesWhiteOnRealTimeAndARefusedOneDoesNot) {
    Enter();
    SCR_character* h = SCR_stage::GetPlayer();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->mesh.size(), 1u);
    // Looks the material up afresh on each call, so the colour is right even if the flash swaps
    // the material instead of tinting it.
    auto colour = [&] { return h->mesh[0]->sharedMaterial()->color(); };
    h->invulnerable = true;
    ASSERT_EQ(h->Health()->Damage(1), nullptr);
    EXPECT_EQ(colour(), kRed);

    h->invulnerable = false;
    ASSERT_NE(h->Health()->Damage(1), nullptr);
    // Green has risen from 0.1 to above 0.7, which only a strong shift towards white can do.
    EXPECT_GT(colour().g, 0.7f);
    // Through a pause too: the flash fades on real time and leaves the body's own colour.
    stage->PauseEvent(true);
    // Six frames are 100 ms of real time, while game time stands at 0. A flash driven by game time
    // would still be white here.
    Run(6);
    EXPECT_EQ(colour(), kRed);
}

using SettingsTest = testing::GameTest;

// First reads the defaults from a store without settings, then saves a value different from the
// default in every field, so a field that is not saved or loaded shows up.
TEST_F(SettingsTest, RoundTripThroughThePreferenceStore) {
    PlayerSettings fresh = PlayerSettings::Load();
    EXPECT_TRUE(fresh.shake);
    EXPECT_TRUE(fresh.hitStop);
    EXPECT_EQ(fresh.musicVolume, 100);
    EXPECT_EQ(fresh.effectsVolume, 100);
    EXPECT_EQ(fresh.frameCap, FrameCap::Fps60);
    EXPECT_FALSE(fresh.touchControls);

    PlayerSettings s;
    s.shake = false;
    s.hitStop = false;
    s.musicVolume = 30;
    s.effectsVolume = 70;
    s.frameCap = FrameCap::Uncapped;
    s.touchControls = true;
    s.Save();
    PlayerPrefs::Open(dataDir.string());  // read back from the file
    PlayerSettings back = PlayerSettings::Load();
    EXPECT_FALSE(back.shake);
    EXPECT_FALSE(back.hitStop);
    EXPECT_EQ(back.musicVolume, 30);
    EXPECT_EQ(back.effectsVolume, 70);
    EXPECT_EQ(back.frameCap, FrameCap::Uncapped);
    EXPECT_TRUE(back.touchControls);
    // An uncapped frame rate is reported as -1, not as 0 or a very large number.
    EXPECT_EQ(back.TargetFrameRate(), -1);
}

// Out-of-range values are pulled to the nearest valid one and not replaced by the default: -4
// becomes 0, although the default volume is 100. For the switch, 7 counts as on.
TEST_F(SettingsTest, HandEditedValuesAreClamped) {
    PlayerPrefs::SetInt("shake", 7);
    PlayerPrefs::SetInt("musicVolume", 250);
    PlayerPrefs::SetInt("effectsVolume", -4);
    PlayerPrefs::SetInt("frameCap", 9);
    PlayerSettings s = PlayerSettings::Load();
    EXPECT_TRUE(s.shake);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_EQ(s.frameCap, FrameCap::Uncapped);
}

// Only a full volume wraps to 0. 95 would step to 105 and is held at 100, so the loudest setting
// is always reached before silence.
TEST(PlayerSettingsSteps, VolumeStepsByTenAndWrapsToSilent) {
    struct Case {
        int from, to;
    } cases[] = {{100, 0}, {0, 10}, {40, 50}, {95, 100}};
    for (const Case& c : cases) EXPECT_EQ(PlayerSettings::StepVolume(c.from), c.to) << c.from;
    FrameCap cap = FrameCap::Fps30;
    int rates[3] = {};
    for (int& r : rates) {
        // Starting from 30, the cap steps to 60, then to uncapped and back to 30, so three steps
        // cover the whole cycle.
        cap = PlayerSettings::NextFrameCap(cap);
        r = PlayerSettings{.frameCap = cap}.TargetFrameRate();
    }
    EXPECT_EQ(rates[0], 60);
    EXPECT_EQ(rates[1], -1);
    EXPECT_EQ(rates[2], 30);
}

}  // namespace
}  // namespace bladebolt
