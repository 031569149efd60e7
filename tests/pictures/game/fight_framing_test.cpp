// The stage camera's framing in a real window at the widest and the squarest shapes players
// have. A boss fight: the hero stays in the middle band of the picture, below the interface's top
// band, and the boss shows with it; a simple bot fights (the hero walks at the nearest foe and aims
// at it) while neither side can fall, so the fight goes on long enough to move all over the stage.
// And foes close to the hero show whole on every side of it, standing or running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/setup/EngineModules.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/SCR_camStage.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/BossBar.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameTestSupport.h"

namespace bladebolt {
namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kFrame = 1.0f / 30;
constexpr float kFightSeconds = 24;
constexpr float kSettleSeconds = 1.5f;  // the framing eases in after the boss appears
constexpr float kHeroTop = 2.4f;        // a fighter's height with its bar, before its scale

struct Case {
    int width, height;
    const char* stage;
    int level;  // its index in the campaign
    bool melee;
};

class FightFraming : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        Log::SetStderr(false);
        testing::RegisterModules();
        Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
        Resources::UnloadAll();
        data_ = fs::temp_directory_path() / ("bb-framing-" + std::to_string(GetParam().width) +
                                             "-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
        PlayerPrefs::Open(data_.string());
        const char* dir = std::getenv("BB_RENDER_TEST_SHOTS");
        shots_ = dir ? fs::path(dir) : data_ / "shots";
        fs::create_directories(shots_);
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        const Case& c = GetParam();
        std::string error;
        window_ = DesktopWindow::Open({c.width, c.height, false, false, "", false}, error);
        ASSERT_TRUE(window_) << error;
        rt_ = std::make_unique<Runtime>();
        rt_->MakeCurrent();
        ASSERT_EQ(AddModuleSystems(*rt_, BB_SOURCE_CONTENT_DIR, c.width, c.height), "");
        ConnectWindow(*rt_, *window_);
        Content::Attach(*rt_);
        rt_->LoadSceneImmediate("boot");
    }
    void TearDown() override {
        if (window_) window_->Detach();
        rt_.reset();
        window_.reset();
        Time::SetTimeScale(1);
        PlayerPrefs::Close();
        Resources::UnloadAll();
        fs::remove_all(data_);
        Log::SetStderr(true);
    }

    // From the menu into the case's stage with its hero, started at once with the clock stopped.
    void EnterStage() {
        const Case& c = GetParam();
        ASSERT_TRUE(UIManager::Instance());
        for (int i = 0; i < 30 && rt_->sceneName() != "menu"; ++i) rt_->Step(kFrame);
        SCR_main::Instance()->playerSelect = c.melee;
        SCR_main::level() = c.level;
        SCR_main::gotoScene() = c.stage;
        UIManager::Instance()->SetSceneNameForScreen(GameScreen::Gameplay, c.stage);
        UIManager::Instance()->SwitchToGameplay(false);
        for (int i = 0; i < 3 && !SCR_stage::curStage(); ++i) rt_->Step(kFrame);
        ASSERT_TRUE(SCR_stage::curStage());
        ASSERT_EQ(rt_->sceneName(), c.stage);
        SCR_stage::curStage()->stageTimer = false;
        SCR_stage::curStage()->StartStage();
    }

    // Walks at the nearest living foe and aims at it, as a player holding both sticks would.
    void Bot(InputSystem& input, SCR_character& hero) {
        const Vector3 p = hero.transform()->position();
        SCR_character* nearest = nullptr;
        float best = Mathf::Infinity;
        for (const auto& ai : SCR_stage::curStage()->currentEnemies)
            if (ai && ai->Character() && ai->Character()->stunned != Stun::Dead) {
                const float d = Vector3::Distance(ai->transform()->position(), p);
                if (d < best) best = d, nearest = ai->Character();
            }
        Vector3 to = nearest ? nearest->transform()->position() - p : Vector3::zero();
        to.y = 0;
        const Vector3 aim = to.normalized();
        const Vector3 move = best > (GetParam().melee ? 1.2f : 7.0f) ? aim : Vector3::zero();
        input.SetScriptAxis("Horizontal", move.x);
        input.SetScriptAxis("Vertical", move.z);
        input.SetScriptAxis("R-Analog X", nearest ? aim.x : 0);
        input.SetScriptAxis("R-Analog Y", nearest ? aim.z : 0);
    }

    void Shot(const std::string& name) {
        RenderSystem* render = rt_->GetSystem<RenderSystem>();
        const Case& c = GetParam();
        render->RequestScreenshot(
            (shots_ / (std::string("Framing-") + c.stage + "-" + std::to_string(c.width) + "x" +
                       std::to_string(c.height) + "-" + name + ".png"))
                .string());
    }

    fs::path data_, shots_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<Runtime> rt_;
};

TEST_P(FightFraming, HeroStaysInTheMiddleBandAndTheBossShows) {
    const Case& c = GetParam();
    EnterStage();
    if (HasFatalFailure()) return;
    // Straight to the boss wave: the other waves stop and the boss comes alone.
    GameObject* bossSpawner = GameObject::Find("BossSpawner");
    ASSERT_TRUE(bossSpawner);
    std::vector<SCR_enemySpawner*> spawners;
    rt_->FindObjectsOfType(spawners);
    for (SCR_enemySpawner* s : spawners) s->SetEnabled(false);
    bossSpawner->GetComponent<SCR_enemySpawner>()->SetEnabled(true);

    auto& input = *rt_->GetSystem<InputSystem>();
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_TRUE(hero);
    // The framing moves the camera by an offset of its own; the content's stays as written.
    ASSERT_TRUE(Camera::main());
    const SCR_camStage* stageCam = Camera::main()->GetComponent<SCR_camStage>();
    ASSERT_TRUE(stageCam);
    const Vector3 contentOffset = stageCam->offsetDefault;
    // The HUD's boss bar, from its lower to its upper edge, of the picture's height.
    std::vector<BossBar*> bars;
    rt_->FindObjectsOfType(bars);
    ASSERT_EQ(bars.size(), 1u);
    Vector3 corners[4];
    bars.front()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const float barLow = corners[0].y / static_cast<float>(c.height);
    const float barHigh = corners[1].y / static_cast<float>(c.height);
    float framedFurthest = 0;
    int framed = 0, bossNear = 0, bossShown = 0, bossClearOfBar = 0;
    float sinceBoss = -1, lowest = 1, highest = 0;
    for (int f = 0; f < static_cast<int>(kFightSeconds / kFrame); ++f) {
        Bot(input, *hero);
        hero->Health()->health = hero->Health()->healthMax;
        SCR_character* boss = nullptr;
        for (const auto& ai : SCR_stage::curStage()->currentEnemies)
            if (SCR_characterHealth* health = ai ? ai->Health() : nullptr) {
                if (health->boss) {
                    boss = ai->Character();
                    health->health = health->healthMax;  // the fight goes on
                } else if (health->health > 0) {
                    health->Damage(health->health);  // the wave before the boss is over
                }
            }
        if (f == static_cast<int>(12 / kFrame)) Shot("mid");
        rt_->Step(kFrame);
        if (!boss) continue;
        if (sinceBoss < 0) sinceBoss = 0;
        sinceBoss += kFrame;
        if (sinceBoss < kSettleSeconds) continue;

        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        // The whole hero, feet to bar, in the band; the boss from its feet to its bar.
        const Vector3 feet = hero->transform()->position();
        const Vector3 v = cam->WorldToViewportPoint(feet);
        const Vector3 top = cam->WorldToViewportPoint(feet + Vector3{0, kHeroTop, 0});
        lowest = Mathf::Min(lowest, v.y);
        highest = Mathf::Max(highest, top.y);
        ++framed;
        EXPECT_TRUE(v.y >= 0.2f && top.y <= 0.8f && v.x >= 0.05f && v.x <= 0.95f)
            << c.stage << " frame " << f << ": hero from " << v.y << " to " << top.y << " at "
            << v.x;

        const Vector3 at = boss->transform()->position();
        Vector3 apart = at - feet;
        apart.y = 0;
        if (apart.magnitude() > 10) continue;  // framed from 12 on; allow for the ease
        ++bossNear;
        framedFurthest = Mathf::Max(framedFurthest, stageCam->framingOffset.magnitude());
        const float height = kHeroTop * boss->transform()->lossyScale().y;
        const Vector3 b0 = cam->WorldToViewportPoint(at);
        const Vector3 b1 = cam->WorldToViewportPoint(at + Vector3{0, height, 0});
        bossShown += b0.y >= 0 && b1.y <= 1 && b0.x >= 0 && b0.x <= 1 && b0.z > 0;
        bossClearOfBar += b0.y >= barHigh || b1.y <= barLow;
    }
    Shot("end");
    rt_->Step(kFrame);
    for (const char* axis : {"Horizontal", "Vertical", "R-Analog X", "R-Analog Y"})
        input.ReleaseScriptAxis(axis);
    EXPECT_GT(framed, static_cast<int>(10 / kFrame)) << "the boss never came";
    EXPECT_GT(bossNear, framed / 3) << c.stage;
    EXPECT_GE(bossShown, bossNear * 95 / 100) << c.stage;
    EXPECT_GE(bossClearOfBar, bossNear * 90 / 100)
        << c.stage << ": the HUD's boss bar over the boss";
    EXPECT_GT(framedFurthest, 1.0f) << "the boss is framed";
    EXPECT_EQ(stageCam->offsetDefault, contentOffset);
    std::printf(
        "%s %dx%d: hero between %.2f and %.2f of the height, boss whole %d of %d, "
        "clear of the boss bar (%.2f to %.2f) %d\n",
        c.stage, c.width, c.height, lowest, highest, bossShown, bossNear, barLow, barHigh,
        bossClearOfBar);
}

// A foe close to the hero shows whole, feet to bar, on whichever side it stands: within 4 units
// of a hero standing still, and within 3 of a hero running at full speed while the camera eases
// after it (the view trails a running hero by about a unit).
class NearFoes : public FightFraming {};

constexpr float kNearStill = 4, kNearRunning = 3;  // ground distance from the hero
constexpr float kLegSeconds = 1.2f;                // a run one way, then as long standing
constexpr float kEaseSeconds = 0.6f;               // the view's trail settles
constexpr int kRing = 16;                          // foes' places around the hero
constexpr float kIntroSeconds = 2;                 // the view glides out from the intro's close-up

// Where on the picture the feet and the bar of a foe `distance` from the hero stand, at the
// worst of the ring's places: the lowest feet, the highest bar and the farthest side.
struct RingFit {
    float lowest = 1, highest = 0, side = 0;
    bool whole() const { return lowest >= 0 && highest <= 1 && side <= 0.5f; }
};
RingFit FitRing(const Camera& cam, const Vector3& hero, float distance) {
    RingFit fit;
    for (int i = 0; i < kRing; ++i) {
        const float a = 2 * Mathf::PI * i / kRing;
        const Vector3 feet = hero + Vector3{Mathf::Sin(a), 0, Mathf::Cos(a)} * distance;
        const Vector3 b0 = cam.WorldToViewportPoint(feet);
        const Vector3 b1 = cam.WorldToViewportPoint(feet + Vector3{0, kHeroTop, 0});
        fit.lowest = Mathf::Min(fit.lowest, b0.z > 0 ? b0.y : -1);
        fit.highest = Mathf::Max(fit.highest, b1.y);
        fit.side =
            Mathf::Max(fit.side, Mathf::Max(Mathf::Abs(b0.x - 0.5f), Mathf::Abs(b1.x - 0.5f)));
    }
    return fit;
}

TEST_P(NearFoes, ShowWholeAroundTheHeroStillAndRunning) {
    const Case& c = GetParam();
    EnterStage();
    if (HasFatalFailure()) return;
    SCR_stage::stageIsFinished() = true;  // the foes stand still; the hero runs alone
    auto& input = *rt_->GetSystem<InputSystem>();
    SCR_character* hero = SCR_stage::GetPlayer();
    ASSERT_TRUE(hero);
    for (int f = 0; f < static_cast<int>(kIntroSeconds / kFrame); ++f) rt_->Step(kFrame);
    const Vector2 legs[] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {0, 0}};
    int checked = 0;
    for (const Vector2& leg : legs) {
        for (int f = 0; f < static_cast<int>(2 * kLegSeconds / kFrame); ++f) {
            const bool running = f * kFrame < kLegSeconds;
            input.SetScriptAxis("Horizontal", running ? leg.x : 0);
            input.SetScriptAxis("Vertical", running ? leg.y : 0);
            hero->Health()->health = hero->Health()->healthMax;
            rt_->Step(kFrame);
            const float since = running ? f * kFrame : f * kFrame - kLegSeconds;
            if (since < kEaseSeconds) continue;
            const bool still = !running || leg == Vector2{0, 0};
            const RingFit fit = FitRing(*Camera::main(), hero->transform()->position(),
                                        still ? kNearStill : kNearRunning);
            ++checked;
            EXPECT_TRUE(fit.whole())
                << c.stage << (still ? " standing" : " running") << " toward " << leg.x << ", "
                << leg.y << ": feet down to " << fit.lowest << ", bars up to " << fit.highest
                << ", " << fit.side << " from the middle across";
        }
    }
    for (const char* axis : {"Horizontal", "Vertical"}) input.ReleaseScriptAxis(axis);
    SCR_stage::stageIsFinished() = false;
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NearFoes,
                         ::testing::Values(Case{2400, 1080, "stage1", 1, true},
                                           Case{2340, 1080, "stage1", 1, false},
                                           Case{1024, 768, "stage1", 1, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.stage) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(Shapes, FightFraming,
                         ::testing::Values(Case{2400, 1080, "stage1", 1, true},
                                           Case{1024, 768, "stage1", 1, false},
                                           Case{2400, 1080, "stage7", 7, false},
                                           Case{1024, 768, "stage7", 7, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.stage) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bladebolt
