// One frame of a crowded stage fight, headless: N enemies of the four ordinary kinds closing in on
// the hero and 4·N shots in flight from the pool. Each iteration is one Runtime::Step of 1/60 s,
// so it holds the game logic, the fixed steps it falls due for, collision and triggers, and also
// the presentation (interface layout, draw lists, audio). The counters split the frame:
// logic_ms is everything but the presentation, collision_ms the collision world's share of it,
// launches the shots sent out per frame (each is also a hit or a timeout).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/setup/EngineModules.h"
#include "engine/ui/UISystem.h"
#include "game/BladeboltGame.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/SCR_main.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/enemies/SCR_projectile.h"
#include "game/stage/SCR_stage.h"

using namespace engine;
using namespace bladebolt;

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr std::array<const char*, 4> kEnemyKinds = {
    "Objects/Enemies/OBJ_enemyGrunt", "Objects/Enemies/OBJ_enemyArcher",
    "Objects/Enemies/OBJ_enemyBrute", "Objects/Enemies/OBJ_enemyGunner"};

// Stage1 with the ranged hero standing still, N enemies placed at random inside the bounds and
// enough shots launched every frame to keep `shots` of them flying. `stretch` widens the arena
// (walls and bounds) by that factor on both ground axes.
class CrowdedStage {
  public:
    CrowdedStage(int enemies, int shots, float stretch = 1) : shotsInFlight(shots) {
        Log::SetStderr(false);
        Application::SetHeadless(true);  // the silent audio device, as in headless play
        Random::InitState(1234);
        // Preferences go to a folder of the benchmark's own, not the player's.
        PlayerPrefs::Open((std::filesystem::temp_directory_path() / "bb-bench-stage").string());
        Content::Configure(BB_CONTENT_DIR, BB_GENERATED_DIR);
        Resources::UnloadAll();
        // The engine set up as the program sets it up.
        rt.MakeCurrent();
        ok = InstallModules(rt, BB_CONTENT_DIR, *CreateBladeboltGame({})).empty();
        Content::Attach(rt);
        GameObject* go = rt.CreateStagedObject("Main");
        auto* main = go->AddComponent<SCR_main>();
        auto hero = Resources::Load<Template>("Objects/Heroes/OBJ_heroRanged");
        main->playerObj1 = hero->root();
        main->useMobileController = false;
        SCR_main::gotoScene() = "stage1";
        rt.MakeLive({go});
        for (int i = 0; i < 3; ++i) rt.Step(kFrame);
        ok = ok && SCR_stage::curStage() && SCR_stage::GetPlayer() && BulletsPool::Instance();
        if (!ok) return;
        if (stretch != 1) Stretch(stretch);
        // The fight goes on for as long as the benchmark measures it.
        SCR_stage::curStage()->stageTimer = false;
        SCR_stage::curStage()->StartStage();
        SCR_enemySpawner::spawnOn() = false;
        heroHealth = SCR_stage::GetPlayer()->Health();
        SpawnEnemies(enemies);
        // Warm up: the pool, the impact effects and every list reach their working size.
        for (int i = 0; i < 240; ++i) Frame();
    }
    ~CrowdedStage() {
        Resources::UnloadAll();
        PlayerPrefs::Close();
    }

    bool ok = false;

    void Frame() {
        KeepEveryoneAlive();
        TopUpShots();
        rt.Step(kFrame);
    }
    // The frames the benchmark times, apart from the warm-up ones, so a profiler can pick them
    // out (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
    [[gnu::noinline]] void MeasuredFrame() { Frame(); }

    // The last frame's seconds outside the presentation systems, and in the collision world.
    void StartProfiling() { rt.profile().enabled = true; }
    double LogicSeconds() const {
        const FrameProfile& p = rt.profile();
        double all = 0;
        for (double t : p.phaseSeconds) all += t;
        for (double t : p.systemSeconds) all += t;
        return all - rt.SystemSeconds(rt.GetSystem<RenderSystem>()) -
               rt.SystemSeconds(rt.GetSystem<UISystem>()) -
               rt.SystemSeconds(rt.GetSystem<AudioSystem>());
    }
    double CollisionSeconds() const { return rt.SystemSeconds(rt.GetSystem<PhysicsWorld>()); }
    size_t objectCount() const { return rt.objects().size(); }
    long launches = 0;  // shots sent out since the last reset

    int enemiesAlive() const {
        int n = 0;
        for (auto* h : enemyHealth) n += h->health > 0;
        return n;
    }
    // Shots sent out and not stopped yet. Kept here rather than read from the pool, whose list
    // of shots in use would be closed up on every read.
    int shotsFlying() {
        size_t n = 0;
        for (size_t i = 0; i < flying.size(); ++i)
            if (flying[i] && flying[i]->IsActive()) flying[n++] = flying[i];
        flying.resize(n);
        return static_cast<int>(n);
    }

  private:
    void Stretch(float f) {
        for (const char* name : {"WallNorth", "WallSouth", "WallEast", "WallWest"}) {
            GameObject* wall = rt.Find(name);
            if (!wall) continue;
            Transform* t = wall->transform();
            const Vector3 p = t->position(), s = t->localScale();
            t->SetPosition({p.x * f, p.y, p.z * f});
            // The long side grows; the thickness stays.
            t->SetLocalScale({s.x > 1 ? s.x * f : s.x, s.y, s.z > 1 ? s.z * f : s.z});
        }
        for (int i = 0; i < 2; ++i) {
            SCR_stage::sX()[i] = static_cast<int>(static_cast<float>(SCR_stage::sX()[i]) * f);
            SCR_stage::sZ()[i] = static_cast<int>(static_cast<float>(SCR_stage::sZ()[i]) * f);
        }
    }

    Vector3 RandomSpot() const {
        float x = Random::Range(static_cast<float>(SCR_stage::sX()[0]) + 1,
                                static_cast<float>(SCR_stage::sX()[1]) - 1);
        float z = Random::Range(static_cast<float>(SCR_stage::sZ()[0]) + 1,
                                static_cast<float>(SCR_stage::sZ()[1]) - 1);
        return {x, 0, z};
    }

    void SpawnEnemies(int count) {
        for (int i = 0; i < count; ++i) {
            auto kind = Resources::Load<Template>(kEnemyKinds[i % kEnemyKinds.size()]);
            if (!kind) continue;
            GameObject* enemy = rt.Instantiate(*kind->root(), RandomSpot(), Quaternion::identity());
            if (auto* ai = enemy->GetComponent<SCR_enemyAI>()) SCR_stage::RegisterSpawnedEnemy(ai);
            if (auto* health = enemy->GetComponent<SCR_characterHealth>()) {
                health->StartUp(0);
                enemyHealth.push_back(health);
            }
        }
        enemyHealth.reserve(enemyHealth.size());
    }

    // Hits still land and hurt; nobody reaches zero, so the crowd stays the same size.
    void KeepEveryoneAlive() {
        heroHealth->health = heroHealth->healthMax;
        for (auto* h : enemyHealth) h->health = h->healthMax;
    }

    // Half the shots are the hero's (they hit enemies), half the enemies' (they hit the hero);
    // all leave from random spots in random level directions.
    void TopUpShots() {
        for (int n = shotsFlying(); n < shotsInFlight; ++n) {
            SCR_projectile* shot = BulletsPool::Instance()->GetBullet();
            if (!shot) return;
            float yaw = Random::Range(0.f, 360.f);
            shot->transform()->SetPositionAndRotation(RandomSpot() + Vector3{0, 1, 0},
                                                      Quaternion::Euler(0, yaw, 0));
            shot->StartUp(n % 2 == 0, 1);
            flying.emplace_back(shot);
            ++launches;
        }
    }

    Runtime rt;
    int shotsInFlight;
    std::vector<Ref<SCR_projectile>> flying;
    SCR_characterHealth* heroHealth = nullptr;
    std::vector<SCR_characterHealth*> enemyHealth;
};

// BM_StageFightFrame: stage1 as it is, so the crowd gets denser as N grows (more shots find a
// target, more bodies touch). BM_StageFightFrameEvenCrowd: the arena grows with N so that it is
// always as crowded as stage1 with 50 enemies, which shows the cost per enemy on its own.
void RunFight(benchmark::State& state, bool evenCrowd) {
    const int enemies = static_cast<int>(state.range(0));
    const float stretch = evenCrowd ? std::sqrt(static_cast<float>(enemies) / 50.f) : 1.f;
    CrowdedStage stage(enemies, 4 * enemies, stretch);
    if (!stage.ok) {
        state.SkipWithError("stage1 did not start");
        return;
    }
    stage.StartProfiling();
    stage.launches = 0;
    double logic = 0, collision = 0;
    for (auto _ : state) {
        stage.MeasuredFrame();
        logic += stage.LogicSeconds();
        collision += stage.CollisionSeconds();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["enemies"] = stage.enemiesAlive();
    state.counters["shots"] = stage.shotsFlying();
    state.counters["objects"] = static_cast<double>(stage.objectCount());
    state.counters["launches"] = static_cast<double>(stage.launches) / frames;
    state.counters["logic_ms"] = 1e3 * logic / frames;
    state.counters["collision_ms"] = 1e3 * collision / frames;
}
void BM_StageFightFrame(benchmark::State& state) {
    RunFight(state, false);
}
void BM_StageFightFrameEvenCrowd(benchmark::State& state) {
    RunFight(state, true);
}
// An ordinary moment: the hero and three enemies, only the shots they fire themselves.
void BM_StageFrameFourFighters(benchmark::State& state) {
    CrowdedStage stage(3, 0);
    if (!stage.ok) {
        state.SkipWithError("stage1 did not start");
        return;
    }
    for (auto _ : state) stage.MeasuredFrame();
    state.counters["objects"] = static_cast<double>(stage.objectCount());
}
BENCHMARK(BM_StageFrameFourFighters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageFightFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFightFrameEvenCrowd)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
