// The patrol of an enemy that has not noticed the hero yet: stand, walk, turn back from the edge.
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "game/characters/SCR_character.h"
#include "game/core/GameState.h"
#include "game/enemies/SCR_enemyAI.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kEdgeMargin = 1.35f;
constexpr float kEdgeTurnCooldown = 0.6f;
}  // namespace

void SCR_enemyAI::SetPatrolAction(EnemyAction com) {
    action = com;
    actionCounter = 0;
    if (com == EnemyAction::Stand) {
        character->PlayAnim(AnimSlot::Idle);
        character->speed[1] = Vector3::zero();
        actionLimit = Random::Range(1.25f, 2.25f);
    } else if (com == EnemyAction::Walk) {
        character->PlayAnim(AnimSlot::Run);
        actionLimit = Random::Range(2.25f, 3.25f);
        // A new heading most of the time, else on the way it went.
        if (Random::Range(0.0f, 100.0f) >= 35)
            character->SetRotAngleEx(Random::Range(0.0f, 360.0f));
        character->speed[1] = character->dir * character->runSpeed;
    }
}

void SCR_enemyAI::UpdatePatrol() {
    float dt = Time::deltaTime();
    actionCounter += dt;
    if (edgeCD > 0) edgeCD = Mathf::MoveTowards(edgeCD, 0, dt);
    if (action == EnemyAction::Walk) {
        if (edgeCD == 0 && EdgeCheck()) {
            character->SetRotAngle(Vector3::zero());  // back toward the middle of the stage
            character->SetRotTarget();
            character->speed[1] = character->dir * character->runSpeed;
            edgeCD = kEdgeTurnCooldown;
        }
        if (actionCounter >= actionLimit) SetPatrolAction(EnemyAction::Stand);
    } else if (action == EnemyAction::Stand) {
        if (actionCounter >= actionLimit) SetPatrolAction(EnemyAction::Walk);
    }
}

bool SCR_enemyAI::EdgeCheck() const {
    Vector3 p = transform()->position();
    float h = character->hitBoxSize;
    // The running stage's bounds, as the stage wrote them into the run's state.
    const GameState::Stage& stage = GameState::Current().stage;
    return p.x + h > static_cast<float>(stage.sX[1]) - kEdgeMargin ||
           p.x - h < static_cast<float>(stage.sX[0]) + kEdgeMargin ||
           p.z + h > static_cast<float>(stage.sZ[1]) - kEdgeMargin ||
           p.z - h < static_cast<float>(stage.sZ[0]) + kEdgeMargin;
}

}  // namespace bladebolt
