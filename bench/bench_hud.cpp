// The interface of a gameplay frame: the HUD over a running stage (pause panel hidden) with 50
// enemies and their floating health bars, laid out and turned into draw lists (asked for, as a
// window asks: the program fails when a run drew nothing). Each iteration is the interface's
// pass after LateUpdate, on the real first-scene content, headless. A second variant changes the
// score every frame (its label is laid out again each time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/content/Content.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/setup/EngineModules.h"
#include "engine/ui/UISystem.h"
#include "game/BladeboltGame.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/UIManager.h"

using namespace engine;
using namespace bladebolt;

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr int kEnemies = 50;

// The first scene, then stage1 through the gameplay screen with its countdown done, and a crowd
// that stands still (a finished stage holds its enemies) so every frame draws the same.
class GameplayInterface {
  public:
    GameplayInterface() {
        Log::SetStderr(false);
        Application::SetHeadless(true);
        Random::InitState(99);
        PlayerPrefs::Open((std::filesystem::temp_directory_path() / "bb-bench-hud").string());
        Content::Configure(BB_CONTENT_DIR, BB_GENERATED_DIR);
        Resources::UnloadAll();
        rt = std::make_unique<Runtime>();
        rt->MakeCurrent();
        const auto game = CreateBladeboltGame({});
        InstallModules(*rt, BB_CONTENT_DIR, *game);
        Content::Attach(*rt);
        rt->LoadSceneImmediate("boot");
        ui = rt->GetSystem<UISystem>();
        // Headless runs build no draw lists unless asked: what is timed here is the frame a
        // player's screen gets, layout and draw lists both.
        if (auto* render = rt->GetSystem<RenderSystem>()) render->SetDrawListsWanted(true);
        for (int i = 0; i < 5; ++i) rt->Step(kFrame);
        UIManager* screens = UIManager::Instance().get();
        if (!ui || !screens || !SCR_main::Instance()) return;
        SCR_main::level() = 1;
        screens->SetSceneNameForScreen(GameScreen::Gameplay, "stage1");
        screens->SwitchToGameplay(false);
        for (int i = 0; i < 600 && !(SCR_stage::curStage() && SCR_stage::pauseAllowed()); ++i)
            rt->Step(kFrame);
        if (!SCR_stage::curStage() || !SCR_stage::pauseAllowed()) return;
        SCR_stage::curStage()->stageTimer = false;
        SCR_enemySpawner::spawnOn() = false;
        SpawnCrowd();
        SCR_stage::stageIsFinished() = true;
        for (int i = 0; i < 120; ++i) rt->Step(kFrame);
        ok = true;
    }
    ~GameplayInterface() {
        rt.reset();
        Resources::UnloadAll();
        PlayerPrefs::Close();
    }

    void SpawnCrowd() {
        auto grunt = Resources::Load<Template>("Objects/Enemies/OBJ_enemyGrunt");
        if (!grunt) return;
        for (int i = 0; i < kEnemies; ++i) {
            const float x = -12.0f + 2.4f * static_cast<float>(i % 10);
            const float z = -8.0f + 4.0f * static_cast<float>(i / 10);
            GameObject* enemy = rt->Instantiate(*grunt->root(), {x, 0, z}, Quaternion::identity());
            // What the spawner does for each enemy it brings in: the health bar comes with it.
            if (auto* ai = enemy->GetComponent<SCR_enemyAI>()) SCR_stage::RegisterSpawnedEnemy(ai);
            if (auto* health = enemy->GetComponent<SCR_characterHealth>()) health->StartUp(0);
        }
    }

    std::unique_ptr<Runtime> rt;
    UISystem* ui = nullptr;
    bool ok = false;
};

// Set by a run that could not time what it says it times; the program then fails.
bool gFailed = false;

void BM_GameplayInterfaceFrame(benchmark::State& state) {
    GameplayInterface g;
    if (!g.ok) {
        gFailed = true;
        state.SkipWithError("the gameplay screen did not start stage1");
        return;
    }
    g.ui->AfterLateUpdate();
    if (g.ui->drawList().vertices.empty()) {
        gFailed = true;
        state.SkipWithError("the interface drew nothing: there is no frame to time");
        return;
    }
    const bool scoreChanges = state.range(0) != 0;
    for (auto _ : state) {
        if (scoreChanges) ++SCR_main::score();
        g.ui->AfterLateUpdate();
        benchmark::DoNotOptimize(g.ui->drawList());
    }
    state.counters["canvases"] = benchmark::Counter(static_cast<double>(g.ui->canvases().size()));
    state.counters["quads"] =
        benchmark::Counter(static_cast<double>(g.ui->drawList().vertices.size() / 4));
}
BENCHMARK(BM_GameplayInterfaceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFailed ? 1 : 0;
}
