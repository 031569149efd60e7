/*
 * Runs one stage from load to result. Awake places the hero and the camera and measures the
 * bounds; StartStage allows pausing, turns spawning on and launches the countdown routine. The
 * stage ends through StageFinish, or through PlayerDefeated, from which Revive can lead back into
 * play. The current stage, the bounds and the pause and finish flags live in GameState, so the
 * static entry points go through curStage(). The time scale is shared with HitStop, and PauseEvent
 * cancels a freeze before it sets the scale.
 */
#include "game/stage/SCR_stage.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/camera/SCR_camStage.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterControl.h"
#include "game/core/MusicPlayer.h"
#include "game/core/SCR_main.h"
#include "game/core/StageScreens.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/StageBounds.h"

namespace bladebolt {

using namespace engine;

// The enemy registry, the freeze and the references to camera, player and SCR_main stay at their
// defaults; Awake fills in those three.
SCR_stage::SCR_stage(const SCR_stage& o)
    : Behaviour(o),
      stageTimer(o.stageTimer),
      startTimer(o.startTimer),
      timer(o.timer),
      startingTimer(o.startingTimer),
      dieByTimer(o.dieByTimer),
      stageCamera(o.stageCamera),
      skyBoxMaterial(o.skyBoxMaterial),
      optionPos(o.optionPos) {}

void SCR_stage::Awake() {
    curStage() = this;
    // These flags sit in GameState rather than in this object, so without the reset a new stage
    // could inherit the last one's pause or finish.
    stageIsFinished() = false;
    main = SCR_main::Instance();
    pauseAllowed() = false;
    paused() = false;
    startingTimer = timer;

    Runtime& rt = *runtime();
    GameObject* camObj = stageCamera
                             ? rt.Instantiate(*stageCamera, Vector3::zero(), Quaternion::identity())
                             : nullptr;

    Vector3 spawn = Vector3::zero();
    if (GameObject* spawnPoint = GameObject::Find("SpawnPointPlayer")) {
        Vector3 p = spawnPoint->transform()->position();
        // The marker's height is dropped: one at (4, 1.5, -2) puts the hero at (4, 0, -2).
        spawn = {p.x, 0, p.z};
        rt.Destroy(spawnPoint);
    }
    GameObject* hero = nullptr;
    if (main) {
        const Ref<GameObject>& heroTemplate =
            main->playerSelect ? main->playerObj1 : main->playerObj2;
        if (heroTemplate) hero = rt.Instantiate(*heroTemplate, spawn, Quaternion::identity());
    }
    player = hero ? hero->GetComponent<SCR_character>() : nullptr;

    SetupStageSize();

    cam = camObj ? camObj->GetComponent<SCR_camStage>() : nullptr;
    if (cam) {
        cam->SetTarget(hero ? hero->transform() : nullptr);
        cam->InitiateStage(0);
    }
    if (skyBoxMaterial)
        if (RenderSystem* render = GetOrAddSystemOf<RenderSystem>(*this))
            render->settings().skybox = skyBoxMaterial;
    if (SCR_main::hCursor()) Cursor::SetVisible(false);
}

void SCR_stage::SetupStageSize() {
    std::vector<GameObject*> cornerObjects = GameObject::FindGameObjectsWithTag("StageCorner");
    std::vector<Vector3> corners;
    corners.reserve(cornerObjects.size());
    for (GameObject* c : cornerObjects) {
        corners.push_back(c->transform()->position());
        runtime()->Destroy(c);
    }
    StageBounds bounds = MeasureStage(corners);
    sX() = bounds.x;
    sZ() = bounds.z;
}

void SCR_stage::Start() {
    if (main && main->useMobileController) main->ActivateGameplayController();
}

void SCR_stage::Update() {
    // Runs before the pauseAllowed() check, because a freeze may still be on when the stage
    // finishes and has to run out. It counts unscaled time, as the scaled delta is 0 during a
    // freeze.
    hitStop.Tick(Time::unscaledDeltaTime(), paused());
    if (!pauseAllowed()) return;
    // "Pause" is the touch kit's button and the gamepad's start button alike.
    bool pressed = Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown("Pause");
    if (pressed) PauseEvent(!paused());
}

void SCR_stage::OnApplicationPause(bool appPaused) {
    // pauseAllowed() stays true while the revival offer is up after a defeat, so the finished flag
    // is what keeps a switch to the background from pausing then.
    if (appPaused && pauseAllowed() && !stageIsFinished()) PauseEvent(true);
}

void SCR_stage::HitStopFor(float seconds) {
    if (curStage() && SCR_main::HitStopOn()) curStage()->hitStop.Request(seconds, paused());
}

void SCR_stage::KickCamera(float strength) {
    if (curStage() && curStage()->cam && SCR_main::ShakeOn()) curStage()->cam->Kick(strength);
}

void SCR_stage::OnDestroy() {
    // A freeze must not outlive its stage.
    if (hitStop.active() && !paused()) Time::SetTimeScale(1);
    if (main) main->DisactivateGameplayController();
    // Nothing may start or pause a stage that has gone.
    if (curStage().get() == this) curStage() = nullptr;
}

SCR_characterControl* SCR_stage::PlayerControl() const {
    return player ? player->GetComponent<SCR_characterControl>() : nullptr;
}

void SCR_stage::StartStage() {
    Log::Warning("Starting Stage");
    if (cam) cam->InitiateStage(1);
    startTimer = true;
    pauseAllowed() = true;
    SCR_enemySpawner::spawnOn() = true;
    if (MusicPlayer::Instance() && SCR_main::Instance())
        MusicPlayer::Instance()->PlayStinger(SCR_main::Instance()->stageStartStinger);
    SCR_characterControl* control = PlayerControl();
    if (control && player) {
        bool mobile = main && main->useMobileController;
        // Without touch controls the melee hero aims with the mouse, so it shows a reticle too.
        control->ReticleOn(player->melee ? !mobile : true);
    }
    StartRoutine("timerUpdate", TimerUpdate());
    if (control) control->InitAutoAttack();
}

// Loops until stopped by name and merely waits while either flag is off. It subtracts scaled time,
// so a pause or a freeze holds the clock. With 0.01 s left and a frame of 0.02 s the timer falls
// to -0.01, the hero is killed and both flags drop, which keeps the next frame from killing again.
Routine SCR_stage::TimerUpdate() {
    for (;;) {
        if (stageTimer && startTimer) {
            timer -= Time::deltaTime();
            if (timer <= 0) {
                // Set before the kill, so that it already holds if the death is handled within
                // Kill.
                dieByTimer = true;
                if (player) player->Kill();
                stageTimer = false;
                startTimer = false;
                Log::Info("timer reached 0!");
            }
        }
        co_await NextFrame{};
    }
}

// Does nothing when the state already matches, so Revive and OnDefeatAnswer can pass false without
// knowing whether the stage is paused; the time scale is then left alone too.
void SCR_stage::PauseEvent(bool com) {
    if (paused() == com) return;
    paused() = com;
    hitStop.Cancel();
    if (main) main->ShowGameplayController(!com);
    if (com) {
        if (SCR_main::hCursor()) Cursor::SetVisible(true);
        if (StageScreens* screens = StageScreens::Current()) screens->ShowPause(true);
        Time::SetTimeScale(0);
    } else {
        if (SCR_main::hCursor()) Cursor::SetVisible(false);
        Time::SetTimeScale(1);
        // Unpausing with the pause key must not leave the panel up over a running stage.
        if (StageScreens* screens = StageScreens::Current()) screens->ShowPause(false);
    }
}

SCR_character* SCR_stage::GetPlayer() {
    return curStage() ? curStage()->player.get() : nullptr;
}

void SCR_stage::RegisterSpawnedEnemy(SCR_enemyAI* enemy) {
    if (curStage()) curStage()->currentEnemies.emplace_back(enemy);
}

// Removes the first entry for the enemy and returns at once, since the erase invalidates the
// iterator. An enemy registered twice needs two calls; an unknown one changes nothing.
void SCR_stage::UregisterSpawnedEnemy(SCR_enemyAI* enemy) {
    if (!curStage()) return;
    auto& list = curStage()->currentEnemies;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == enemy) {
            list.erase(it);
            return;
        }
}

void SCR_stage::PlayerDefeated() {
    if (!curStage()) return;
    for (const Ref<SCR_enemyAI>& e : curStage()->GetAllSpawnedEnemies())
        if (e) e->PlayerDefeated();
    if (SCR_main::Instance()) SCR_main::Instance()->ShowGameplayController(false);
    // Holds the clock while the offer is open; the routine itself keeps running.
    curStage()->stageTimer = false;
    stageIsFinished() = true;
    if (StageScreens* screens = StageScreens::Current()) {
        // The answer arrives through a callback, so it carries a reference to the stage that asked
        // instead of looking up curStage() again, which may by then be another stage or null.
        Ref<SCR_stage> stage = curStage();
        screens->OfferRevival([stage](bool rewarded) {
            if (stage) stage->OnDefeatAnswer(rewarded);
        });
    }
}

void SCR_stage::OnDefeatAnswer(bool rewarded) {
    if (rewarded) {
        Revive();
        return;
    }
    GameState::Current().playerWon = false;
    // The offer may be turned down while the stage is paused; the result screen never opens
    // over a paused stage, and with it up the pause input has nothing left to pause.
    PauseEvent(false);
    pauseAllowed() = false;
    if (StageScreens* screens = StageScreens::Current()) screens->ShowResult();
}

void SCR_stage::Revive() {
    // Ends the old countdown loop, which a defeat leaves alive, before a fresh one starts below,
    // so that two loops never share the clock.
    StopRoutine("timerUpdate");
    if (dieByTimer) {
        // Killed by the clock: the full time again. Killed by enemies: the time that was left.
        dieByTimer = false;
        // With a 60 s clock, running out gives 60 again, while a death to enemies at 12.5 leaves
        // 12.5.
        timer = startingTimer;
    }
    if (SCR_main::Instance()) SCR_main::Instance()->ShowGameplayController(true);
    PauseEvent(false);
    stageTimer = true;
    startTimer = true;
    if (player) player->Revive();
    if (MusicPlayer::Instance() && SCR_main::Instance())
        MusicPlayer::Instance()->PlayStinger(SCR_main::Instance()->revivalStinger);
    for (const Ref<SCR_enemyAI>& e : GetAllSpawnedEnemies())
        if (e) e->PlayerRevived();
    stageIsFinished() = false;
    StartRoutine("timerUpdate", TimerUpdate());
    if (StageScreens* screens = StageScreens::Current()) screens->ShowRevived();
}

void SCR_stage::EnteredPortal() {
    for (const Ref<SCR_enemyAI>& e : GetAllSpawnedEnemies())
        if (e) e->PlayerDefeated();
    StageFinish();
}

void SCR_stage::StageFinish() {
    // A won stage keeps its clock no longer: left running it would reach 0 behind the result
    // screen and turn the victory into a defeat.
    StopRoutine("timerUpdate");
    stageTimer = false;
    startTimer = false;
    pauseAllowed() = false;
    if (main) main->ShowGameplayController(false);
    if (SCR_characterControl* control = PlayerControl()) control->ReticleOn(false);
    if (player) {
        player->AttackCancel();
        player->speed[1] = Vector3::zero();
        player->PlayAnim(AnimSlot::Idle);
    }
    // The win is recorded and the progress saved before the result screen opens.
    stageIsFinished() = true;
    GameState::Current().playerWon = true;
    if (SCR_main::Instance()) SCR_main::Instance()->AdvanceAndSaveCampaignProgress();
    if (StageScreens* screens = StageScreens::Current()) screens->ShowResult();
}

}  // namespace bladebolt
