#pragma once
// Shared set-up of the game's tests: the engine's and the game's types with the shipped content's
// settings (as the program has them), a runtime, a private preference store, and the game-wide
// statics back at their start-of-run values.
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
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/GameFinished.h"
#include "game/ui/GameOver.h"
#include "game/ui/UIManager.h"

namespace bladebolt::testing {

// Every module's types and the game's, the layer names and the program's identity, through the
// same function the program and the benchmarks use.
inline void RegisterModules() {
    static const std::unique_ptr<engine::GameModule> game = CreateGameModule({});
    ASSERT_EQ(engine::RegisterModules(BB_SOURCE_CONTENT_DIR, *game), "");
}

inline void ResetGameStatics() {
    SCR_stage::curStage = nullptr;
    SCR_stage::sX = {0, 0};
    SCR_stage::sZ = {0, 0};
    SCR_stage::paused = false;
    SCR_stage::pauseAllowed = false;
    SCR_stage::stageIsFinished = false;
    SCR_characterControl::useTouchController = false;
    SCR_enemySpawner::spawnOn = false;
    GameOver::playerWon = false;
    GameFinished::playerWon = false;
    UIManager::Instance = nullptr;
}

struct GameTest : ::testing::Test {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("bb-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine::Runtime rt;

    void SetUp() override {
        engine::Log::SetStderr(false);
        RegisterModules();
        ResetGameStatics();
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
