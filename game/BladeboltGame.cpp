// How the game takes over the program's start-up: its component types, the command line's
// choice of controls, hero and stage, the bot, and its members of the state dump.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/BladeboltGame.h"
#include "game/GameTypes.h"
#include "game/ads/AdsStateDump.h"
#include "game/automation/Autoplay.h"
#include "game/automation/CampaignPilot.h"
#include "game/automation/GameStateDump.h"
#include "game/automation/StageLauncher.h"
#include "game/automation/StageSceneCheck.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SCR_main.h"

namespace bladebolt {

using namespace engine;

namespace {

constexpr const char* kFirstScene = "boot";
constexpr int kExitUnknownStage = 2;

// --touch overrides the content's choice before the game manager wakes and acts on it.
void UseTouchControls(Runtime& rt) {
    rt.SetSceneBuilder([&rt](const std::string& name, std::vector<GameObject*>& roots) {
        Content::BuildScene(rt, name, roots);
        if (name != kFirstScene) return;
        for (GameObject* root : roots)
            if (auto* main = root->GetComponent<SCR_main>()) main->useMobileController = true;
    });
}

StageLauncher* AddLauncher(Runtime& rt, const GameOptions& options) {
    GameObject* go = rt.CreateStagedObject("StageLauncher");
    auto* launcher = go->AddComponent<StageLauncher>();
    launcher->stage = options.stage;
    launcher->melee = options.hero != "ranged";
    rt.DontDestroyOnLoad(go);
    rt.MakeLive({go});
    return launcher;
}

class BladeboltGame final : public GamePlugin {
  public:
    explicit BladeboltGame(const GameOptions& options) : options_(options) {}

    void RegisterTypes(TypeRegistry& registry) override { RegisterGameTypes(registry); }
    void ValidateContent() override { CheckStageScenes(); }

    void OnStartup(Runtime& rt) override {
        const GameOptions& options = options_;
        if (options.touch) UseTouchControls(rt);
        if (!options.stage.empty()) launcher_ = AddLauncher(rt, options);
        if (!options.autoplay) return;
        // The bot fights whatever stage is started; without a stage or a script to lead the way
        // the pilot takes it through the whole campaign.
        InstallAutoplay(rt, options);
        if (options.stage.empty() && !options.scripted) InstallCampaignPilot(rt, options);
    }

    void DumpState(nlohmann::json& state) override {
        DumpGameState(state);
        DumpAdsState(state);
        DumpAutoplayState(state);
        DumpCampaignPilotState(state);
    }

    int ExitCode() const override {
        return launcher_ && launcher_->failed() ? kExitUnknownStage : 0;
    }

    bool RecordsReplays() const override { return PlayerSettings::Load().recordReplays; }

  private:
    GameOptions options_;
    Ref<StageLauncher> launcher_;
};

}  // namespace

std::unique_ptr<GamePlugin> CreateBladeboltGame(const GameOptions& options) {
    return std::make_unique<BladeboltGame>(options);
}

}  // namespace bladebolt
