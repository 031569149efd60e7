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
    CheckPlayerDistance(0);  // spawned next to the hero: engaged at once
    aggression = Mathf::Clamp(aggression, 1, 5);
    attackFreq[0] = 2.8f - static_cast<float>(aggression - 1) * 0.7f;
    attackFreq[1] = attackFreq[0] + 0.55f;
    if (alerted && player) {
        character->SetRotAngle(player->transform()->position());
    } else {
        character->SetPatrolSpeed(true);
        character->SetRotAngleEx(Random::Range(0.0f, 360.0f));
        SetPatrolAction(0);
        // The first stand lasts only what is left of it.
        actionCounter = actionLimit * 0.7f;
    }
    character->SetRotTarget();
    transform()->SetRotation(character->rotTarget);
}

void SCR_enemyAI::Update() {
    if (SCR_stage::stageIsFinished() || !character) {
        windUpMarker.Hide();
        return;
    }
    if (startUpCD > 0) {
        startUpCD = Mathf::MoveTowards(startUpCD, 0, Time::deltaTime());
        if (startUpCD == 0) character->invulnerable = false;
    }
    if (alerted) {
        UpdateAction();
    } else {
        UpdatePatrol();
        CheckPlayerDistance(0);
    }
}

float SCR_enemyAI::PlayerDistance() const {
    Vector3 a = transform()->position();
    Vector3 b = player->transform()->position();
    return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

float SCR_enemyAI::AttackRange() const {
    if (character->melee)
        return character->characterMelee ? character->characterMelee->attackRange : 0.0f;
    return character->characterRanged ? character->characterRanged->attackRange : 0.0f;
}

void SCR_enemyAI::CheckPlayerDistance(int com) {
    if (!player) return;
    float d = PlayerDistance();
    float range = AttackRange();
    if (com == 0) {
        if (player->stunned <= 1 && d < detectRange) {
            alerted = true;
            character->SetPatrolSpeed(false);
            SetAction(kChase);
        }
    } else if (com == 1) {
        if (d < range * (character->melee ? 0.9f : 0.8f)) {
            SetAction(kWindUp);
            // After a chase or pause only the last part of the wind-up is left.
            actionCounter = actionLimit * 0.7f;
        }
    } else if (com == 2) {
        if (d >= range) SetAction(kChase);
    }
}

void SCR_enemyAI::SetAction(int com) {
    if (com == kWindUp && playerDefeated) com = kIdle;
    action = com;
    actionCounter = 0;
    if (com != kWindUp) windUpMarker.Hide();
    if (!character) return;
    switch (com) {
        case kChase:
            actionLimit = Random::Range(4.0f, 6.0f);
            character->PlayAnim(kAnimRun);
            break;
        case kPause:
            actionLimit = Random::Range(0.5f, 0.85f);
            character->PlayAnim(kAnimIdle);
            character->speed[1] = Vector3::zero();
            break;
        case kWindUp:
            character->PlayAnim(kAnimIdle);
            character->speed[1] = Vector3::zero();
            actionLimit = aggression > 4 ? 0.1f : Random::Range(attackFreq[0], attackFreq[1]);
            break;
        case kAttack:
            if (player) character->attackPoint = player->transform()->position();
            character->AttackStart();
            break;
        case kIdle:
            character->PlayAnim(kAnimIdle);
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
        case kChase:
            character->speed[1] = character->dir * character->runSpeed;
            UpdateEngagedMove(kPause);
            break;
        case kPause:
            UpdateEngagedMove(kChase);
            break;
        case kWindUp:
            character->SetRotTarget();
            if (actionCounter >= actionLimit) SetAction(kAttack);
            CheckPlayerDistance(2);
            if (action == kWindUp)
                windUpMarker.Show(transform(), actionLimit > 0 ? actionCounter / actionLimit : 1);
            break;
        case kDying:
            if (actionCounter >= kDyingSeconds) {
                action = kVanishing;
                actionCounter = 0;
                character->StartFlash(1, 1000);
                // Lying bodies no longer block anyone.
                if (myCollider) myCollider->SetIsTrigger(true);
            }
            break;
        case kVanishing:
            if (actionCounter >= kVanishSeconds) SCR_main::DestroyObj(gameObject());
            break;
        default:
            break;
    }
}

void SCR_enemyAI::UpdateEngagedMove(int next) {
    if (actionCounter >= actionLimit) SetAction(next);
    character->SetRotTarget();
    CheckPlayerDistance(1);
}

void SCR_enemyAI::Damage() {
    if (alerted) return;
    if (character) character->SetPatrolSpeed(false);
    alerted = true;
}

void SCR_enemyAI::Kill() {
    if (deathObj)
        Runtime::Current()->Instantiate(*deathObj, transform()->position(),
                                        transform()->rotation());
    SCR_main::score() += points;
    windUpMarker.Hide();
    action = kDying;
    actionCounter = 0;
}

void SCR_enemyAI::PlayerDefeated() {
    playerDefeated = true;
    if (!health || health->health <= 0 || !character) return;
    character->StopFlash();
    if (!character->attacking) SetAction(kIdle);
}

void SCR_enemyAI::PlayerRevived() {
    playerDefeated = false;
    if (health && health->health > 0) SetAction(kChase);
}

}  // namespace bladebolt
