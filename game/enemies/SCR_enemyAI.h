#pragma once
// The brain of one enemy: patrols until it notices or is hit by the hero, then chases, winds up
// and attacks; runs its death sequence and reacts to the hero's defeat and revival. It never
// moves the body itself: headings, target velocities, animations and attack requests go to the
// character core.
#include <array>

#include "engine/core/Behaviour.h"
#include "game/enemies/WindUpMarker.h"

namespace engine {
class BoxCollider;
}

namespace bladebolt {

class SCR_character;
class SCR_characterHealth;

// What an enemy is doing; the numbers are the ones the state dump shows. A patrol's stand and walk
// share their codes with the chase and the pause, so an enemy woken by a hit goes on from its
// patrol as a chase or a pause, with the time that was left.
enum class EnemyAction : int {
    Chase = 0,
    Pause = 1,
    WindUp = 2,
    Attack = 3,
    Dying = 10,
    Vanishing = 11,
    Idle = 20,
    Stand = Chase,
    Walk = Pause,
};

class SCR_enemyAI : public engine::Behaviour {
    BB_COMPONENT(SCR_enemyAI)
  public:
    engine::Ref<engine::GameObject> deathObj;
    float detectRange = 0;
    int points = 0;
    int aggression = 1;

    SCR_character* Character() const { return character.get(); }
    engine::BoxCollider* MyCollider() const { return myCollider.get(); }
    SCR_characterHealth* Health() const { return health.get(); }
    bool isAlerted() const { return alerted; }
    EnemyAction currentAction() const { return action; }
    bool telegraphing() const { return windUpMarker.shown(); }

    void StartUp();
    void Update() override;
    void SetAction(EnemyAction com);
    void Damage();
    void Kill();
    void PlayerDefeated();
    void PlayerRevived();

  private:
    // What the hero's distance is checked for.
    enum class DistanceCheck {
        Notice,      // within detection range: the enemy engages
        InReach,     // close enough to wind up an attack
        OutOfReach,  // gone out of range during the wind-up: chase again
    };

    void SetPatrolAction(EnemyAction com);
    void UpdatePatrol();
    void UpdateAction();
    void UpdateEngagedMove(EnemyAction next);
    void CheckPlayerDistance(DistanceCheck com);
    bool EdgeCheck() const;
    float PlayerDistance() const;
    float AttackRange() const;

    bool alerted = false;
    engine::Ref<SCR_character> character;
    engine::Ref<SCR_character> player;
    engine::Ref<SCR_characterHealth> health;
    engine::Ref<engine::BoxCollider> myCollider;
    EnemyAction action = EnemyAction::Stand;
    float actionCounter = 0;
    float actionLimit = 0;
    bool playerDefeated = false;
    float edgeCD = 0;
    float startUpCD = 0.5f;
    std::array<float, 2> attackFreq{0, 0};
    WindUpMarker windUpMarker;
};

}  // namespace bladebolt
