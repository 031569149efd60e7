// Every hero and enemy kind stood on the ember floor and on the storm floor and seen by the stage
// camera: the outermost ring of the pixels the figure covers differs clearly from the floor
// there, so no figure melts into a floor of its own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/setup/EngineModules.h"
#include "game/stage/SCR_stage.h"
#include "tests/game/GameTestSupport.h"

namespace bladebolt {
namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
// Where a figure stands, and the stage camera's offset and tilt from there.
const Vector3 kSpot{0, 0, -6};
const Vector3 kCameraOffset{0, 10.5f, -4.8f};
// A pixel the figure changed by at least this much (largest channel, 0..1) is part of it.
constexpr float kChanged = 0.04f;
// Its ring's pixels differ from the floor beneath by at least this much (colour distance, 0..1
// per channel): a step the eye finds at a glance.
constexpr float kContrast = 0.2f;
// Nearly all of the ring: a few pixels where the floor's cracks cross the edge may match.
constexpr float kRingShare = 0.9f;

struct Floor {
    const char* stage;
    Vector3 sunEuler;
    Color sun;
    float intensity;
};

class Stand {
  public:
    explicit Stand(const Floor& floor) : floor_(floor) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        window_ = DesktopWindow::Open({kWidth, kHeight, false, false, "", false}, error);
        EXPECT_TRUE(window_) << error;
        if (!window_) return;
        rt_ = std::make_unique<Runtime>();
        rt_->MakeCurrent();
        EXPECT_EQ(engine::AddModuleSystems(*rt_, BB_SOURCE_CONTENT_DIR, kWidth, kHeight), "");
        engine::ConnectWindow(*rt_, *window_);
        Content::Attach(*rt_);
        SCR_stage::stageIsFinished() = true;  // the figures stand still
        rt_->SetSceneBuilder(
            [this](const std::string&, std::vector<GameObject*>& roots) { Build(roots); });
        rt_->LoadSceneImmediate("stand");
    }
    ~Stand() {
        if (window_) window_->Detach();
        rt_.reset();
        window_.reset();
        Time::SetTimeScale(1);
    }
    bool ok() const { return rt_ != nullptr; }

    // The share of the figure's outermost pixels that differ clearly from the floor there.
    float RingShare(const std::string& kind) {
        auto t = Resources::Load<Template>("Objects/" + kind);
        EXPECT_TRUE(t && t->root()) << kind;
        if (!t || !t->root()) return 0;
        GameObject* go = rt_->Instantiate(*t->root(), kSpot, Quaternion::identity());
        // Long enough for an enemy's spawn blink to end.
        for (int i = 0; i < 40; ++i) rt_->Step(1 / 60.0f);
        auto* model = go->GetComponentInChildren<ModelRenderer>();
        EXPECT_TRUE(model) << kind;
        if (!model) return 0;
        model->castShadows = false;  // the figure alone, not its blob shadow
        const std::vector<uint8_t> with = Frame();
        model->SetEnabled(false);
        const std::vector<uint8_t> without = Frame();
        rt_->Destroy(go);
        rt_->Step(1 / 60.0f);
        return ShareOfRing(with, without);
    }

  private:
    void Build(std::vector<GameObject*>& roots) {
        GameObject* cam = rt_->CreateStagedObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPositionAndRotation(kSpot + kCameraOffset,
                                                 Quaternion::Euler(60, 0, 0));
        cam->AddComponent<Camera>()->fieldOfView = 45;
        roots.push_back(cam);
        GameObject* sun = rt_->CreateStagedObject("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(floor_.sunEuler));
        Light* light = sun->AddComponent<Light>();
        light->color = floor_.sun;
        light->intensity = floor_.intensity;
        roots.push_back(sun);
        const std::string n = std::string(floor_.stage).substr(5);
        GameObject* art = rt_->CreateStagedObject("StageArt");
        auto* r = art->AddComponent<ModelRenderer>();
        r->model = Resources::Load<Model>("Models/MDL_stage" + n);
        r->lightmap = Resources::Load<Texture>("Textures/TEX_stage" + n + "Light");
        EXPECT_TRUE(r->model && r->lightmap) << floor_.stage;
        roots.push_back(art);
    }

    std::vector<uint8_t> Frame() {
        rt_->Step(1 / 60.0f);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(rt_->GetSystem<RenderSystem>()->ReadPixels(rgba, w, h));
        EXPECT_EQ(w * h, kWidth * kHeight);
        return rgba;
    }

    static float Channel(const std::vector<uint8_t>& p, size_t i, int c) {
        return p[i * 4 + size_t(c)] / 255.0f;
    }

    static float ShareOfRing(const std::vector<uint8_t>& with,
                             const std::vector<uint8_t>& without) {
        if (with.size() != size_t(kWidth) * kHeight * 4 || without.size() != with.size()) return 0;
        std::vector<uint8_t> outside(size_t(kWidth) * kHeight, 0);
        auto changed = [&](size_t i) {
            float most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(Channel(with, i, c) - Channel(without, i, c)));
            return most >= kChanged;
        };
        // The floor around the figure: unchanged pixels reached from the picture's edge, so
        // parts of the figure that happen to match the floor do not count as its edge.
        std::vector<size_t> todo;
        for (int x = 0; x < kWidth; ++x) {
            todo.push_back(size_t(x));
            todo.push_back(size_t((kHeight - 1) * kWidth + x));
        }
        for (int y = 0; y < kHeight; ++y) {
            todo.push_back(size_t(y * kWidth));
            todo.push_back(size_t(y * kWidth + kWidth - 1));
        }
        while (!todo.empty()) {
            const size_t i = todo.back();
            todo.pop_back();
            if (outside[i] || changed(i)) continue;
            outside[i] = 1;
            const int x = int(i % kWidth), y = int(i / kWidth);
            if (x > 0) todo.push_back(i - 1);
            if (x + 1 < kWidth) todo.push_back(i + 1);
            if (y > 0) todo.push_back(i - kWidth);
            if (y + 1 < kHeight) todo.push_back(i + kWidth);
        }
        auto floorAt = [&](int x, int y) {
            return x < 0 || y < 0 || x >= kWidth || y >= kHeight ||
                   outside[size_t(y) * kWidth + size_t(x)];
        };
        int ring = 0, clear = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (floorAt(x, y)) continue;
                if (!floorAt(x - 1, y) && !floorAt(x + 1, y) && !floorAt(x, y - 1) &&
                    !floorAt(x, y + 1))
                    continue;  // inside the figure
                ++ring;
                const size_t i = size_t(y) * kWidth + size_t(x);
                float d2 = 0;
                for (int c = 0; c < 3; ++c) {
                    const float d = Channel(with, i, c) - Channel(without, i, c);
                    d2 += d * d;
                }
                if (std::sqrt(d2) >= kContrast) ++clear;
            }
        EXPECT_GT(ring, 100) << "no figure drawn";
        return ring > 0 ? float(clear) / float(ring) : 0.0f;
    }

    Floor floor_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<Runtime> rt_;
};

TEST(FigureOutline, EveryFigureKeepsAClearRingOnTheEmberAndTheStormFloor) {
    const Floor floors[] = {{"stage4", {35, 70, 0}, {1, 0.55f, 0.35f, 1}, 0.9f},
                            {"stage7", {65, 10, 0}, {0.8f, 0.75f, 1, 1}, 0.85f}};
    const char* kinds[] = {"Heroes/OBJ_heroMelee",     "Heroes/OBJ_heroRanged",
                           "Enemies/OBJ_enemyGrunt",   "Enemies/OBJ_enemyBrute",
                           "Enemies/OBJ_enemyArcher",  "Enemies/OBJ_enemyGunner",
                           "Enemies/OBJ_enemyWarlord", "Enemies/OBJ_enemyBoss"};
    for (const Floor& floor : floors) {
        Log::SetStderr(false);
        testing::RegisterModules();
        Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
        Resources::UnloadAll();
        Stand stand(floor);
        Log::SetStderr(true);
        ASSERT_TRUE(stand.ok());
        for (const char* kind : kinds)
            EXPECT_GE(stand.RingShare(kind), kRingShare) << kind << " on " << floor.stage;
    }
}

}  // namespace
}  // namespace bladebolt
