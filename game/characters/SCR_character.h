#pragma once
// The body every fighter shares, hero and enemies alike: a current velocity chasing a target
// velocity, turning toward a heading, rolling, stun and death, animation slots, flashes and the
// power boost. Decisions come from the player control or the enemy AI; attacks from the melee or
// ranged component; hits from the health component.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/characters/FighterStates.h"

namespace engine {
class BoxCollider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace bladebolt {

class SCR_characterControl;
class SCR_characterHealth;
class SCR_characterMelee;
class SCR_characterRanged;
class SCR_enemyAI;
class SCR_particle;
class SCR_sound;

class SCR_character : public engine::Behaviour {
    BB_COMPONENT(SCR_character)
  public:
    std::vector<float> animSpeed = std::vector<float>(9, 1.0f);
    float runSpeed = 0;
    float rollSpeed = 0;
    float rollCounter = 0;
    float rollSlowTime = 0;
    float acceleration = 0;
    std::shared_ptr<engine::AudioClip> rollSound;
    engine::Ref<engine::GameObject> rollDustObj;  // the puff of dust a roll kicks up
    SCR_sound* SND_roll = nullptr;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<engine::Animation> characterAnimation;
    std::vector<engine::Ref<engine::Renderer>> mesh;
    int environmentLayer = 0;
    std::vector<std::string> animArray;
    bool melee = false;
    bool invulnerable = false;
    engine::Ref<SCR_characterMelee> characterMelee;
    engine::Ref<SCR_characterRanged> characterRanged;
    engine::Ref<SCR_characterControl> cc;
    engine::Ref<SCR_enemyAI> ai;
    bool isPlayer = false;
    engine::Vector3 dir{0, 0, 0};
    Stun stunned = Stun::Free;
    bool running = false;
    RollPhase rolling = RollPhase::None;
    bool attacking = false;
    std::array<engine::Vector3, 2> speed{};  // current, target
    float rotSpeed = 11.5f;
    engine::Quaternion rotTarget = engine::Quaternion::identity();
    float rotAngle = 0;
    float hitBoxSize = 0;
    engine::Vector3 attackPoint{0, 0, 0};
    float flashCounter = 0;
    int flashTotal = 0;
    FlashType flashType = FlashType::Timer;
    bool flashOn = false;
    engine::Ref<SCR_particle> powerBoostObj;
    int powerBoost = 0;
    float powerBoostCounter = 0;
    AnimSlot anim = AnimSlot::Idle;
    std::array<float, 9> animBlendSpeed{};
    std::array<float, 2> runSpeedArray{};
    float runAnimSpeedPatrol = 0;
    engine::Ref<engine::BoxCollider> myCollider;

    engine::BoxCollider* MyCollider() const { return myCollider.get(); }
    // The hero's health (enemies reach theirs through the AI).
    SCR_characterHealth* Health() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void SetRotAngle(const engine::Vector3& destination);
    void SetRotAngleEx(float angle);
    void SetRandomRotAngle();
    void SetRotTarget();
    void PlayAnim(AnimSlot com);
    // Interface controls name the slot by its number.
    void PlayAnimSlot(int com) { PlayAnim(static_cast<AnimSlot>(com)); }
    void AttackStart();
    void AttackCancel();
    void RollStart();
    void StartFlash(FlashType _flashType, int _flashTotal);
    void StopFlash();
    void Hurt();
    void SetPatrolSpeed(bool com);
    void PowerBoostStart(int _powerBoost, float powerBoostDuration);
    void PowerBoostEnd();
    void Kill();
    void Revive();

  private:
    void FindParts();
    void CollectRenderers();
    void ChooseSide();
    void ReadAnimationStates();
    void UpdateMovement();
    void UpdateAnimation();
    void DisplayFlash();
    void UpdateFlash();
    void MoveBody();
    bool WallBlocks(const engine::Transform& body, const engine::Vector3& step) const;
    void KillEnemy();
    bool SlotPlaying(AnimSlot slot) const;
};

}  // namespace bladebolt
