/*
 * On each update a small state machine looks at which screen the interface shows and clicks the
 * control that moves the campaign on. Progress is counted when a click lands, so a control that is
 * still hidden is tried again on the next update. The outcome of a stage comes from GameOver and
 * its number from SCR_main; End stops the application. The pilot's object outlives scene loads,
 * and the state dump finds it again by name.
 */
#include "game/automation/CampaignPilot.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"
#include "game/core/SCR_main.h"
#include "game/ui/GameOver.h"
#include "game/ui/UIManager.h"

namespace bladebolt {

using namespace engine;

namespace {

// Installing and dumping both use this name, so the dump finds nothing if they differ.
constexpr const char* kPilotName = "CampaignPilot";
// Defeats on one stage before the demo stops trying.
constexpr int kMaxDefeatsPerStage = 3;

class CampaignPilot : public Behaviour {
    BB_COMPONENT(CampaignPilot)
  public:
    // Set while the object is still staged, before the first update can choose a hero.
    bool melee = true;

    void Update() override;
    void Dump(nlohmann::json& out) const;

  private:
    enum class Phase { Menus, Playing, Finished, GaveUp };
    static const char* PhaseName(Phase p);

    void OnMenus(UIManager& ui);
    void OnPlaying(UIManager& ui);
    void OnResult();
    void OnFinished();
    void End(Phase how);
    // Presses the control if it can be pressed now; false while it is hidden or covered.
    bool Press(const char* path) const;

    Phase phase = Phase::Menus;
    int stagesWon = 0;
    // Retries pressed on the current stage. The defeat that makes the pilot give up is not added,
    // so the dump then shows 2 after three losses.
    int defeats = 0;
};

const char* CampaignPilot::PhaseName(Phase p) {
    switch (p) {
        case Phase::Menus:
            return "menus";
        case Phase::Playing:
            return "playing";
        case Phase::Finished:
            return "finished";
        case Phase::GaveUp:
            return "gave up";
    }
    return "";
}

// Finished and GaveUp fall to the default case, so nothing more is clicked while the application
// shuts down.
void CampaignPilot::Update() {
    UIManager* ui = UIManager::Instance().get();
    if (!ui) return;
    switch (phase) {
        case Phase::Menus:
            OnMenus(*ui);
            break;
        case Phase::Playing:
            OnPlaying(*ui);
            break;
        default:
            break;
    }
}

// The error text is dropped because a failed click is normal here: the caller runs again on the
// next update.
bool CampaignPilot::Press(const char* path) const {
    UISystem* system = runtime()->GetSystem<UISystem>();
    std::string ignored;
    return system && system->ClickPath(path, ignored);
}

// The phase moves on with the hero click, not with Play, so the pilot keeps handling both menu
// screens until a campaign has been chosen.
void CampaignPilot::OnMenus(UIManager& ui) {
    if (ui.IsScreenActive(GameScreen::MainMenu)) {
        Press("MainMenu/Play");
    } else if (ui.IsScreenActive(GameScreen::CharacterSelection)) {
        if (Press(melee ? "CharacterSelection/Melee" : "CharacterSelection/Ranged")) {
            Log::Info("autoplay: a new campaign with the {} hero", melee ? "melee" : "ranged");
            phase = Phase::Playing;
        }
    }
}

void CampaignPilot::OnPlaying(UIManager& ui) {
    // Prompts first: they cover the screen below them.
    if (Press("Review/Later") || Press("VideoOffer/NoThanks")) return;
    if (ui.IsScreenActive(GameScreen::GameOver))
        OnResult();
    else if (ui.IsScreenActive(GameScreen::GameFinished))
        OnFinished();
}

void CampaignPilot::OnResult() {
    // Read before the click, so the log names the stage just played even if the click changes the
    // level.
    const int stage = SCR_main::level();
    if (!GameOver::playerWon()) {
        // With a limit of 3, defeats of 0 and 1 lead to a retry; at 2, 2 + 1 reaches the limit and
        // the pilot quits without pressing Retry.
        if (defeats + 1 >= kMaxDefeatsPerStage) {
            Log::Info("autoplay: stage {} lost {} times, giving up", stage, defeats + 1);
            End(Phase::GaveUp);
        } else if (Press("GameOver/Retry")) {
            // Counted after the click because this method runs on each update while the screen is
            // up; counting sooner would add the same loss many times.
            ++defeats;
            Log::Info("autoplay: stage {} lost, trying again", stage);
        }
        return;
    }
    // Continue shows once the victory panel has come in.
    if (Press("GameOver/Continue")) {
        ++stagesWon;
        defeats = 0;
        Log::Info("autoplay: stage {} won, on to the next", stage);
    }
}

void CampaignPilot::OnFinished() {
    if (!Press("GameFinished/MainMenu")) return;
    Log::Info("autoplay: campaign finished, {} stages won, total score {}", stagesWon,
              SCR_main::totalScore());
    End(Phase::Finished);
}

void CampaignPilot::End(Phase how) {
    phase = how;
    Application::Quit();
}

void CampaignPilot::Dump(nlohmann::json& out) const {
    out["phase"] = PhaseName(phase);
    out["stagesWon"] = stagesWon;
    out["defeats"] = defeats;
}

}  // namespace

// The object is staged first and made live last, so the hero is set before it runs. A hero option
// other than "ranged", an empty one included, means melee.
void InstallCampaignPilot(Runtime& rt, const GameOptions& options) {
    GameObject* go = rt.CreateStagedObject(kPilotName);
    auto* pilot = go->AddComponent<CampaignPilot>();
    pilot->melee = options.hero != "ranged";
    rt.DontDestroyOnLoad(go);
    rt.MakeLive({go});
}

void DumpCampaignPilotState(nlohmann::json& state) {
    GameObject* go = GameObject::Find(kPilotName);
    CampaignPilot* pilot = go ? go->GetComponent<CampaignPilot>() : nullptr;
    // Indexing the state creates the key, so this waits for the pilot check and "pilot" stays
    // absent without one.
    if (pilot) pilot->Dump(state["pilot"]);
}

}  // namespace bladebolt
