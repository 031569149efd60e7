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

class SCR_enemyAI : public engine::Behaviour {
    BB_COMPONENT(SCR_enemyAI)
  public:
    // Action codes; patrolling reads 0 and 1 as stand and walk.
    enum : int {
        kChase = 0,
        kPause = 1,
        kWindUp = 2,
        kAttack = 3,
        kDying = 10,
        kVanishing = 11,
        kIdle = 20,
    };

    engine::Ref<engine::GameObject> deathObj;
    float detectRange = 0;
    int points = 0;
    int aggression = 1;

    SCR_character* Character() const { return character.get(); }
    engine::BoxCollider* MyCollider() const { return myCollider.get(); }
    SCR_characterHealth* Health() const { return health.get(); }
    bool isAlerted() const { return alerted; }
    int currentAction() const { return action; }
    bool telegraphing() const { return windUpMarker.shown(); }

    void StartUp();
    void Update() override;
    void SetAction(int com);
    void Damage();
    void Kill();
    void PlayerDefeated();
    void PlayerRevived();

  private:
    void SetPatrolAction(int com);
    void UpdatePatrol();
    void UpdateAction();
    void UpdateEngagedMove(int next);
    void CheckPlayerDistance(int com);
    bool EdgeCheck() const;
    float PlayerDistance() const;
    float AttackRange() const;

    bool alerted = false;
    engine::Ref<SCR_character> character;
    engine::Ref<SCR_character> player;
    engine::Ref<SCR_characterHealth> health;
    engine::Ref<engine::BoxCollider> myCollider;
    int action = 0;
    float actionCounter = 0;
    float actionLimit = 0;
    bool playerDefeated = false;
    float edgeCD = 0;
    float startUpCD = 0.5f;
    std::array<float, 2> attackFreq{0, 0};
    WindUpMarker windUpMarker;
};

}  // namespace bladebolt
