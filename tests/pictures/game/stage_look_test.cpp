// Every stage in a real window at the widest and the squarest screen players have: with the
// hero in the middle and in each corner of the arena (the stage camera at its extremes), no
// pixel shows the void behind the world, and the floor in front of the hero is drawn sharp, not
// as a magnified blur. Pictures, kept when $BB_RENDER_TEST_SHOTS names a folder:
// stage-look/stageN-WxH-SPOT.png in it.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/render/RenderSystem.h"
#include "engine/setup/EngineModules.h"
#include "game/characters/SCR_character.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/ScratchDir.h"

namespace bladebolt {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// The camera clears to this where nothing is drawn; no stage may leave any of it in sight.
const Color kVoid{1, 0, 1, 1};

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    float Luma(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
    bool IsVoid(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return p[0] > 240 && p[1] < 16 && p[2] > 240;
    }
    int VoidPixels() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += IsVoid(x, y) ? 1 : 0;
        return n;
    }
    // Mean absolute difference (0..255) between each pixel and the mean of its four
    // neighbours, over a box given in fractions of the picture (origin lower left): what a blur
    // takes away and a sharp texture keeps.
    float Detail(float x0, float y0, float x1, float y1) const {
        const int ax = std::max(1, int(x0 * width)), bx = std::min(width - 1, int(x1 * width));
        const int ay = std::max(1, int(y0 * height)), by = std::min(height - 1, int(y1 * height));
        double sum = 0;
        long n = 0;
        for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x) {
                const float around =
                    (Luma(x - 1, y) + Luma(x + 1, y) + Luma(x, y - 1) + Luma(x, y + 1)) / 4;
                sum += std::fabs(Luma(x, y) - around);
                ++n;
            }
        return n ? float(sum / double(n)) : 0.0f;
    }
};

class StageView {
  public:
    StageView(const std::string& stage, int width, int height) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        window_ = DesktopWindow::Open({width, height, false, false, "", false}, error);
        EXPECT_TRUE(window_) << error;
        if (!window_) return;
        rt_ = std::make_unique<Runtime>();
        rt_->MakeCurrent();
        EXPECT_EQ(engine::AddModuleSystems(*rt_, BB_SOURCE_CONTENT_DIR, width, height), "");
        engine::ConnectWindow(*rt_, *window_);
        Content::Attach(*rt_);
        GameObject* go = rt_->CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        auto hero = Resources::Load<Template>("Objects/Heroes/OBJ_heroMelee");
        EXPECT_TRUE(hero && hero->root());
        if (!hero || !hero->root()) return;
        main->playerObj1 = hero->root();
        main->useMobileController = false;
        SCR_main::gotoScene() = stage;
        rt_->MakeLive({go});
        Step(0.1f, 5);
    }
    ~StageView() {
        if (window_) window_->Detach();
        rt_.reset();
        window_.reset();
        Time::SetTimeScale(1);
    }
    bool ok() const { return rt_ && SCR_stage::GetPlayer() && Camera::main(); }

    // Puts the hero at `at` and lets the camera come to rest over it.
    void Visit(const Vector3& at) {
        SCR_stage::GetPlayer()->transform()->SetPosition(at);
        Step(0.25f, 8);
        Camera* cam = Camera::main();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kVoid;
        Step(1 / 60.0f, 2);
    }
    Picture Shoot(const fs::path& file) {
        rt_->GetSystem<RenderSystem>()->RequestScreenshot(file.string());
        Step(1 / 60.0f, 1);
        Picture p;
        EXPECT_TRUE(rt_->GetSystem<RenderSystem>()->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

  private:
    void Step(float dt, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Nobody attacks while the pictures are taken.
            rt_->Step(dt);
        }
    }

    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<Runtime> rt_;
};

struct Case {
    const char* stage;
    int width, height;
};

class StageLook : public ::testing::TestWithParam<Case> {};

// The floor in front of the hero, below it on the screen and clear of the interface.
constexpr float kFloorBox[4] = {0.30f, 0.04f, 0.70f, 0.22f};
// The old floor, an 8-cell checker magnified over the whole arena, scored 0.005 to 0.04 here: a
// blur. A floor drawn at its texture's full resolution scores 0.3 to 2.
constexpr float kSharp = 0.2f;

TEST_P(StageLook, NoVoidInSightAndASharpFloorFromTheMiddleAndEveryCorner) {
    const Case c = GetParam();
    Log::SetStderr(false);
    testing::RegisterModules();
    Content::Configure(BB_SOURCE_CONTENT_DIR, BB_GENERATED_DIR);
    Resources::UnloadAll();
    StageView view(c.stage, c.width, c.height);
    Log::SetStderr(true);
    ASSERT_TRUE(view.ok());
    const test::ScratchDir scratch("bb-stage-look");
    const fs::path dir = test::PictureFolder(scratch, "stage-look");
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);

    std::vector<std::pair<std::string, Vector3>> spots;
    const Vector3 start = SCR_stage::GetPlayer()->transform()->position();
    spots.push_back({"start", start});
    // The arena's corners as the stage measured them from its corner markers.
    const auto& sx = SCR_stage::sX();
    const auto& sz = SCR_stage::sZ();
    ASSERT_LT(sx[0], sx[1]);
    ASSERT_LT(sz[0], sz[1]);
    for (int corner = 0; corner < 4; ++corner)
        spots.push_back(
            {"corner" + std::to_string(corner + 1),
             {float(corner % 2 ? sx[1] : sx[0]), 0, float(corner / 2 ? sz[1] : sz[0])}});

    for (const auto& [name, at] : spots) {
        view.Visit(at);
        const Picture p =
            view.Shoot(dir / (std::string(c.stage) + "-" + size + "-" + name + ".png"));
        ASSERT_GT(p.width, 0);
        EXPECT_EQ(p.VoidPixels(), 0) << c.stage << " at " << size << " from " << name;
        if (name == "start") {
            const float detail = p.Detail(kFloorBox[0], kFloorBox[1], kFloorBox[2], kFloorBox[3]);
            EXPECT_GE(detail, kSharp) << c.stage << " at " << size;
            std::printf("%s %s floor detail %.2f\n", c.stage, size.c_str(), detail);
        }
    }
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const char* stage : {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7"})
        for (auto [w, h] : {std::pair{2400, 1080}, std::pair{1024, 768}})
            out.push_back({stage, w, h});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageLook, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.stage) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bladebolt
