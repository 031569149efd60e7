#include "game/automation/StageLauncher.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

void StageLauncher::Update() {
    switch (phase_) {
        case Phase::WaitingForMenu:
            Enter();
            break;
        case Phase::Loading:
            StartWhenLoaded();
            break;
        default:
            break;
    }
}

void StageLauncher::Enter() {
    SCR_main* main = SCR_main::Instance.get();
    if (!main) {
        Log::Error("--stage {}: the first scene has no game manager", stage);
        Fail();
        return;
    }
    const std::vector<std::string>& names = SCR_main::sName;
    auto found = std::find(names.begin(), names.end(), stage);
    // Index 0 is the menu, not a stage.
    if (found == names.end() || found == names.begin()) {
        std::string known;
        for (size_t i = 1; i < names.size(); ++i) known += (i > 1 ? ", " : "") + names[i];
        Log::Error("--stage {}: no such stage (the stages are {})", stage, known);
        Fail();
        return;
    }
    // The game starts as usual and reaches its menu first.
    if (Runtime::Current()->sceneName() != names.front()) return;
    main->playerSelect = melee;
    SCR_main::level = static_cast<int>(found - names.begin());
    SCR_main::gotoScene = stage;
    main->LoadScene();
    phase_ = Phase::Loading;
}

void StageLauncher::StartWhenLoaded() {
    SCR_stage* current = SCR_stage::curStage.get();
    if (!current || Runtime::Current()->sceneName() != stage) return;
    phase_ = Phase::Done;
    current->StartStage();
    Runtime::Current()->Destroy(gameObject());
}

void StageLauncher::Fail() {
    phase_ = Phase::Failed;
    Application::Quit();
}

}  // namespace bladebolt
