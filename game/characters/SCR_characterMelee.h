#pragma once
// Close-combat attacks of the melee hero and melee enemies: buffers requests, plays the attack,
// lands the hit after its delay on a locked or freshly found target, deals damage, pushes the
// target back, spawns the hit effect and plays sounds. Two attacks may chain.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "game/characters/FighterStates.h"

namespace engine {
class Animation;
}

namespace bladebolt {

class SCR_character;
class SCR_sound;

class SCR_characterMelee : public engine::Behaviour {
    BB_COMPONENT(SCR_characterMelee)
  public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    float attackRange = 0;
    int attackTotal = 1;
    int standingAttack_1_damage = 0;
    int standingAttack_2_damage = 0;
    int runningAttack_1_damage = 0;
    int runningAttack_2_damage = 0;
    float standingAttack_1_hitTime = 0;
    float standingAttack_2_hitTime = 0;
    float runningAttack_1_hitTime = 0;
    float runningAttack_2_hitTime = 0;
    engine::Ref<engine::GameObject> attackHitObj;
    // The arc each swing leaves, by attack of the chain (the first for every attack when alone).
    std::vector<engine::Ref<engine::GameObject>> slashObj;
    engine::Vector3 attackHitOffset{0, 0, 0};
    Clips attackSound = Clips(1);
    Clips attackHitSound = Clips(1);
    // Optional: the blow that fells its target, and a blow on an armoured body (empty: the
    // plain hit sounds answer those too).
    Clips attackHitHeavySound;
    Clips attackHitArmourSound;
    float force = 0;
    AnimSlot attackAnimSlot = AnimSlot::Attack1;  // a standing or a running attack
    bool lockActive = false;

    void StartUp(bool isPlayer);
    void Update() override;
    void AttackStart();
    void AttackCancel();
    void AttackHit();

    SCR_character* lockedTarget() const { return target.get(); }
    int damageOfCurrentAttack() const { return damage; }

  private:
    void EndAttack();
    void BeginAttack();
    void RunTimers();
    void FaceTarget();
    void ShowSlash() const;
    void TargetLock();
    bool InReach(const SCR_character& other) const;
    float GroundDistance(const SCR_character& other) const;

    std::vector<SCR_sound*> SND_attack;
    std::vector<SCR_sound*> SND_attackHit;
    std::vector<SCR_sound*> SND_attackHitHeavy;
    std::vector<SCR_sound*> SND_attackHitArmour;
    bool attackBuffer = false;
    bool attackBufferAllowed = false;
    bool attackReady = false;
    engine::Ref<SCR_character> character;
    int attackCurrent = 0;
    float hitTimeCounter = -1;
    float attackSoundCounter = -1;
    int damage = 0;
    engine::Ref<SCR_character> target;
    std::string targetStr;
    engine::Ref<engine::Animation> characterAnimation;
};

}  // namespace bladebolt
