#pragma once
// The stage's behaviours: the circling hero, the wandering and chasing enemies, the projectiles
// that count what they fly into, and the clocks around the scripts' fixed step.
#include "StageContext.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace peer {

class HeroScript : public engine::Behaviour {
    BB_COMPONENT(HeroScript)
  public:
    explicit HeroScript(StageContext* stage = nullptr) : stage_(stage) {}
    void FixedUpdate() override;

  private:
    StageContext* stage_;
    double angle_ = 0;
};

class EnemyScript : public engine::Behaviour {
    BB_COMPONENT(EnemyScript)
  public:
    EnemyScript(StageContext* stage = nullptr, uint32_t seed = 0) : stage_(stage), random_(seed) {}
    void Awake() override;
    void FixedUpdate() override;

  private:
    enum class State { Patrol, Chase, Windup, Recover };
    void PickTarget();
    // The speed to move at this step (0: stand still).
    float Think(const engine::Vector3& pos, float d2, float dt);
    float Chase(float d2);
    void Move(const engine::Vector3& pos, float speed, float dt);

    StageContext* stage_;
    StageRandom random_;
    State state_ = State::Patrol;
    engine::Vector3 target_;
    double repick_ = 0;
    int counter_ = 0;   // windup or recover steps left
    int noDetect_ = 0;  // patrol steps before the hero can be seen again
};

class ProjectileScript : public engine::Behaviour {
    BB_COMPONENT(ProjectileScript)
  public:
    ProjectileScript(StageContext* stage = nullptr, double age = 0) : stage_(stage), age_(age) {}
    // Places the projectile at a random spot, flying in a random direction.
    void Launch();
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    StageContext* stage_;
    double age_;
    engine::Vector3 dir_;
};

// Marks the start or the end of the scripts' fixed step (made first and last, so the runtime
// calls it before and after all the others).
class LogicClock : public engine::Behaviour {
    BB_COMPONENT(LogicClock)
  public:
    LogicClock(StageContext* stage = nullptr, bool start = true) : stage_(stage), start_(start) {}
    void FixedUpdate() override;

  private:
    StageContext* stage_;
    bool start_;
};

}  // namespace peer
