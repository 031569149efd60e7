#pragma once
// Shared set-up of the game's tests: the engine's and the game's types with the shipped content's
// settings (as the program has them), a runtime (with the game state of a run that has just
// begun) and a private preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/EngineModules.h"
#include "game/GameModule.h"
#include "game/characters/SCR_characterControl.h"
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
    static const std::unique_ptr<engine::GameModule> game = CreateGameModule({});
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
        ("bb-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine::Runtime rt;

    void SetUp() override {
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
