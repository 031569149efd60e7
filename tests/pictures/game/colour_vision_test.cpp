// The hero, every enemy kind, both sides' shots and the pick-ups drawn side by side in a real
// window: in the picture, and in the same picture seen with deuteranopia and with protanopia (the
// two common red-green colour blindnesses), the hero's colour stays well apart from every
// enemy's, one side's shots from the other's, the enemies' shots from every figure and each
// pick-up from the others.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/setup/EngineModules.h"
#include "game/enemies/SCR_projectile.h"
#include "game/stage/SCR_stage.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/ScratchDir.h"

namespace bladebolt {
namespace {

using namespace engine;
namespace fs = std::filesystem;

using Rgb = std::array<float, 3>;

// Dichromat simulations on linear RGB (Machado, Oliveira and Fernandes 2009, full severity).
using Matrix = std::array<Rgb, 3>;
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                              {0.114503f, 0.786281f, 0.099216f},
                              {-0.003882f, -0.048116f, 1.051998f}}};

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// CIELAB of a linear RGB colour, so that distances are roughly what the eye tells apart.
Rgb ToLab(const Rgb& lin) {
    const float x = (0.4124f * lin[0] + 0.3576f * lin[1] + 0.1805f * lin[2]) / 0.95047f;
    const float y = 0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2];
    const float z = (0.0193f * lin[0] + 0.1192f * lin[1] + 0.9505f * lin[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Colour difference (CIE76) of two picture colours as someone with that vision sees them.
float Difference(const Rgb& a, const Rgb& b, const Matrix& vision) {
    auto seen = [&](const Rgb& srgb) {
        Rgb lin{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])}, out{};
        for (int r = 0; r < 3; ++r)
            out[r] = std::clamp(
                vision[r][0] * lin[0] + vision[r][1] * lin[1] + vision[r][2] * lin[2], 0.0f, 1.0f);
        return ToLab(out);
    };
    const Rgb la = seen(a), lb = seen(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// Far enough apart to tell at a glance in the middle of a fight.
constexpr float kApart = 20.0f;

struct Figure {
    std::string name;
    Transform* body = nullptr;  // where its colour is read
    float lift = 0;             // this far above it (a model's chest above its feet)
};

class Lineup {
  public:
    Lineup() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        window_ = DesktopWindow::Open({1280, 720, false, false, "", false}, error);
        EXPECT_TRUE(window_) << error;
        if (!window_) return;
        rt_ = std::make_unique<Runtime>();
        rt_->MakeCurrent();
        EXPECT_EQ(engine::AddModuleSystems(*rt_, BB_SOURCE_CONTENT_DIR, 1280, 720), "");
        engine::ConnectWindow(*rt_, *window_);
        Content::Attach(*rt_);
        // The figures stand still: no enemy decides anything on a finished stage.
        SCR_stage::stageIsFinished() = true;
        rt_->SetSceneBuilder(
            [this](const std::string&, std::vector<GameObject*>& roots) { Build(roots); });
        rt_->LoadSceneImmediate("lineup");
        PlaceAll();
        // Long enough for the enemies' spawn blink to end.
        for (int i = 0; i < 40; ++i) rt_->Step(1 / 60.0f);
    }
    ~Lineup() {
        if (window_) window_->Detach();
        rt_.reset();
        window_.reset();
        Time::SetTimeScale(1);
    }
    bool ok() const { return rt_ != nullptr; }

    // The picture's colour (0..1 sRGB) at the middle of a figure's body, averaged over a few
    // pixels.
    Rgb ColourOf(const Figure& f) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!rt_->GetSystem<RenderSystem>()->ReadPixels(rgba, w, h) || !Camera::main()) return {};
        const Vector3 v =
            Camera::main()->WorldToViewportPoint(f.body->position() + Vector3{0, f.lift, 0});
        const int cx = static_cast<int>(v.x * w), cy = static_cast<int>(v.y * h);
        Rgb sum{};
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                for (int c = 0; c < 3; ++c) sum[c] += rgba[i + c] / 255.0f;
                ++n;
            }
        for (float& c : sum) c /= static_cast<float>(n ? n : 1);
        return sum;
    }
    void Shoot(const fs::path& file) {
        rt_->GetSystem<RenderSystem>()->RequestScreenshot(file.string());
        rt_->Step(1 / 60.0f);
    }

    std::vector<Figure> heroes, enemies, shots, pickups;

  private:
    void Build(std::vector<GameObject*>& roots) {
        GameObject* cam = rt_->CreateStagedObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPositionAndRotation({0, 9, -19}, Quaternion::Euler(24, 0, 0));
        cam->AddComponent<Camera>()->fieldOfView = 45;
        roots.push_back(cam);
        GameObject* sun = rt_->CreateStagedObject("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<Light>();
        roots.push_back(sun);
    }

    void PlaceAll() {
        const char* heroKinds[] = {"Heroes/OBJ_heroMelee", "Heroes/OBJ_heroRanged"};
        const char* enemyKinds[] = {"Enemies/OBJ_enemyGrunt",   "Enemies/OBJ_enemyBrute",
                                    "Enemies/OBJ_enemyArcher",  "Enemies/OBJ_enemyGunner",
                                    "Enemies/OBJ_enemyWarlord", "Enemies/OBJ_enemyBoss"};
        float x = -7.0f;
        for (const char* k : heroKinds) heroes.push_back(Place(k, x)), x += 2.0f;
        for (const char* k : enemyKinds) enemies.push_back(Place(k, x)), x += 2.0f;
        for (bool heroSide : {true, false}) {
            Figure f = Place("Stage/OBJ_shot", heroSide ? -1.0f : 1.0f, -3.0f);
            if (auto* shot = f.body ? f.body->parent()->GetComponent<SCR_projectile>() : nullptr) {
                shot->speed = 0;  // held in the air for the picture
                shot->StartUp(heroSide, 1);
            }
            f.name = heroSide ? "hero shot" : "enemy shot";
            shots.push_back(f);
        }
        x = -2.0f;
        for (const char* k :
             {"Pickups/OBJ_pickupHealth", "Pickups/OBJ_pickupPoints", "Pickups/OBJ_pickupPower"})
            pickups.push_back(Place(k, x, -6.0f)), x += 2.0f;
    }

    Figure Place(const std::string& kind, float x, float z = 0) {
        auto t = Resources::Load<Template>("Objects/" + kind);
        EXPECT_TRUE(t && t->root()) << kind;
        if (!t || !t->root()) return {kind};
        const bool shot = kind.find("shot") != std::string::npos;
        GameObject* go =
            rt_->Instantiate(*t->root(), {x, shot ? 2.5f : 0.0f, z}, Quaternion::Euler(0, 180, 0));
        if (Transform* body = FindBody(go->transform())) return {kind, body};
        // A modelled figure: its chest, 1.15 above its feet at its own scale.
        return {kind, go->transform(), kChest * go->transform()->localScale().y};
    }
    static constexpr float kChest = 1.15f;

    // A figure's torso, a shot's body, a pick-up's gem (nullptr for a modelled figure).
    static Transform* FindBody(Transform* t) {
        const std::string& name = t->gameObject()->name();
        if (name == "Body" || name == "Gem") return t;
        for (int i = 0; i < t->childCount(); ++i)
            if (Transform* b = FindBody(t->GetChild(i))) return b;
        return nullptr;
    }

    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<Runtime> rt_;
};

TEST(ColourVision, HeroEnemiesAndBothSidesShotsStayApartForRedGreenColourBlindness) {
    Log::SetStderr(false);
    testing::RegisterModules();
    Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
    Resources::UnloadAll();
    Lineup lineup;
    Log::SetStderr(true);
    ASSERT_TRUE(lineup.ok());
    const test::ScratchDir scratch("bb-colour-vision");
    const fs::path shots = test::PictureFolder(scratch, "colour-vision");
    lineup.Shoot(shots / "lineup.png");

    struct Vision {
        const char* name;
        const Matrix& matrix;
    } visions[] = {
        {"normal", kNormal}, {"deuteranopia", kDeuteranopia}, {"protanopia", kProtanopia}};
    for (const Figure& hero : lineup.heroes) {
        ASSERT_TRUE(hero.body) << hero.name;
        const Rgb h = lineup.ColourOf(hero);
        for (const Figure& enemy : lineup.enemies) {
            ASSERT_TRUE(enemy.body) << enemy.name;
            const Rgb e = lineup.ColourOf(enemy);
            for (const Vision& v : visions)
                EXPECT_GE(Difference(h, e, v.matrix), kApart)
                    << hero.name << " and " << enemy.name << " with " << v.name << " vision";
        }
    }
    ASSERT_EQ(lineup.shots.size(), 2u);
    ASSERT_TRUE(lineup.shots[0].body && lineup.shots[1].body);
    const Rgb mine = lineup.ColourOf(lineup.shots[0]), theirs = lineup.ColourOf(lineup.shots[1]);
    for (const Vision& v : visions)
        EXPECT_GE(Difference(mine, theirs, v.matrix), kApart) << "shots with " << v.name;
    // The enemies' shots in a colour of their own too: neither a hero's nor an enemy's.
    for (const std::vector<Figure>* side : {&lineup.heroes, &lineup.enemies})
        for (const Figure& f : *side) {
            const Rgb c = lineup.ColourOf(f);
            for (const Vision& v : visions)
                EXPECT_GE(Difference(theirs, c, v.matrix), kApart)
                    << "enemy shot and " << f.name << " with " << v.name << " vision";
        }

    // Each kind of pick-up in a colour of its own too, on top of its own shape.
    for (size_t a = 0; a < lineup.pickups.size(); ++a)
        for (size_t b = a + 1; b < lineup.pickups.size(); ++b) {
            ASSERT_TRUE(lineup.pickups[a].body && lineup.pickups[b].body);
            const Rgb pa = lineup.ColourOf(lineup.pickups[a]),
                      pb = lineup.ColourOf(lineup.pickups[b]);
            for (const Vision& v : visions)
                EXPECT_GE(Difference(pa, pb, v.matrix), kApart)
                    << lineup.pickups[a].name << " and " << lineup.pickups[b].name << " with "
                    << v.name << " vision";
        }
}

}  // namespace
}  // namespace bladebolt
