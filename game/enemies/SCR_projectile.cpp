// Flight, hit rules and lifetime of a projectile.
#include "game/enemies/SCR_projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/HitSounds.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_projectileTrail.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kFlightSeconds = 2;
constexpr float kAfterHitSeconds = 1.5f;
}  // namespace

void SCR_projectile::StartUp(bool isPlayer, int _damage) {
    damage = _damage;
    // The impact sounds ride on the shot from its first flight on, so a pooled shot goes out
    // again without making objects.
    if (!soundsMade) {
        SND_impact = SCR_main::SetupSoundArray(transform(), impactSound, true, true);
        SND_heavyImpact = SCR_main::SetupSoundArray(transform(), heavyImpactSound, true, true);
        SND_wallImpact = SCR_main::SetupSoundArray(transform(), wallImpactSound, true, true);
        soundsMade = true;
    }
    targetStr = isPlayer ? "Enemy" : "Player";
    ShowSide(isPlayer ? heroShotColor : enemyShotColor);
    ShowMesh(true);
    EnableCollider(true);
    if (trail) trail->Init();
    destroyCounter = kFlightSeconds;
    isActive = true;
    needsDestruction = true;
}

void SCR_projectile::EnableCollider(bool on) {
    if (myCollider) myCollider->SetEnabled(on);
}

void SCR_projectile::ShowMesh(bool on) {
    if (mesh) mesh->SetEnabled(on);
}

// The visible body and its trail in the side's colour.
void SCR_projectile::ShowSide(const engine::Color& side) {
    if (side.a <= 0) return;
    if (mesh)
        if (std::shared_ptr<engine::Material> m = mesh->material())
            m->SetColor({side.r, side.g, side.b, 1});
    if (trail) trail->trailColor = {side.r, side.g, side.b, trail->trailColor.a};
}

void SCR_projectile::Update() {
    if (!needsDestruction || destroyCounter <= 0) return;
    destroyCounter -= Time::deltaTime();
    if (destroyCounter <= 0) {
        needsDestruction = false;
        // Spent in flight: it drops its last sparks on the floor below.
        if (isActive) {
            const Vector3 p = transform()->position();
            Leave(floorImpactObj, {p.x, 0, p.z});
        }
        InstanKill();
    }
}

void SCR_projectile::Leave(const Ref<GameObject>& effect, const Vector3& at) {
    const Ref<GameObject>& shown = effect ? effect : impactEffectObj;
    if (shown) runtime()->Instantiate(*shown, at, transform()->rotation());
}

void SCR_projectile::LateUpdate() {
    if (!isActive) return;
    Vector3 v = transform()->forward() * (speed * Time::deltaTime());
    v.y = 0;  // flat flight, whatever the tilt
    Transform* body = myRigidbody ? myRigidbody->transform() : transform();
    body->Translate(v, Space::World);
}

namespace {

// A shot this strong (a boosted one), or one that fells its target, lands with a hit-stop.
constexpr int kHeavyShotDamage = 25;

}  // namespace

void SCR_projectile::OnTriggerEnter(Collider* other) {
    if (!isActive || !other) return;
    GameObject* hit = other->gameObject();
    if (hit->CompareTag(targetStr))
        if (auto* health = hit->GetComponent<SCR_characterHealth>())
            if (SCR_character* struck = health->Damage(damage)) {
                struck->speed[0] += transform()->forward() * force;
                const bool heavy = damage >= kHeavyShotDamage || health->health == 0;
                if (heavy) SCR_stage::HitStopFor(HitStop::kSeconds);
                Kill(ChooseHitSound({&SND_impact, &SND_heavyImpact, nullptr}, heavy, false),
                     characterImpactObj);
            }
    if (hit->layer() == kObstacleLayer)
        Kill(ChooseHitSound({&SND_impact, nullptr, &SND_wallImpact}, false, true), impactEffectObj);
}

void SCR_projectile::Kill() {
    Kill(SND_impact, impactEffectObj);
}

void SCR_projectile::Kill(const std::vector<SCR_sound*>& sound, const Ref<GameObject>& effect) {
    if (!isActive) return;
    isActive = false;
    ShowMesh(false);
    // A stopped shot hits nothing more (the hit rules ask for isActive), so its volume leaves the
    // collision world now rather than after the fade: a volley against a wall would otherwise
    // pile up there for every shot in flight to wade through.
    EnableCollider(false);
    destroyCounter = kAfterHitSeconds;
    SCR_main::PlayRandomSound(sound);
    Leave(effect, transform()->position());
    if (trail) trail->Kill();
    needsDestruction = true;
}

void SCR_projectile::InstanKill() {
    if (trail) trail->InstantKill();
    isActive = false;
    EnableCollider(false);
    if (BulletsPool::Instance()) BulletsPool::Instance()->DespawnBullet(this);
}

}  // namespace bladebolt
