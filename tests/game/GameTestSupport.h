#pragma once
// Shared set-up of the game's tests: the engine's and the game's types with the shipped content's
// settings (as the program has them), a runtime (with the game state of a run that has just
// begun) and a private preference store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/setup/EngineModules.h"
#include "game/BladeboltGame.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterControl.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/GameState.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameOver.h"
#include "game/ui/UIManager.h"

namespace bladebolt::testing {

// Every module's types and the game's, the layer names and the program's identity, through the
// same function the program and the benchmarks use.
inline void RegisterModules() {
    static const std::unique_ptr<engine::GamePlugin> game = CreateBladeboltGame({});
    ASSERT_EQ(engine::RegisterModules(BB_SOURCE_CONTENT_DIR, *game), "");
}

// Back to the start of a run, for a test that plays twice in one runtime (a new runtime starts
// with a new game state of its own).
inline void ResetGameState() {
    GameState::Current() = GameState{};
}

struct GameTest : ::testing::Test {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        // The process id keeps two checkouts' test runs on one machine apart.
        ("bb-game-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Runtime rt;

    void SetUp() override {
        rt.MakeCurrent();  // the game under test: statics and singletons reach it
        engine::Log::SetStderr(false);
        RegisterModules();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::PlayerPrefs::Open(dataDir.string());
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dataDir);
        engine::Log::SetStderr(true);
    }

    // n frames of the fixed 1/60 s headless step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1 / 60.f);
    }

    // A fighter's body: a staged object with the nine animation slots (each `slotSeconds` long,
    // playing once), a body box and its health. Add a brain and an attack, then FinishFighter.
    struct FighterBodySpec {
        engine::Vector3 at{0, 0, 0};
        float slotSeconds = 0.3f;
        int healthMax = 20;
    };
    engine::GameObject* FighterBody(const char* name, const FighterBodySpec& spec) {
        engine::GameObject* go = rt.CreateStagedObject(name);
        go->transform()->SetPosition(spec.at);
        auto* anim = go->AddComponent<engine::Animation>();
        for (const char* n : {"idle", "run", "hurt", "death", "roll", "a1", "a2", "a3", "a4"})
            anim->states.push_back({n, spec.slotSeconds, engine::WrapMode::Once, 1});
        go->AddComponent<engine::BoxCollider>()->size = {1, 2, 1};
        go->AddComponent<SCR_characterHealth>()->healthMax = spec.healthMax;
        return go;
    }
    // The body's character core, and the fighter made live.
    SCR_character* FinishFighter(engine::GameObject* go, float acceleration, float runSpeed = 0) {
        auto* c = go->AddComponent<SCR_character>();
        c->acceleration = acceleration;
        c->runSpeed = runSpeed;
        rt.MakeLive({go});
        return c;
    }

    // A live object carrying component T.
    template <class T>
    T* MakeLive(const std::string& name) {
        engine::GameObject* go = rt.CreateStagedObject(name);
        T* c = go->AddComponent<T>();
        rt.MakeLive({go});
        return c;
    }
};

}  // namespace bladebolt::testing
