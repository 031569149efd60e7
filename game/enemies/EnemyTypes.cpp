// The enemies, the pick-ups, the spawners that place them and the shots made known to content.
#include "game/enemies/EnemyTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_collectable.h"
#include "game/enemies/SCR_collectableSpawner.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/enemies/SCR_entranceSound.h"
#include "game/enemies/SCR_projectile.h"
#include "game/enemies/SCR_projectileTrail.h"

namespace bladebolt {

namespace {

// Bounds of the values that pace the game or feed its sums: a spawn interval of 0 or less spawns
// past every limit, and points sum into the score of a whole campaign.
constexpr engine::FieldRange kSpawnInterval{0.05, 3600};
// Shared by foes and pick-ups, so a change here moves both. The range reaches below zero, which
// lets content give an entry that costs points.
constexpr engine::FieldRange kPoints{-10000, 10000};

using engine::TypeRegistry;

// The enemies and the pick-ups, with the spawners that place them.
void RegisterFoesAndPickUps(TypeRegistry& r) {
    // Each string is the name content uses for the member beside it, so the two can differ, but
    // changing a string cuts off content that still uses the old name. Only `points` carries a
    // range here; `detectRange` and `aggression` are registered without one.
    r.Component<SCR_enemyAI>()
        .Field("deathObj", &SCR_enemyAI::deathObj)
        .Field("detectRange", &SCR_enemyAI::detectRange)
        .Field("points", &SCR_enemyAI::points, kPoints)
        .Field("aggression", &SCR_enemyAI::aggression);
    // The lower bound of `kSpawnInterval`, 0.05 seconds, corresponds to 20 intervals a second. The
    // limit and the total stock have separate ranges, and zero is accepted for both, as it is for
    // the chance.
    r.Component<SCR_enemySpawner>()
        .Field("enemyBossFight", &SCR_enemySpawner::enemyBossFight)
        .Field("enemyObjects", &SCR_enemySpawner::enemyObjects)
        .Field("enemySpawnChance", &SCR_enemySpawner::enemySpawnChance, {0, 1000})
        .Field("enemySpawnInterval", &SCR_enemySpawner::enemySpawnInterval, kSpawnInterval)
        .Field("enemyLimit", &SCR_enemySpawner::enemyLimit, {0, 1000})
        .Field("enemyStockTotal", &SCR_enemySpawner::enemyStockTotal, {0, 10000});
    r.Component<SCR_entranceSound>().Field("entranceSound", &SCR_entranceSound::entranceSound);
    // Of the numbers here only `points` is bounded, because it feeds the score; the recovery,
    // boost and movement values are registered without a range.
    r.Component<SCR_collectable>()
        .Field("collectEffectObj", &SCR_collectable::collectEffectObj)
        .Field("collectSound", &SCR_collectable::collectSound)
        .Field("yOffset", &SCR_collectable::yOffset)
        .Field("spinSpeed", &SCR_collectable::spinSpeed)
        .Field("collectPoints", &SCR_collectable::collectPoints)
        .Field("points", &SCR_collectable::points, kPoints)
        .Field("healthRecovery", &SCR_collectable::healthRecovery)
        .Field("powerBoost", &SCR_collectable::powerBoost)
        .Field("powerBoostDuration", &SCR_collectable::powerBoostDuration);
    // Uses the same interval range as the enemy spawner, so changing that constant alters the pace
    // allowed for both. The chance and the limit accept zero as well.
    r.Component<SCR_collectableSpawner>()
        .Field("collectablesOn", &SCR_collectableSpawner::collectablesOn)
        .Field("collectableObjects", &SCR_collectableSpawner::collectableObjects)
        .Field("collectableSpawnChance", &SCR_collectableSpawner::collectableSpawnChance, {0, 1000})
        .Field("collectableInterval", &SCR_collectableSpawner::collectableInterval, kSpawnInterval)
        .Field("collectableLimit", &SCR_collectableSpawner::collectableLimit, {0, 1000});
}

// Registers the shot, its trail and the pool that hands shots out, since the pool's template is
// itself an SCR_projectile.
void RegisterShots(TypeRegistry& r) {
    // BulletsPool clones its shots from one template, so the values content sets there are the
    // starting point of every pooled shot. The pool's own marks on a shot, `idleInPool` and
    // `inUseIndex`, are left out because BulletsPool sets them as shots come and go.
    r.Component<SCR_projectile>()
        .Field("impactEffectObj", &SCR_projectile::impactEffectObj)
        .Field("characterImpactObj", &SCR_projectile::characterImpactObj)
        .Field("floorImpactObj", &SCR_projectile::floorImpactObj)
        .Field("mesh", &SCR_projectile::mesh)
        .Field("myRigidbody", &SCR_projectile::myRigidbody)
        .Field("myCollider", &SCR_projectile::myCollider)
        .Field("force", &SCR_projectile::force)
        .Field("speed", &SCR_projectile::speed)
        .Field("impactSound", &SCR_projectile::impactSound)
        .Field("heavyImpactSound", &SCR_projectile::heavyImpactSound)
        .Field("wallImpactSound", &SCR_projectile::wallImpactSound)
        .Field("trail", &SCR_projectile::trail)
        .Field("heroShotColor", &SCR_projectile::heroShotColor)
        .Field("enemyShotColor", &SCR_projectile::enemyShotColor);
    r.Component<SCR_projectileTrail>()
        .Field("trailTex", &SCR_projectileTrail::trailTex)
        .Field("UseAdditiveMaterial", &SCR_projectileTrail::UseAdditiveMaterial)
        .Field("trailWidth", &SCR_projectileTrail::trailWidth)
        .Field("trailColor", &SCR_projectileTrail::trailColor)
        .Field("trailAlpha", &SCR_projectileTrail::trailAlpha)
        .Field("trailTime", &SCR_projectileTrail::trailTime);
    // A `preloadAmmount` of 0 is valid: the pool starts empty and GetBullet makes a shot whenever
    // none is idle. The upper bound of 1000 therefore limits the clones made at wake-up, not the
    // number in flight. DespawnAllBulletsInUse is registered as an operation, so it can be reached
    // by name as the fields are.
    r.Component<BulletsPool>()
        .Field("projectileTemplate", &BulletsPool::projectileTemplate)
        .Field("preloadAmmount", &BulletsPool::preloadAmmount, {0, 1000})
        .Operation("DespawnAllBulletsInUse", &BulletsPool::DespawnAllBulletsInUse);
}

}  // namespace

// The one function the header offers; both helpers are private to this source, so a new component
// of this folder has to be added to one of them to become known to content.
void RegisterEnemyTypes(TypeRegistry& r) {
    RegisterFoesAndPickUps(r);
    RegisterShots(r);
}

}  // namespace bladebolt
