#pragma once
// One shot: flies flat along its forward axis, hurts the first character of the opposing side it
// touches, stops at obstacles on layer 8 and goes back to the pool instead of being destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace bladebolt {

class SCR_projectileTrail;
class SCR_sound;

class SCR_projectile : public engine::Behaviour {
    BB_COMPONENT(SCR_projectile)
  public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
    // Objects on this layer stop shots.
    static constexpr int kObstacleLayer = 8;

    // What a shot leaves where it stops, by what stopped it: an obstacle (impactEffectObj), a
    // character it hurt, or, at the end of its flight, the floor beneath it (none: the obstacle's).
    engine::Ref<engine::GameObject> impactEffectObj;
    engine::Ref<engine::GameObject> characterImpactObj;
    engine::Ref<engine::GameObject> floorImpactObj;
    engine::Ref<engine::Renderer> mesh;
    engine::Ref<engine::Rigidbody> myRigidbody;
    float force = 0;
    float speed = 0;
    Clips impactSound = Clips(1);
    // Optional: a heavy hit on a body (a boosted or felling shot) and a shot stopped by a wall
    // (empty: the plain impact sounds answer those too).
    Clips heavyImpactSound;
    Clips wallImpactSound;
    engine::Ref<SCR_projectileTrail> trail;
    engine::Ref<engine::Collider> myCollider;
    // Each side's shots in a colour of their own, body and trail (alpha 0: the content's as is).
    engine::Color heroShotColor{0, 0, 0, 0};
    engine::Color enemyShotColor{0, 0, 0, 0};

    bool IsActive() const { return isActive; }
    void SetIsActive(bool on) { isActive = on; }
    int shotDamage() const { return damage; }

    void StartUp(bool isPlayer, int _damage);
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void InstanKill();

  private:
    void Kill();
    void Kill(const std::vector<SCR_sound*>& sound, const engine::Ref<engine::GameObject>& effect);
    // The effect (or, without one, the obstacle's) at `at`.
    void Leave(const engine::Ref<engine::GameObject>& effect, const engine::Vector3& at);
    void ShowMesh(bool on);
    void ShowSide(const engine::Color& side);
    void EnableCollider(bool on);

    std::vector<SCR_sound*> SND_impact;
    std::vector<SCR_sound*> SND_heavyImpact;
    std::vector<SCR_sound*> SND_wallImpact;
    bool soundsMade = false;
    bool isActive = false;
    bool needsDestruction = false;
    int damage = 0;
    std::string targetStr;
    float destroyCounter = 0;

    friend class BulletsPool;
    int32_t inUseIndex = -1;  // where the pool keeps it while it is handed out
    bool idleInPool = false;
};

}  // namespace bladebolt
