#pragma once
// The stage controller: builds the stage around the chosen hero, starts it when the countdown
// ends, handles pausing, keeps the registry of living enemies, counts the stage timer down and
// ends the stage in victory or defeat (with a revival for a watched video).
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "game/core/GameState.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/HitStop.h"

namespace bladebolt {

class SCR_camStage;
class SCR_character;
class SCR_characterControl;
class SCR_main;

class SCR_stage : public engine::Behaviour {
    BB_COMPONENT(SCR_stage)
  public:
    SCR_stage() = default;
    // A copy starts with an empty enemy registry.
    SCR_stage(const SCR_stage& o);

    bool stageTimer = false;
    bool startTimer = false;
    float timer = 60;
    float startingTimer = 0;
    bool dieByTimer = false;
    engine::Ref<engine::GameObject> stageCamera;
    std::shared_ptr<engine::Material> skyBoxMaterial;
    static std::array<int, 2>& sX() { return GameState::Current().stage.sX; }
    static std::array<int, 2>& sZ() { return GameState::Current().stage.sZ; }
    engine::Ref<SCR_camStage> cam;
    engine::Ref<SCR_character> player;
    engine::Ref<SCR_main> main;
    static bool& pauseAllowed() { return GameState::Current().stage.pauseAllowed; }
    static bool& paused() { return GameState::Current().stage.paused; }
    static bool& stageIsFinished() { return GameState::Current().stage.stageIsFinished; }
    engine::Vector2 optionPos{0, 0};
    std::vector<engine::Ref<SCR_enemyAI>> currentEnemies;
    static engine::Ref<SCR_stage>& curStage() { return GameState::Current().stage.curStage; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Losing the focus or going to the background pauses a running stage; coming back leaves it
    // paused(), for the player to resume.
    void OnApplicationPause(bool appPaused) override;

    void StartStage();
    void PauseEvent(bool com);
    static SCR_character* GetPlayer();
    static void RegisterSpawnedEnemy(SCR_enemyAI* enemy);
    static void UregisterSpawnedEnemy(SCR_enemyAI* enemy);
    // A copy: enemies may unregister while a caller walks it.
    std::vector<engine::Ref<SCR_enemyAI>> GetAllSpawnedEnemies() const { return currentEnemies; }
    static void PlayerDefeated();
    void AllEnemiesDefeated() { StageFinish(); }
    void EnteredPortal();
    // The defeat callback: the screen manager answers whether the player watched the video.
    void OnDefeatAnswer(bool rewarded);

    // The feel of a heavy blow, when the player has it on: a short freeze of the whole game, and
    // a kick of the camera.
    static void HitStopFor(float seconds);
    static void KickCamera(float strength);
    bool hitStopActive() const { return hitStop.active(); }

  private:
    void SetupStageSize();
    void Revive();
    void StageFinish();
    engine::Routine TimerUpdate();
    SCR_characterControl* PlayerControl() const;

    HitStop hitStop;
};

}  // namespace bladebolt
