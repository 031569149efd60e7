/*
 * Fixed-step behaviour of the hero, enemies, projectiles and clocks, which share state through
 * StageContext. An enemy measures its squared distance to the hero, lets Think choose a state and
 * speed, and passes a positive speed to Move, which probes for walls before stepping. Projectiles
 * fly straight and relaunch from the shared generator, so the order in which they expire decides
 * which numbers each one gets.
 */
#include "StageScripts.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using engine::Physics::Raycast;

namespace peer {

namespace {
constexpr float kArenaHalf = 20.0f;
constexpr float kProjectileSpeed = 12.0f;
constexpr double kProjectileLife = 2.0;
// Sight and loss distances differ on purpose of the state change: a chase starts inside 8 units
// and ends beyond 12, so a hero at 10 neither starts nor ends one.
constexpr float kSightSq = 8.0f * 8.0f;
constexpr float kLoseSq = 12.0f * 12.0f;
constexpr float kReachSq = 1.5f * 1.5f;
constexpr float kArrivedSq = 0.5f * 0.5f;
constexpr float kPatrolSpeed = 2.0f;
constexpr float kChaseSpeed = 3.5f;
// These count fixed steps, not seconds; at 0.02 s a step, 30 is 0.6 s.
constexpr int kWindupSteps = 30;
constexpr int kRecoverSteps = 20;
constexpr int kBlindSteps = 25;
constexpr float kEyeHeight = 0.5f;
constexpr float kFeelerLength = 0.75f;
}  // namespace

void HeroScript::FixedUpdate() {
    ++stage_->scriptsRun;
    // 0.4 radians a second on a radius of 10 is 4 units a second, faster than a chasing enemy's
    // 3.5.
    angle_ += 0.4 * Time::deltaTime();
    transform()->SetPosition(
        {static_cast<float>(10 * std::cos(angle_)), 0, static_cast<float>(10 * std::sin(angle_))});
}

// ---- enemies ---------------------------------------------------------------------------------

void EnemyScript::Awake() {
    // Gives the enemy a destination and a repick time before its first step.
    PickTarget();
}

void EnemyScript::PickTarget() {
    target_.x = random_.Range(-19, 38);
    target_.z = random_.Range(-19, 38);
    repick_ = 2 + random_.Next();
}

void EnemyScript::FixedUpdate() {
    ++stage_->scriptsRun;
    const float dt = Time::deltaTime();
    const Vector3 pos = transform()->position();
    const float d2 = (pos - stage_->hero->position()).sqrMagnitude();
    // A speed of 0 skips Move altogether, so a standing enemy neither turns nor casts a ray.
    if (float speed = Think(pos, d2, dt); speed > 0) Move(pos, speed, dt);
}

float EnemyScript::Think(const Vector3& pos, float d2, float dt) {
    switch (state_) {
        case State::Patrol:
            repick_ -= dt;
            // Counted down before the sight test: set to 25, it reaches 0 on the 25th patrol step,
            // and the hero can be seen on that same step.
            if (noDetect_ > 0) --noDetect_;
            if (repick_ <= 0 || (pos - target_).sqrMagnitude() < kArrivedSq) PickTarget();
            if (noDetect_ <= 0 && d2 < kSightSq) {
                state_ = State::Chase;
                // Acts on the new state in the same step, so a hero already within reach starts
                // the windup at once.
                return Chase(d2);
            }
            return kPatrolSpeed;
        case State::Chase:
            return Chase(d2);
        case State::Windup:
            // The attack counts on the last windup step without another distance check, so a hero
            // who has moved away is still counted.
            if (--counter_ <= 0) {
                ++stage_->counters.attacks;
                state_ = State::Recover;
                counter_ = kRecoverSteps;
            }
            return 0;
        case State::Recover:
            if (--counter_ <= 0) state_ = State::Chase;
            return 0;
    }
    return 0;
}

float EnemyScript::Chase(float d2) {
    if (d2 < kReachSq) {
        state_ = State::Windup;
        counter_ = kWindupSteps;
        return 0;
    }
    if (d2 > kLoseSq) {
        state_ = State::Patrol;
        noDetect_ = 0;
        // Replaces the hero's last position, which target_ still holds from the chase.
        PickTarget();
        return kPatrolSpeed;
    }
    target_ = stage_->hero->position();
    return kChaseSpeed;
}

void EnemyScript::Move(const Vector3& pos, float speed, float dt) {
    Vector3 toTarget{target_.x - pos.x, 0, target_.z - pos.z};
    const float distance = toTarget.magnitude();
    // Avoids dividing by a near-zero distance when already on the target.
    if (distance <= 0.001f) return;
    const Vector3 heading = toTarget / distance;
    Transform* t = transform();
    t->SetRotation(Quaternion::LookRotation(heading));
    ++stage_->counters.rays;
    if (!Raycast(pos + Vector3{0, kEyeHeight, 0}, heading, kFeelerLength, kWallMask)) {
        t->SetPosition(pos + heading * (speed * dt));
        return;
    }
    ++stage_->counters.blocked;
    // A blocked chaser loses sight for a while; otherwise it would see the hero on the next step
    // and run at the same wall again.
    if (state_ == State::Chase) {
        state_ = State::Patrol;
        noDetect_ = kBlindSteps;
    }
    PickTarget();
}

// ---- projectiles -----------------------------------------------------------------------------

void ProjectileScript::Launch() {
    StageRandom& r = stage_->random;
    const float x = r.Range(-kArenaHalf, 2 * kArenaHalf);
    const float z = r.Range(-kArenaHalf, 2 * kArenaHalf);
    const double a = 2 * M_PI * r.Next();
    dir_ = {static_cast<float>(std::sin(a)), 0, static_cast<float>(std::cos(a))};
    // Keeps the height given at creation; only x and z are drawn.
    transform()->SetPosition({x, transform()->localPosition().y, z});
}

void ProjectileScript::FixedUpdate() {
    ++stage_->scriptsRun;
    const float dt = Time::deltaTime();
    age_ += dt;
    const Vector3 p = transform()->position() + dir_ * (kProjectileSpeed * dt);
    // Tests the next position before moving, so a projectile is relaunched instead of being placed
    // outside the arena.
    if (age_ >= kProjectileLife || std::fabs(p.x) > kArenaHalf || std::fabs(p.z) > kArenaHalf) {
        Launch();
        age_ = 0;
        ++stage_->counters.recycled;
        return;
    }
    transform()->SetPosition(p);
}

// The collision module has no per-layer matrix, so the projectile ignores what it is not meant
// to meet (the hero's body, other projectiles, the ground) here.
void ProjectileScript::OnTriggerEnter(engine::Collider* other) {
    switch (other->gameObject()->layer()) {
        case kEnemyLayer:
            ++stage_->counters.hitsEnemy;
            break;
        case kWallLayer:
            ++stage_->counters.hitsWall;
            break;
        case kHurtboxLayer:
            ++stage_->counters.hitsHero;
            break;
        default:
            break;
    }
}

// ---- clocks ----------------------------------------------------------------------------------

void LogicClock::FixedUpdate() {
    // Clocks do not raise scriptsRun, so the count for 50 enemies and 200 projectiles is 251, hero
    // included.
    const auto now = std::chrono::steady_clock::now();
    if (start_) {
        stage_->scriptsRun = 0;
        stage_->logicStart = now;
    } else {
        stage_->logicTime = now - stage_->logicStart;
    }
}

}  // namespace peer
