// Headings, animation slots, attacks, rolls and the hurt, death and revival of a character.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterControl.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

// Only stores the heading in dir and rotAngle. The body does not turn until SetRotTarget or
// RollStart copies rotAngle into rotTarget, which UpdateMovement then eases toward.
void SCR_character::SetRotAngle(const Vector3& destination) {
    Vector3 p = transform()->position();
    // The destination's height stays in the difference: callers aim at ground points.
    dir = (destination - Vector3{p.x, 0, p.z}).normalized();
    // Converts to the heading SetRotTarget expects, where 0 looks along +z and 90 along +x.
    rotAngle = 90 - SCR_main::GetAngle({p.x, p.z}, {destination.x, destination.z});
}

// Unlike SetRotAngle, this also sets the turn target at once, and it derives dir from it: an angle
// of 90 gives a dir of (1, 0, 0).
void SCR_character::SetRotAngleEx(float angle) {
    rotAngle = angle;
    SetRotTarget();
    dir = rotTarget * Vector3::forward();
    // Turning forward about the up axis keeps it level, so this only removes a stray height and
    // restores unit length, which RollStart relies on for its speed.
    if (!Mathf::Approximately(dir.y, 0)) {
        dir.y = 0;
        dir.Normalize();
    }
}

void SCR_character::SetRandomRotAngle() {
    SetRotAngleEx(Random::Range(0.0f, 360.0f));
}

void SCR_character::SetRotTarget() {
    rotTarget = Quaternion::AngleAxis(rotAngle, Vector3::up());
}

// A slot without a state is ignored and leaves anim as it was. A negative number from PlayAnimSlot
// becomes a huge index and is dropped by the same check.
void SCR_character::PlayAnim(AnimSlot com) {
    const size_t slot = SlotIndex(com);
    if (!characterAnimation || slot >= animArray.size()) return;
    const std::string& state = animArray[slot];
    float blend = slot < animBlendSpeed.size() ? animBlendSpeed[slot] : 0.0f;
    // The ranged hero's running rapid fire carries on instead of restarting.
    bool rapidFireGoesOn = com == AnimSlot::RunAttack2 && !melee && anim == AnimSlot::RunAttack2;
    // Attacks, hurt and unblended slots start from their first frame, so a second hit shows again.
    // With the blend times set in Awake, idle, run and death are not rewound.
    if (!rapidFireGoesOn &&
        (slot > SlotIndex(AnimSlot::Roll) || com == AnimSlot::Hurt || blend == 0))
        characterAnimation->Rewind(state);
    if (blend > 0)
        characterAnimation->CrossFade(state, blend);
    else
        characterAnimation->Play(state);
    // Set last, because the rapid fire test above needs the slot that was playing before this
    // call.
    anim = com;
}

void SCR_character::AttackStart() {
    if (rolling != RollPhase::None || stunned != Stun::Free) return;
    if (melee) {
        if (characterMelee) characterMelee->AttackStart();
    } else if (characterRanged) {
        characterRanged->AttackStart();
    }
}

// Has no check of roll or stun, so RollStart and Revive can clear an attack in any state.
void SCR_character::AttackCancel() {
    attacking = false;
    if (melee) {
        if (characterMelee) characterMelee->AttackCancel();
    } else if (characterRanged) {
        characterRanged->AttackCancel();
    }
}

// The roll lasts only while its animation plays: UpdateMovement resets rolling once the Roll slot
// stops. After rollSlowTime it zeroes the target speed, and acceleration brakes the body.
void SCR_character::RollStart() {
    if (rolling != RollPhase::None || stunned != Stun::Free) return;
    AttackCancel();
    rolling = RollPhase::Fast;
    rollCounter = 0;
    // A roll starts at full speed, with no acceleration.
    speed[1] = dir * rollSpeed;
    speed[0] = speed[1];
    rotTarget = Quaternion::AngleAxis(rotAngle, Vector3::up());
    PlayAnim(AnimSlot::Roll);
    if (SND_roll) SND_roll->PlaySound();
    if (rollDustObj)
        runtime()->Instantiate(*rollDustObj, transform()->position(), transform()->rotation());
}

// Only enemies are stunned; UpdateAnimation frees them when the hurt animation ends and sends them
// back to the chase. The hero can still attack or roll.
void SCR_character::Hurt() {
    StartFlash(FlashType::Timer, 2);
    PlayAnim(AnimSlot::Hurt);
    if (!isPlayer) stunned = Stun::Hit;
    speed[1] = Vector3::zero();
}

// Relies on values that ChooseSide fills for enemies only. A runSpeed of 4 is stored as {4, 2}, so
// patrolling uses 2.
void SCR_character::SetPatrolSpeed(bool com) {
    constexpr size_t run = SlotIndex(AnimSlot::Run);
    if (animArray.size() <= run || !characterAnimation) return;
    float alertAnimSpeed = animSpeed.size() > run ? animSpeed[run] : 1.0f;
    characterAnimation->SetSpeed(animArray[run], com ? runAnimSpeedPatrol : alertAnimSpeed);
    runSpeed = runSpeedArray[com ? 1 : 0];
}

// Dead does not wear off as Hit does; in this class only Revive sets it back to Free.
void SCR_character::Kill() {
    StartFlash(FlashType::Timer, 2);
    PlayAnim(AnimSlot::Death);
    stunned = Stun::Dead;
    speed[1] = Vector3::zero();
    if (powerBoost > 0) PowerBoostEnd();
    if (isPlayer) {
        if (cc) {
            cc->controlActive = false;
            cc->ReticleOn(false);
        }
        SCR_stage::PlayerDefeated();
        return;
    }
    KillEnemy();
}

void SCR_character::KillEnemy() {
    GameObject* controller = GameObject::FindWithTag("GameController");
    SCR_enemySpawner* spawner = controller ? controller->GetComponent<SCR_enemySpawner>() : nullptr;
    if (spawner) spawner->enemyTotal -= 1;
    SCR_stage::UregisterSpawnedEnemy(ai.get());
    if (ai) ai->Kill();
    // The wave is over only when nobody is left alive and the stock is exactly 0; with 3 still in
    // stock, the last death on the field ends here.
    if (!spawner || spawner->enemyTotal > 0 || spawner->enemyStock != 0) return;
    // Clearing the flag first means the boss's spawner is switched on once, and the stage is not
    // yet reported as won.
    if (spawner->enemyBossFight) {
        spawner->enemyBossFight = false;
        if (GameObject* boss = GameObject::FindWithTag("Boss"))
            if (auto* bossSpawner = boss->GetComponent<SCR_enemySpawner>())
                bossSpawner->SetEnabled(true);
        return;
    }
    SCR_enemySpawner::spawnOn() = false;
    if (SCR_stage::curStage()) SCR_stage::curStage()->AllEnemiesDefeated();
}

// Enemies have no cc and skip the control steps. The stun is cleared before control returns, since
// AttackStart and RollStart refuse to act while it lasts.
void SCR_character::Revive() {
    if (cc) cc->Revive();
    PlayAnim(AnimSlot::Idle);
    AttackCancel();
    stunned = Stun::Free;
    if (cc) {
        cc->controlActive = true;
        cc->ReticleOn(true);
    }
}

}  // namespace bladebolt
