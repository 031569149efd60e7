// Start-up, actions and the engaged update of an enemy.
#include "game/enemies/SCR_enemyAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/core/SCR_main.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kDyingSeconds = 1.25f;
constexpr float kVanishSeconds = 0.55f;
}  // namespace

void SCR_enemyAI::StartUp() {
    character = GetComponent<SCR_character>();
    health = GetComponent<SCR_characterHealth>();
    myCollider = GetComponent<BoxCollider>();
    player = SCR_stage::GetPlayer();
    if (!character) return;
    // This runs before attackFreq is filled, which works because noticing the hero leads to a
    // chase and not to a wind-up.
    CheckPlayerDistance(DistanceCheck::Notice);  // spawned next to the hero: engaged at once
    aggression = Mathf::Clamp(aggression, 1, 5);
    // Draws again until it hits a free marker, so each free one is equally likely.
    attackFreq[0] = 2.8f - static_cast<float>(aggression - 1) * 0.7f;
    attackFreq[1] = attackFreq[0] + 0.55f;
    if (alerted && player) {
        character->SetRotAngle(player->transform()->position());
    } else {
        character->SetPatrolSpeed(true);
        character->SetRotAngleEx(Random::Range(0.0f, 360.0f));
        SetPatrolAction(EnemyAction::Stand);
        // The first stand lasts only what is left of it.
        actionCounter = actionLimit * 0.7f;
    }
    character->SetRotTarget();
    // Takes the target rotation over directly, so the enemy starts out facing its heading.
    transform()->SetRotation(character->rotTarget);
}

void SCR_enemyAI::Update() {
    if (SCR_stage::stageIsFinished() || !character) {
        windUpMarker.Hide();
        return;
    }
    // Ends the start-up protection once. The outer test keeps this from clearing invulnerable
    // again later, when something else may have set it.
    if (startUpCD > 0) {
        startUpCD = Mathf::MoveTowards(startUpCD, 0, Time::deltaTime());
        if (startUpCD == 0) character->invulnerable = false;
    }
    if (alerted) {
        UpdateAction();
    } else {
        UpdatePatrol();
        CheckPlayerDistance(DistanceCheck::Notice);
    }
}

// Distance on the ground plane, ignoring height. The caller must have checked that player is set.
float SCR_enemyAI::PlayerDistance() const {
    Vector3 a = transform()->position();
    Vector3 b = player->transform()->position();
    return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

// Reach of the attack type in use. Without the matching component it is 0, and since no distance
// is below 0 the enemy never gets in reach to wind up.
float SCR_enemyAI::AttackRange() const {
    if (character->melee)
        return character->characterMelee ? character->characterMelee->attackRange : 0.0f;
    return character->characterRanged ? character->characterRanged->attackRange : 0.0f;
}

void SCR_enemyAI::CheckPlayerDistance(DistanceCheck com) {
    if (!player) return;
    float d = PlayerDistance();
    float range = AttackRange();
    if (com == DistanceCheck::Notice) {
        if (player->stunned != Stun::Dead && d < detectRange) {
            alerted = true;
            character->SetPatrolSpeed(false);
            SetAction(EnemyAction::Chase);
        }
    } else if (com == DistanceCheck::InReach) {
        // Winding up starts well inside the range but is given up only at the full range, so a
        // hero on the border does not make the enemy flicker between the two. With a melee range
        // of 2 it starts below 1.8 and breaks off at 2.
        if (d < range * (character->melee ? 0.9f : 0.8f)) {
            SetAction(EnemyAction::WindUp);
            // After a chase or pause only the last part of the wind-up is left.
            actionCounter = actionLimit * 0.7f;
        }
    } else if (com == DistanceCheck::OutOfReach) {
        if (d >= range) SetAction(EnemyAction::Chase);
    }
}

// Switches the action, restarts its clock and sets the animation, speed and time limit that go
// with it. Callers that want a head start must write actionCounter afterwards, because it is
// zeroed here.
void SCR_enemyAI::SetAction(EnemyAction com) {
    // With the hero down no new attack is prepared; the enemy stands idle until PlayerRevived
    // sends it chasing.
    if (com == EnemyAction::WindUp && playerDefeated) com = EnemyAction::Idle;
    action = com;
    actionCounter = 0;
    if (com != EnemyAction::WindUp) windUpMarker.Hide();
    if (!character) return;
    switch (com) {
        case EnemyAction::Chase:
            actionLimit = Random::Range(4.0f, 6.0f);
            character->PlayAnim(AnimSlot::Run);
            break;
        case EnemyAction::Pause:
            actionLimit = Random::Range(0.5f, 0.85f);
            character->PlayAnim(AnimSlot::Idle);
            character->speed[1] = Vector3::zero();
            break;
        case EnemyAction::WindUp:
            character->PlayAnim(AnimSlot::Idle);
            character->speed[1] = Vector3::zero();
            actionLimit = aggression > 4 ? 0.1f : Random::Range(attackFreq[0], attackFreq[1]);
            break;
        case EnemyAction::Attack:
            // The aim is stored before the attack starts, so it is the hero's position at the end
            // of the wind-up.
            if (player) character->attackPoint = player->transform()->position();
            character->AttackStart();
            break;
        case EnemyAction::Idle:
            character->PlayAnim(AnimSlot::Idle);
            character->speed[1] = Vector3::zero();
            break;
        default:
            break;
    }
}

void SCR_enemyAI::UpdateAction() {
    if (player) character->SetRotAngle(player->transform()->position());
    actionCounter += Time::deltaTime();
    switch (action) {
        case EnemyAction::Chase:
            // Set anew every frame because the heading follows the hero.
            character->speed[1] = character->dir * character->runSpeed;
            UpdateEngagedMove(EnemyAction::Pause);
            break;
        case EnemyAction::Pause:
            UpdateEngagedMove(EnemyAction::Chase);
            break;
        case EnemyAction::WindUp:
            character->SetRotTarget();
            if (actionCounter >= actionLimit) SetAction(EnemyAction::Attack);
            CheckPlayerDistance(DistanceCheck::OutOfReach);
            // The lines above may have changed the action. Without this second look the marker
            // that SetAction has just hidden would show again.
            if (action == EnemyAction::WindUp)
                windUpMarker.Show(transform(), actionLimit > 0 ? actionCounter / actionLimit : 1);
            break;
        case EnemyAction::Dying:
            // The body lies for 1.25 seconds, then blinks for 0.55 before it is destroyed, 1.8
            // seconds in all.
            if (actionCounter >= kDyingSeconds) {
                action = EnemyAction::Vanishing;
                actionCounter = 0;
                character->StartFlash(FlashType::Blink, 1000);
                // Lying bodies no longer block anyone.
                if (myCollider) myCollider->SetIsTrigger(true);
            }
            break;
        case EnemyAction::Vanishing:
            if (actionCounter >= kVanishSeconds) SCR_main::DestroyObj(gameObject());
            break;
        // Attack and Idle have no time limit here; they last until a call from elsewhere changes
        // the action.
        default:
            break;
    }
}

// Shared by chase and pause, which alternate when their time runs out. The reach check comes last,
// so a wind-up wins over the switch made just before it.
void SCR_enemyAI::UpdateEngagedMove(EnemyAction next) {
    if (actionCounter >= actionLimit) SetAction(next);
    character->SetRotTarget();
    CheckPlayerDistance(DistanceCheck::InReach);
}

void SCR_enemyAI::Damage() {
    if (alerted) return;
    if (character) character->SetPatrolSpeed(false);
    alerted = true;
}

// Starts the death sequence, which UpdateAction times. That runs only for an alerted enemy, so one
// killed while on patrol needs Damage to be called as well.
void SCR_enemyAI::Kill() {
    if (deathObj)
        runtime()->Instantiate(*deathObj, transform()->position(), transform()->rotation());
    SCR_main::score() += points;
    windUpMarker.Hide();
    action = EnemyAction::Dying;
    actionCounter = 0;
}

void SCR_enemyAI::PlayerDefeated() {
    // Set before the early return and even during an attack, so that a later wind-up turns into
    // Idle.
    playerDefeated = true;
    // A dying enemy is left alone, or Idle would replace its death sequence and the body would
    // never be removed.
    if (!health || health->health <= 0 || !character) return;
    character->StopFlash();
    if (!character->attacking) SetAction(EnemyAction::Idle);
}

void SCR_enemyAI::PlayerRevived() {
    playerDefeated = false;
    // The health test keeps a dying enemy from getting up to chase.
    if (health && health->health > 0) SetAction(EnemyAction::Chase);
}

}  // namespace bladebolt
