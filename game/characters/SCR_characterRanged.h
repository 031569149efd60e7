#pragma once
// Shooting attacks of the ranged hero and ranged enemies: buffers requests, plays the shot and
// fires one shot after its delay or a burst at a fixed interval, each a projectile from the pool
// placed at the muzzle and aimed level at the attack's target point.
#include <memory>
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

class SCR_characterRanged : public engine::Behaviour {
    BB_COMPONENT(SCR_characterRanged)
  public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    engine::Ref<engine::GameObject> projectileObj;  // kept for content; shots come from the pool
    engine::Ref<engine::GameObject> muzzleFlareObj;
    engine::Vector3 projectileOffset{0, 0, 0};
    float attackRange = 0;
    int shotDamage = 0;
    float standing_shotTime = 0;
    float running_shotTime = 0;
    bool rapidFireOn = false;
    float rapidFireInterval = 0;
    int rapidFireLimit = 0;
    Clips shotSound = Clips(1);
    AnimSlot attackAnimSlot = AnimSlot::Attack1;  // a standing or a running attack

    void Awake() override;
    void Update() override;
    void AttackStart();
    void AttackCancel();
    void CreateProjectile();

    engine::Transform* aimFrame() const;
    int shotsLeftInBurst() const { return rapidFireCurrent; }

  private:
    void EndAttack();
    void BeginAttack();
    void UpdateRapidFire();
    int ShotDamage() const;

    std::vector<SCR_sound*> SND_shot;
    int rapidFireCurrent = 0;
    float rapidFireCounter = 0;
    engine::Ref<SCR_character> character;
    bool attackBuffer = false;
    bool attackBufferAllowed = false;
    bool attackReady = false;
    float shotTimeCounter = -1;
    engine::Ref<engine::GameObject> dir;  // "rangedDir": the aim frame of the shots
    engine::Ref<engine::Animation> characterAnimation;
};

}  // namespace bladebolt
