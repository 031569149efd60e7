// Every screen of the game in a real window at the window shapes players have (16:9, phones held
// sideways, 4:3): a screenshot of each, and a check that what can be pressed lies inside the
// window, is big enough for a finger and overlaps nothing else, and that every text fits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/setup/EngineModules.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayoutCheck.h"
#include "engine/ui/touch/TouchButton.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/BossBar.h"
#include "game/ui/GameOver.h"
#include "game/ui/Gameplay.h"
#include "game/ui/LowHealthVignette.h"
#include "game/ui/ReviewPopUp.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameTestSupport.h"

namespace bladebolt {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Long frames let every animation settle in a few of them.
constexpr float kFrame = 0.25f;
constexpr int kSettleFrames = 10;

struct Shape {
    int width, height;
};

class Screens {
  public:
    Screens(Shape shape, fs::path shots) : shape_(shape), shots_(std::move(shots)) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        window_ = engine::DesktopWindow::Open({shape.width, shape.height, false, false, "", false},
                                              error);
        EXPECT_TRUE(window_) << error;
        if (!window_) return;
        // A window made smaller than asked would check some other shape.
        EXPECT_EQ(window_->width(), shape.width);
        EXPECT_EQ(window_->height(), shape.height);
        rt_ = std::make_unique<engine::Runtime>();
        rt_->MakeCurrent();
        EXPECT_EQ(engine::AddModuleSystems(*rt_, BB_SOURCE_CONTENT_DIR, shape.width, shape.height),
                  "");
        engine::ConnectWindow(*rt_, *window_);
        engine::Content::Attach(*rt_);
        rt_->LoadSceneImmediate("boot");
        ui_ = rt_->GetSystem<engine::UISystem>();
    }
    ~Screens() {
        if (window_) window_->Detach();
        rt_.reset();
        window_.reset();
        engine::Time::SetTimeScale(1);
    }

    bool ok() const { return rt_ && ui_ && UIManager::Instance(); }
    engine::Runtime& runtime() const { return *rt_; }
    engine::UISystem& ui() const { return *ui_; }
    UIManager& manager() const { return *UIManager::Instance(); }

    void Step(int frames = kSettleFrames) {
        for (int i = 0; i < frames; ++i) rt_->Step(kFrame);
    }
    // Settles the screen, leaves a picture of it and checks its layout.
    void Look(const std::string& name, int settle = kSettleFrames) {
        Step(settle);
        const std::string file = (shots_ / (name + "-" + std::to_string(shape_.width) + "x" +
                                            std::to_string(shape_.height) + ".png"))
                                     .string();
        rt_->GetSystem<engine::RenderSystem>()->RequestScreenshot(file);
        Step(2);
        EXPECT_TRUE(fs::exists(file)) << file;
        for (const std::string& problem : engine::CheckLayout(*ui_))
            ADD_FAILURE() << name << " at " << shape_.width << "x" << shape_.height << ": "
                          << problem;
    }

  private:
    Shape shape_;
    fs::path shots_;
    std::unique_ptr<engine::DesktopWindow> window_;
    std::unique_ptr<engine::Runtime> rt_;
    engine::UISystem* ui_ = nullptr;
};

class ScreensLayout : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        testing::RegisterModules();
        engine::Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
        engine::Resources::UnloadAll();
        // Per process: other builds of the tree may run the same test at the same time.
        data_ = fs::temp_directory_path() / ("bb-screens-" + std::to_string(GetParam().width) +
                                             "-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
        engine::PlayerPrefs::Open(data_.string());
        const char* dir = std::getenv("BB_RENDER_TEST_SHOTS");
        shots_ = dir ? fs::path(dir) : data_ / "shots";
        fs::create_directories(shots_);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Resources::UnloadAll();
        fs::remove_all(data_);
        engine::Log::SetStderr(true);
    }

    fs::path data_, shots_;
};

// Anything drawn there that is not see-through.
bool Seen(const engine::GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    std::vector<engine::Graphic*> graphics;
    go.GetComponentsInChildren(graphics);
    for (const engine::Graphic* g : graphics)
        if (g->gameObject()->activeInHierarchy() && g->drawColor().a > 0.05f) return true;
    return false;
}

// The pause controls a player sees: the HUD's and the touch kit's, each counted when drawn.
std::vector<const GameObject*> SeenPauseControls(engine::Runtime& rt) {
    std::vector<const GameObject*> seen;
    std::vector<engine::Button*> buttons;
    rt.FindObjectsOfType(buttons);
    for (const engine::Button* b : buttons)
        if (b->gameObject()->name() == "Pause" && Seen(*b->gameObject()))
            seen.push_back(b->gameObject());
    std::vector<engine::TouchButton*> touch;
    rt.FindObjectsOfType(touch);
    for (const engine::TouchButton* t : touch)
        if (t->buttonName == "Pause" && Seen(*t->gameObject())) seen.push_back(t->gameObject());
    return seen;
}

// A finger tapping the middle of the pause control the player sees pauses the stage, whichever
// of the two pause inputs lies on top there.
void TapPauses(Screens& s, const GameObject& control) {
    const auto* rect = control.GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rect);
    const engine::Vector2 middle = rect->LocalToScreen(rect->rect().center());
    engine::InputSystem& input = *s.runtime().GetSystem<engine::InputSystem>();
    ASSERT_FALSE(SCR_stage::paused());
    input.SetScriptTouch(0, middle, true);
    s.Step(1);
    input.SetScriptTouch(0, middle, false);
    s.Step(2);
    EXPECT_TRUE(SCR_stage::paused()) << "a tap at " << middle.x << ", " << middle.y;
    if (SCR_stage::paused()) SCR_stage::curStage()->PauseEvent(false);
    s.Step(1);
}

// The moments over a running stage: the crimson clock, the boss bar, the low-health glow, the
// revival banner, and one pause control with the touch controls up.
void LookAtMoments(Screens& s) {
    SCR_stage& stage = *SCR_stage::curStage();
    Gameplay& hud = *UIManager::Instance()->gameplay;
    engine::Text* clock = hud.timerText.get();
    ASSERT_TRUE(clock);
    const engine::Color white = clock->color;
    if (!stage.startTimer) stage.StartStage();
    stage.stageTimer = true;
    stage.timer = 5.5f;
    s.Step(1);
    EXPECT_NE(clock->color, white) << "the clock turns crimson under 10 s";
    EXPECT_GT(clock->color.r, 0.8f);
    EXPECT_LT(clock->color.g, 0.3f);

    SCR_stage::stageIsFinished() = true;  // the warlord stands still for its picture
    auto warlord = engine::Resources::Load<engine::Template>("Objects/Enemies/OBJ_enemyWarlord");
    ASSERT_TRUE(warlord);
    engine::GameObject* boss =
        s.runtime().Instantiate(*warlord->root(), {0, 0, 4}, engine::Quaternion::identity());
    auto* ai = boss->GetComponent<SCR_enemyAI>();
    ASSERT_TRUE(ai);
    SCR_stage::RegisterSpawnedEnemy(ai);
    s.Step(1);
    ASSERT_TRUE(ai->Health());
    ai->Health()->health = ai->Health()->healthMax * 2 / 3;
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_TRUE(hero && hero->Health());
    hero->Health()->health = hero->Health()->healthMax / 6;
    hud.ShowRevived();
    stage.timer = 5.9f;
    s.Step(2);
    const BossBar* bar = hud.gameObject()->GetComponentInChildren<BossBar>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->boss(), ai);
    EXPECT_NEAR(bar->shownHealth(), 0.667f, 0.01f);
    EXPECT_TRUE(bar->panel && bar->panel->activeInHierarchy());
    const LowHealthVignette* glow = hud.gameObject()->GetComponentInChildren<LowHealthVignette>();
    ASSERT_TRUE(glow && glow->image);
    EXPECT_GT(glow->image->color.a, 0.1f) << "the hero at a sixth of its health";
    // Long frames would let the banner fade before the picture: it is taken at once.
    s.Look("GameplayMoments", 0);

    // Touch play as the options turn it on: the rig's buttons stand for the named inputs.
    SCR_main& main = *SCR_main::Instance();
    PlayerSettings touchOn = main.settings;
    touchOn.touchControls = true;
    main.ChangeSettings(touchOn);
    ASSERT_TRUE(main.useMobileController);
    main.ActivateGameplayController();
    s.Step(4);
    s.Look("GameplayTouch", 0);
    const std::vector<const GameObject*> touchPause = SeenPauseControls(s.runtime());
    ASSERT_EQ(touchPause.size(), 1u) << "one pause control with touch controls up";
    TapPauses(s, *touchPause.front());
    main.DisactivateGameplayController();
    touchOn.touchControls = false;
    main.ChangeSettings(touchOn);
    s.Step(4);
    EXPECT_EQ(SeenPauseControls(s.runtime()).size(), 1u);
    hero->Health()->health = hero->Health()->healthMax;
    SCR_stage::UregisterSpawnedEnemy(ai);
    s.runtime().Destroy(boss);
    SCR_stage::stageIsFinished() = false;
    stage.timer = 60;
}

TEST_P(ScreensLayout, EveryScreenFitsTheWindow) {
    Screens s(GetParam(), shots_);
    ASSERT_TRUE(s.ok());
    UIManager& ui = s.manager();
    s.Look("Intro");

    s.Step(20);
    ASSERT_TRUE(ui.IsScreenActive(GameScreen::MainMenu));
    s.Look("MainMenu");
    ui.SwitchToOptions();
    s.Look("Options");
    SCR_main::isCampaignMeleeCharacter() = 1;  // a saved campaign shows continue
    ui.SwitchToMainMenu();
    s.Look("MainMenuContinue");
    ui.SwitchToScreen(GameScreen::CharacterSelection, false);
    s.Look("CharacterSelection");

    SCR_main::Instance()->playerSelect = true;
    SCR_main::level() = 1;
    ui.SwitchToGameplay(false);
    s.Step(2);
    s.Look("Gameplay");
    ASSERT_TRUE(SCR_stage::curStage());
    LookAtMoments(s);
    SCR_stage::curStage()->PauseEvent(true);
    s.Look("Pause");
    SCR_stage::curStage()->PauseEvent(false);
    ui.videoAdOffer->SetActive(true);
    s.Look("VideoOffer");
    ui.videoAdOffer->SetActive(false);
    SCR_stage::curStage()->dieByTimer = true;  // the words of a defeat by the clock
    ui.videoAdOffer->SetActive(true);
    s.Look("VideoOfferTimeUp");
    ui.videoAdOffer->SetActive(false);
    GameOver::playerWon() = false;
    ui.SwitchToGameOver();
    s.Look("GameOverTimeUp");
    SCR_stage::curStage()->dieByTimer = false;
    ui.SwitchToGameplay(false);
    s.Step(1);

    GameOver::playerWon() = true;
    ui.SwitchToGameOver();
    s.Look("GameOverWon");
    // The last stage won: continue alone, in the middle under the panel.
    const int stageLevel = SCR_main::level();
    SCR_main::level() = static_cast<int>(SCR_main::sName().size()) - 1;
    ui.SwitchToScreen(GameScreen::Options, false);  // away and back: the screen opens again
    ui.SwitchToGameOver();
    s.Look("GameOverLastStage");
    GameObject* lone = GameObject::Find("UI/GameOver/Continue");
    ASSERT_TRUE(lone && lone->activeInHierarchy());
    const engine::Transform* leave = lone->transform()->parent()->Find("MainMenu");
    ASSERT_TRUE(leave);
    EXPECT_FALSE(leave->gameObject()->activeInHierarchy());
    engine::Vector3 corners[4];
    lone->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, GetParam().width / 2.0f, 2.0f);
    SCR_main::level() = stageLevel;
    ui.rateUsPopUp->gameObject()->SetActive(true);
    s.Look("ReviewPrompt");
    ui.rateUsPopUp->gameObject()->SetActive(false);
    ui.SwitchToGameFinished();
    s.Look("GameFinished");
    GameOver::playerWon() = false;
    ui.SwitchToGameOver();
    s.Look("GameOverLost");
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreensLayout,
                         ::testing::Values(Shape{1280, 720}, Shape{1920, 1080}, Shape{2340, 1080},
                                           Shape{2400, 1080}, Shape{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bladebolt
