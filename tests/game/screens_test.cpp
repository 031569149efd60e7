#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScreenTestSupport.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/automation/GameStateDump.h"
#include "game/core/MusicPlayer.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_projectile.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/Gameplay.h"
#include "game/ui/IntroScreen.h"
#include "game/ui/Options.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

namespace bladebolt {
namespace {

constexpr const char* kMenuSong = "Sounds/MUS_menu";
constexpr const char* kStageSong = "Sounds/MUS_stage";

struct ScreensTest : testing::ScreenTest {
    GameObject* menuPanel = nullptr;
    GameObject* optionsPanel = nullptr;
    GameObject* shared = nullptr;  // listed by the menu and the options entries
    AudioSource* music = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        menuPanel = Child(canvas, "MainMenu");
        optionsPanel = Child(canvas, "Options");
        shared = Child(canvas, "Backdrop");
        table[1].relatedGOs = {Ref<GameObject>(menuPanel), Ref<GameObject>(shared)};
        table[2].relatedGOs = {Ref<GameObject>(optionsPanel), Ref<GameObject>(shared)};
        table[1].updateMusic = true;
        table[1].clipName = kMenuSong;
        table[4].updateMusic = true;
        table[4].clipName = kStageSong;
        music = Add<AudioSource>(canvas, "Music");
        music->playOnAwake = false;
        music->loop = true;
    }
    void GoLiveWithMusic(GameScreen start, GameObject* offer = nullptr) {
        GoLive(start, [&](UIManager& m) {
            m.audioSource = music;
            m.videoAdOffer = offer;
        });
        Frames(1);
        loads.clear();
    }
};

TEST_F(ScreensTest, SwitchingShowsTheEntrysObjectsAndLoadsItsSceneOnlyWhenNeeded) {
    GoLiveWithMusic(GameScreen::Intro);
    ui->SwitchToScreen(GameScreen::Options, false);
    EXPECT_FALSE(menuPanel->activeSelf());
    EXPECT_TRUE(optionsPanel->activeSelf());
    EXPECT_TRUE(shared->activeSelf());
    EXPECT_TRUE(ui->IsScreenActive(GameScreen::Options));

    // "menu" is loaded: the main menu loads nothing, unless a reload is asked for.
    ui->SwitchToMainMenu();
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_FALSE(optionsPanel->activeSelf());
    EXPECT_FALSE(shared->activeSelf());  // the last entry listing it (options) decides
    EXPECT_FALSE(rt.sceneLoadPending());
    menuPanel->SetActive(false);
    ui->SwitchToScreen(GameScreen::MainMenu, false);
    EXPECT_TRUE(menuPanel->activeSelf());  // states are applied again
    EXPECT_FALSE(rt.sceneLoadPending());
    ui->SwitchToScreen(GameScreen::MainMenu, true);
    Frames(1);
    EXPECT_EQ(loads, std::vector<std::string>{"menu"});

    // The gameplay entry loads the stage it was given.
    ui->SetSceneNameForScreen(GameScreen::Gameplay, "stage2");
    ui->SwitchToGameplay(false);
    Frames(1);
    EXPECT_EQ(loads.back(), "stage2");
    EXPECT_EQ(ui->currentScreen, GameScreen::Gameplay);

    // Out to the menu and back within one frame: the stage is built again, not the menu.
    ui->SwitchToMainMenu();
    ui->SwitchToGameplay(false);
    Frames(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"menu", "stage2", "stage2"}));
}

TEST_F(ScreensTest, EachSongSwitchRestartsTheSongAndNeverUnloadsTheClipAboutToPlay) {
    GoLiveWithMusic(GameScreen::MainMenu);
    ASSERT_TRUE(music->clip);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, kMenuSong);
    const auto menuClip = music->clip;

    ui->SwitchToMainMenu();  // the same song again
    EXPECT_EQ(music->clip, menuClip);
    EXPECT_EQ(Resources::Load<AudioClip>(kMenuSong), menuClip);  // still the loaded asset
    EXPECT_TRUE(music->isPlaying());

    ui->SwitchToOptions();  // no song named: the music goes on
    EXPECT_EQ(music->clip, menuClip);
    ui->SetSceneNameForScreen(GameScreen::Gameplay, "stage1");
    ui->SwitchToGameplay(false);
    EXPECT_NE(music->clip, menuClip);
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, kStageSong);

    // A song that does not exist leaves the music as it was, but is remembered.
    ui->allScreens[2].updateMusic = true;
    ui->allScreens[2].clipName = "Sounds/MUS_none";
    ui->SwitchToOptions();
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, "Sounds/MUS_none");
    EXPECT_TRUE(music->isPlaying());
}

// A stage with a theme of its own plays it instead of the gameplay screen's song; the player's
// music volume scales the source's own volume.
TEST_F(ScreensTest, AStageThemeReplacesTheGameplaySongAndTheVolumeScalesTheMusic) {
    music->volume = 0.6f;
    GoLiveWithMusic(GameScreen::MainMenu);
    main->stageSongs = {"", "", kMenuSong};
    PlayerSettings quieter = main->settings;
    quieter.musicVolume = 50;
    main->ChangeSettings(quieter);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);

    SCR_main::level() = 1;  // no theme of its own
    ui->SwitchToGameplay(false);
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, kStageSong);
    SCR_main::level() = 2;
    ui->SwitchToGameplay(true);
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, kMenuSong);
    ui->SwitchToOptions();  // other screens keep their table's say
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, kMenuSong);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

// A boss song fades in over the stage's instead of cutting it off; a stinger dips the song under
// it, and the song comes back once the stinger is over.
TEST_F(ScreensTest, ABossSongFadesInAndAStingerPlaysOverADippedSong) {
    music->volume = 0.6f;
    GoLiveWithMusic(GameScreen::MainMenu);
    ui->SwitchToGameplay(false);
    AudioSource* stage = MusicPlayer::Instance()->source();
    MusicPlayer::Instance()->PlaySong("Sounds/MUS_boss");
    AudioSource* boss = MusicPlayer::Instance()->source();
    ASSERT_NE(boss, stage);
    EXPECT_EQ(boss->clip, Resources::Load<AudioClip>("Sounds/MUS_boss"));
    Frames(45);  // half-way through the fade: both heard, at equal power
    EXPECT_TRUE(stage->isPlaying());
    EXPECT_NEAR(boss->volume, 0.6f * 0.7071f, 0.02f);
    EXPECT_NEAR(stage->volume, 0.6f * 0.7071f, 0.02f);
    Frames(60);
    EXPECT_FALSE(stage->isPlaying());
    EXPECT_FLOAT_EQ(boss->volume, 0.6f);

    MusicPlayer::Instance()->PlayStinger("Sounds/MUS_victory");
    Frames(30);
    EXPECT_NEAR(boss->volume, 0.6f * 0.35f, 0.01f);
    EXPECT_TRUE(boss->isPlaying());
    Frames(60 * 7);
    EXPECT_FLOAT_EQ(boss->volume, 0.6f);
}

// Four enemies or more at once dip the music a little; it comes back while the stage is paused
// and once the fight thins out.
TEST_F(ScreensTest, AHeavyFightDipsTheMusicUntilItPausesOrThinsOut) {
    music->volume = 0.6f;
    GoLiveWithMusic(GameScreen::MainMenu);
    auto* stage = rt.CreateStagedObject("Stage")->AddComponent<SCR_stage>();
    SCR_stage::curStage() = stage;
    stage->currentEnemies.resize(4);
    const float dipped = 0.6f * 0.7f;
    Frames(60);  // long enough for the dip and for its way back
    EXPECT_NEAR(music->volume, dipped, 1e-4f);
    SCR_stage::paused() = true;
    Frames(60);
    EXPECT_NEAR(music->volume, 0.6f, 1e-4f);
    SCR_stage::paused() = false;
    Frames(60);
    EXPECT_NEAR(music->volume, dipped, 1e-4f);
    stage->currentEnemies.resize(3);
    Frames(60);
    EXPECT_NEAR(music->volume, 0.6f, 1e-4f);
}

TEST_F(ScreensTest, MusicToggleStopsWhileOnResumesWhileOffAndSavesEachTime) {
    GoLiveWithMusic(GameScreen::MainMenu);
    main->AlterSetting(false);
    EXPECT_EQ(SCR_main::musOn(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("musOn", -1), 0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(music->clip);

    // While off, a switch records its song without playing it.
    ui->SetSceneNameForScreen(GameScreen::Gameplay, "stage1");
    ui->SwitchToGameplay(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(MusicPlayer::Instance()->currentSongPath, kStageSong);

    main->AlterSetting(false);
    EXPECT_EQ(SCR_main::musOn(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("musOn", -1), 1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, Resources::Load<AudioClip>(kStageSong));
}

TEST_F(ScreensTest, VideoOfferWithoutAVideoAnswersAtOnceAndLeavingDropsAnOpenOffer) {
    GameObject* offer = Child(canvas, "VideoOffer");
    GoLiveWithMusic(GameScreen::MainMenu, offer);
    EXPECT_FALSE(offer->activeSelf());
    int calls = 0;
    bool answer = true;
    ui->OfferVideoAd([&](bool rewarded) {
        ++calls;
        answer = rewarded;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(offer->activeSelf());
    ui->OfferVideoAd(nullptr);  // nothing to call: nothing happens

    // An offer open when the player leaves for the main menu is closed without an answer.
    offer->SetActive(true);
    ui->currentOfferingCallback = [&](bool) { ++calls; };
    ui->SwitchToMainMenu();
    EXPECT_FALSE(offer->activeSelf());
    ui->onVideoAdWatched(VideoResult::RewardPlayer);
    EXPECT_EQ(calls, 1);

    // A video watched without the reward ends the offer like a refusal, once.
    ui->currentOfferingCallback = [&](bool rewarded) {
        ++calls;
        answer = rewarded;
    };
    answer = true;
    ui->onVideoAdWatched(VideoResult::DoNotRewardPlayer);
    ui->RefuseAd();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(answer);
}

TEST_F(ScreensTest, HudShowsTheObjectiveThenScoreAndWholeSecondsNeverBelowZero) {
    auto* hud = AddScreen<Gameplay>(GameScreen::Gameplay, "Gameplay");
    hud->objectiveText = Add<Text>(hud->gameObject(), "Objective");
    hud->scoreText = Add<Text>(hud->gameObject(), "Score");
    hud->timerText = Add<Text>(hud->gameObject(), "Timer");
    hud->pauseGO = Child(hud->gameObject(), "Pause");
    auto* countdown = Add<testing::FakeElement>(canvas, "Countdown");
    hud->lastController = countdown;
    GoLive(GameScreen::MainMenu);
    Frames(1);
    SCR_main::level() = 1;
    countdown->SwitchAnimation(true);
    ui->SetSceneNameForScreen(GameScreen::Gameplay, "stage1");
    ui->SwitchToGameplay(false);
    EXPECT_EQ(hud->objectiveText->text, "Defeat every enemy");
    EXPECT_EQ(hud->scoreText->text, "0");
    EXPECT_EQ(hud->timerText->text, "--:--");
    EXPECT_FALSE(hud->pauseGO->activeSelf());

    // The countdown ends before the stage exists: the stage starts once there is a live one.
    Frames(2);
    countdown->Finish();
    Frames(2);
    EXPECT_EQ(hud->timerText->text, "--:--");
    auto* stage = MakeLive<SCR_stage>("Stage");
    stage->stageTimer = false;  // the clock stands: the test sets the time left
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("Starting Stage"));
    EXPECT_EQ(hud->timerText->text, "--:--");  // one frame after the start

    struct Case {
        float timer;
        int score;
        const char* timerText;
        const char* scoreText;
    } cases[] = {{59.6f, 0, "60", "0"},
                 {59.4f, 120, "59", "120"},
                 {0.3f, 120, "0", "120"},
                 {-0.4f, 130, "0", "130"},
                 {-3, 130, "0", "130"}};
    for (const Case& c : cases) {
        stage->timer = c.timer;
        SCR_main::score() = c.score;
        Frames(1);
        EXPECT_EQ(hud->timerText->text, c.timerText) << c.timer;
        EXPECT_EQ(hud->scoreText->text, c.scoreText) << c.timer;
    }
}

// The gameplay screen over a stage entered as the screen table enters it.
struct HudTest : ScreensTest {
    Gameplay* hud = nullptr;
    testing::FakeElement* countdown = nullptr;
    void SetUp() override {
        ScreensTest::SetUp();
        hud = AddScreen<Gameplay>(GameScreen::Gameplay, "Gameplay");
        hud->scoreText = Add<Text>(hud->gameObject(), "Score");
        hud->timerText = Add<Text>(hud->gameObject(), "Timer");
        countdown = Add<testing::FakeElement>(canvas, "Countdown");
        hud->lastController = countdown;
        GoLive(GameScreen::MainMenu);
        Frames(1);
        ui->SetSceneNameForScreen(GameScreen::Gameplay, "stage1");
    }
};

TEST_F(HudTest, ACountdownEndingDuringAReloadStartsOnlyTheNewStage) {
    Ref<SCR_stage> old = MakeLive<SCR_stage>("Stage");
    SCR_main::level() = 1;
    ui->SwitchToGameplay(true);  // a retry: the old stage goes with the reload
    LogCapture log;
    Frames(3);
    EXPECT_FALSE(SCR_stage::curStage());
    EXPECT_FALSE(log.Contains("Starting Stage"));
    EXPECT_FALSE(old);  // gone with the reload, never started
    auto* fresh = MakeLive<SCR_stage>("Stage");
    Frames(1);
    EXPECT_EQ(log.Count("Starting Stage"), 1);
    EXPECT_TRUE(fresh->startTimer);
}

TEST_F(HudTest, PausePanelPausesResumesAndLeavesAtNormalTime) {
    hud->pauseGO = Child(hud->gameObject(), "Pause");
    ui->SwitchToGameplay(false);
    Frames(1);
    auto* stage = MakeLive<SCR_stage>("Stage");
    hud->Pause();  // not allowed before the stage starts
    EXPECT_FALSE(SCR_stage::paused());
    Frames(2);
    hud->Pause();
    EXPECT_TRUE(SCR_stage::paused());
    EXPECT_TRUE(hud->pauseGO->activeSelf());
    hud->Resume();
    EXPECT_FALSE(SCR_stage::paused());
    EXPECT_FALSE(hud->pauseGO->activeSelf());
    hud->Resume();  // not paused: only the panel
    stage->PauseEvent(true);
    hud->Exit();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(ui->currentScreen, GameScreen::MainMenu);
}

TEST_F(HudTest, SteadyHudFramesAllocateNothing) {
    ui->SwitchToGameplay(false);
    Frames(1);  // the stage scene replaces the menu
    auto* stage = MakeLive<SCR_stage>("Stage");
    stage->stageTimer = true;
    Frames(30);  // the countdown's end and the first texts
    ASSERT_TRUE(stage->startTimer);
    const long before = engine::test::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        SCR_main::score() += 7;  // a new number every frame, and a new second every 60 frames
        rt.Step(1 / 60.f);
    }
    EXPECT_EQ(engine::test::AllocationCount() - before, 0);
    EXPECT_EQ(hud->scoreText->text, std::to_string(SCR_main::score()));
    EXPECT_EQ(hud->timerText->text, "58");  // 57.5 s left, rounded
}

TEST_F(ScreensTest, IntroLeadsToTheMainMenuWhenItsLogoEnds) {
    auto* intro = AddScreen<IntroScreen>(GameScreen::Intro, "Intro");
    auto* logo = Add<testing::FakeElement>(canvas, "Logo");
    intro->logoController = logo;
    GoLiveWithMusic(GameScreen::Intro);
    Frames(3);
    EXPECT_EQ(ui->currentScreen, GameScreen::Intro);
    EXPECT_EQ(logo->plays, 1);
    logo->Finish();
    Frames(1);
    EXPECT_EQ(ui->currentScreen, GameScreen::MainMenu);
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_FALSE(intro->gameObject()->activeSelf());
}

// Asks for the main menu as soon as it is shown.
class Redirect final : public Behaviour {
    BB_COMPONENT(Redirect)
  public:
    void OnEnable() override { UIManager::Instance()->SwitchToMainMenu(); }
};

TEST_F(ScreensTest, ASwitchAskedForWhileAScreenIsShownFollowsIt) {
    auto* redirect = AddScreen<Redirect>(GameScreen::Intro, "Intro");
    redirect->gameObject()->SetActive(false);
    GoLiveWithMusic(GameScreen::Intro);
    EXPECT_EQ(ui->currentScreen, GameScreen::MainMenu);
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_FALSE(redirect->gameObject()->activeSelf());
}

TEST_F(ScreensTest, ResultScreenReturnsShotsInFlightOnlyToALivePool) {
    GoLiveWithMusic(GameScreen::MainMenu);
    Template shotTemplate;
    GameObject* shot = shotTemplate.store().Add(std::make_unique<GameObject>("Shot"));
    shot->AddComponent<Rigidbody>()->isKinematic = true;
    auto* box = shot->AddComponent<BoxCollider>();
    box->isTrigger = true;
    shot->AddComponent<SCR_projectile>()->myCollider = box;
    shotTemplate.SetRoot(shot);
    GameObject* go = rt.CreateStagedObject("Pool");
    auto* pool = go->AddComponent<BulletsPool>();
    pool->projectileTemplate = shot->GetComponent<SCR_projectile>();
    pool->preloadAmmount = 2;
    rt.MakeLive({go});
    pool->GetBullet();
    pool->GetBullet();
    ASSERT_EQ(pool->inUseCount(), 2u);
    ui->SwitchToGameOver();
    EXPECT_EQ(pool->inUseCount(), 0u);

    // The next stage's pool takes over before the old one is gone; the old one's end leaves it.
    auto* next = MakeLive<BulletsPool>("NextPool");
    rt.Destroy(go);
    Frames(1);
    EXPECT_EQ(BulletsPool::Instance().get(), next);
    rt.Destroy(next->gameObject());
    Frames(1);
    EXPECT_FALSE(BulletsPool::Instance());
    ui->SwitchToGameOver();  // no pool: nothing to return
    EXPECT_EQ(ui->currentScreen, GameScreen::GameOver);
}

TEST_F(ScreensTest, OptionsAreDeafAtFirstAndChangeOnlyWhatDiffersFromTheSaved) {
    auto* options = AddScreen<Options>(GameScreen::Options, "Options");
    auto* musicSwitch = Add<Toggle>(options->gameObject(), "Music");
    auto* fxSwitch = Add<Toggle>(options->gameObject(), "Effects");
    options->musicToggle = musicSwitch;
    options->sfxToggle = fxSwitch;
    musicSwitch->AddOnValueChanged([options](bool on) { options->OnMusicValueChanged(on); });
    fxSwitch->AddOnValueChanged([options](bool on) { options->OnSFXValueChanged(on); });
    GoLiveWithMusic(GameScreen::MainMenu);
    SCR_main::musOn() = 0;

    ui->SwitchToOptions();
    EXPECT_FALSE(musicSwitch->isOn);
    EXPECT_TRUE(fxSwitch->isOn);
    fxSwitch->SetIsOn(false);  // within the first 0.3 s: ignored, and the switch shows the saved
    EXPECT_EQ(SCR_main::fxOn(), 1);
    EXPECT_TRUE(fxSwitch->isOn);

    Frames(20);
    musicSwitch->SetIsOn(true);
    EXPECT_EQ(SCR_main::musOn(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("musOn", -1), 1);
    EXPECT_TRUE(music->isPlaying());
    options->OnMusicValueChanged(true);  // a change to the state already saved changes nothing
    EXPECT_EQ(SCR_main::musOn(), 1);
    fxSwitch->SetIsOn(false);
    EXPECT_EQ(SCR_main::fxOn(), 0);
}

TEST_F(ScreensTest, TouchSwitchShowsWhatPlaysAndVolumesStopAtTheEnds) {
    auto* options = AddScreen<Options>(GameScreen::Options, "Options");
    auto* touch = Add<Toggle>(options->gameObject(), "TouchControls");
    options->touchControlsToggle = touch;
    touch->AddOnValueChanged([options](bool on) { options->OnTouchControlsValueChanged(on); });
    main->useMobileController = true;  // a touch screen: the controls are on whatever is saved
    GoLiveWithMusic(GameScreen::MainMenu);
    ASSERT_FALSE(main->settings.touchControls);

    ui->SwitchToOptions();
    Frames(20);
    EXPECT_TRUE(touch->isOn);
    touch->SetIsOn(false);
    EXPECT_TRUE(main->RunningOnMobile());
    EXPECT_TRUE(touch->isOn) << "the switch goes back to the truth";

    struct Case {
        void (Options::*tap)();
        int taps, music, effects;
    } cases[] = {{&Options::RaiseMusicVolume, 1, 100, 100},
                 {&Options::LowerMusicVolume, 3, 70, 100},
                 {&Options::LowerEffectsVolume, 12, 70, 0},
                 {&Options::RaiseEffectsVolume, 1, 70, 10}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.taps; ++i) (options->*c.tap)();
        EXPECT_EQ(main->settings.musicVolume, c.music);
        EXPECT_EQ(main->settings.effectsVolume, c.effects);
    }
    EXPECT_EQ(PlayerSettings::Load().effectsVolume, 10);
}

TEST_F(ScreensTest, StateDumpNamesTheScreenTheCampaignAndThePrompt) {
    GoLiveWithMusic(GameScreen::MainMenu);
    SCR_main::isCampaignMeleeCharacter() = 1;
    SCR_main::meleeCampaingLevelIndex() = 3;
    SCR_main::rangeCampaingLevelIndex() = 2;
    nlohmann::json state;
    DumpGameState(state);
    EXPECT_EQ(state["screen"], "MainMenu");
    EXPECT_EQ(state["campaign"],
              (nlohmann::json{{"melee", true}, {"meleeLevel", 3}, {"rangedLevel", 2}}));
    EXPECT_EQ(state["reviewPrompt"], false);
}

}  // namespace
}  // namespace bladebolt
