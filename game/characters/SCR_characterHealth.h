#pragma once
// A character's hit points: decides whether a hit counts, applies it, and turns the outcome into
// a hurt reaction or death, with a death sound and the fading of the health bar. Every hit in the
// game goes through Damage.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "game/characters/HitFlash.h"

namespace bladebolt {

class HealthBar;
class SCR_character;
class SCR_sound;

class SCR_characterHealth : public engine::Behaviour {
    BB_COMPONENT(SCR_characterHealth)
  public:
    float healthBarOffset = 0;
    int healthMax = 1;
    std::vector<std::shared_ptr<engine::AudioClip>> deathSound =
        std::vector<std::shared_ptr<engine::AudioClip>>(1);
    engine::Color playerHealthColor{0, 0, 1, 1};
    engine::Color enemyHealthColor{1, 0, 0, 1};
    int health = 1;
    // Struck, this body rings like plate rather than thuds (content: the attackers' armour
    // sounds answer it).
    bool armoured = false;
    // Brought by the boss wave's spawner: its hits kick the camera (not content).
    bool boss = false;

    void StartUp(int id);
    // The damaged character when the hit counted; null when it was refused.
    SCR_character* Damage(int damage);
    void AddHealth(int extraHealth);
    void Revive();
    // The white hit flash fades on real time.
    void Update() override;

    HealthBar* healthBarComponent() const;

  private:
    void UpdateHealthBar();
    // The flash and the camera kick of a counted hit.
    void FeelHit();

    HitFlash hitFlash;

    engine::Ref<HealthBar> healthBar;
    std::vector<SCR_sound*> SND_death;
    std::vector<SCR_sound*> SND_hurt;
    engine::RandomGenerator hurtVariation{0x4875u};
    engine::Ref<SCR_character> character;
    bool needColorSetting = true;
};

}  // namespace bladebolt
