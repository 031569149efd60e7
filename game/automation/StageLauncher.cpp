#include "game/automation/StageLauncher.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr const char* kFirstScene = "boot";
}  // namespace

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

// Index 0 is the menu, not a stage; -1 when `stage` is not in the game manager's list.
int StageLauncher::StageIndex() const {
    const std::vector<std::string>& names = SCR_main::sName();
    auto found = std::find(names.begin() + (names.empty() ? 0 : 1), names.end(), stage);
    if (found != names.end()) return static_cast<int>(found - names.begin());
    std::string known;
    for (size_t i = 1; i < names.size(); ++i) known += (i > 1 ? ", " : "") + names[i];
    Log::Error("--stage {}: no such stage (the stages are {})", stage, known);
    return -1;
}

void StageLauncher::Enter() {
    SCR_main* main = SCR_main::Instance().get();
    if (!main) Log::Error("--stage {}: the first scene has no game manager", stage);
    const int index = main ? StageIndex() : -1;
    if (index < 0) {
        Fail();
        return;
    }
    // The game starts as usual: the first scene hands over to the menu before the stage loads.
    const Runtime& rt = *runtime();
    if (rt.sceneName() == kFirstScene || rt.sceneLoadPending()) return;
    main->playerSelect = melee;
    SCR_main::level() = index;
    SCR_main::gotoScene() = stage;
    Log::Info("playing {} with the {} hero", stage, melee ? "melee" : "ranged");
    if (UIManager* ui = UIManager::Instance().get()) {
        // The gameplay screen loads the stage, shows its objective and counts down to the start.
        ui->SetSceneNameForScreen(GameScreen::Gameplay, stage);
        ui->SwitchToGameplay(false);
        phase_ = Phase::Done;
        runtime()->Destroy(gameObject());
        return;
    }
    // Content without screens: the stage starts on its first frame.
    main->LoadScene();
    phase_ = Phase::Loading;
}

void StageLauncher::StartWhenLoaded() {
    SCR_stage* current = SCR_stage::curStage().get();
    if (!current || runtime()->sceneName() != stage) return;
    phase_ = Phase::Done;
    current->StartStage();
    runtime()->Destroy(gameObject());
}

void StageLauncher::Fail() {
    phase_ = Phase::Failed;
    Application::Quit();
}

}  // namespace bladebolt
