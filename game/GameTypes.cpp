#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/camera/ObstructionDetector.h"
#include "game/camera/SCR_camFraming.h"
#include "game/camera/SCR_camStage.h"
#include "game/camera/TransparentObject.h"
#include "game/characters/AutoAttack.h"
#include "game/characters/HealthBar.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterControl.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/characters/SCR_reticle.h"
#include "game/core/SCR_main.h"
#include "game/core/SCR_sound.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/FightTypes.h"
#include "game/enemies/SCR_collectable.h"
#include "game/enemies/SCR_collectableSpawner.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_enemySpawner.h"
#include "game/enemies/SCR_projectile.h"
#include "game/enemies/SCR_projectileTrail.h"
#include "game/stage/SCR_gameComplete.h"
#include "game/stage/SCR_portal.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using engine::TypeRegistry;

namespace {

// Bounds of the values that pace the game or feed its sums: a spawn interval of 0 or less spawns
// past every limit, and points sum into the score of a whole campaign.
constexpr engine::FieldRange kSpawnInterval{0.05, 3600};
constexpr engine::FieldRange kPoints{-10000, 10000};

void RegisterManager(TypeRegistry& r) {
    r.Component<SCR_main>()
        .Field("forceStartingLevel", &SCR_main::forceStartingLevel)
        .Field("forceLevelIndex", &SCR_main::forceLevelIndex)
        .Field("playerSelect", &SCR_main::playerSelect)
        .Field("playerObj1", &SCR_main::playerObj1)
        .Field("playerObj2", &SCR_main::playerObj2)
        .Field("powerBoostEffectObj", &SCR_main::powerBoostEffectObj)
        .Field("stageName", &SCR_main::stageName)
        .Field("levelsToAskReview", &SCR_main::levelsToAskReview)
        .Field("stageObjectives", &SCR_main::stageObjectives)
        .Field("stageSongs", &SCR_main::stageSongs)
        .Field("heroHurtSound", &SCR_main::heroHurtSound)
        .Field("bossWaveSong", &SCR_main::bossWaveSong)
        .Field("victoryStinger", &SCR_main::victoryStinger)
        .Field("defeatStinger", &SCR_main::defeatStinger)
        .Field("revivalStinger", &SCR_main::revivalStinger)
        .Field("stageStartStinger", &SCR_main::stageStartStinger)
        .Field("revivalPowerBoost", &SCR_main::revivalPowerBoost)
        .Field("revivalPowerBoostDuration", &SCR_main::revivalPowerBoostDuration)
        .Field("hasMusic", &SCR_main::hasMusic)
        .Field("pointsOn", &SCR_main::pointsOn)
        .Field("highScoresOn", &SCR_main::highScoresOn)
        .Field("optionsOn", &SCR_main::optionsOn)
        .Field("exitGameOn", &SCR_main::exitGameOn)
        .Field("reticleOn", &SCR_main::reticleOn)
        .Field("hideMouseCursor", &SCR_main::hideMouseCursor)
        .Field("useMobileController", &SCR_main::useMobileController)
        .Field("touchRig", &SCR_main::touchRig)
        .Operation("LoadScene", &SCR_main::LoadScene)
        .Operation("ActivateGameplayController", &SCR_main::ActivateGameplayController)
        .Operation("ShowGameplayController", &SCR_main::ShowGameplayController)
        .Operation("DisactivateGameplayController", &SCR_main::DisactivateGameplayController)
        .Operation("AlterSetting", &SCR_main::AlterSetting)
        .Operation("SaveSelectedCampaign", &SCR_main::SaveSelectedCampaign)
        .Operation("AdvanceAndSaveCampaignProgress", &SCR_main::AdvanceAndSaveCampaignProgress)
        .Operation("ResetCampaign", &SCR_main::ResetCampaign)
        .Operation("ContinueToNextLevel", &SCR_main::ContinueToNextLevel)
        .Operation("RestartLevel", &SCR_main::RestartLevel);
    r.Component<SCR_sound>()
        .Field("randomPitch", &SCR_sound::randomPitch)
        .Field("distanceOn", &SCR_sound::distanceOn)
        .Field("audioSrc", &SCR_sound::audioSrc)
        .Operation("PlaySound", &SCR_sound::PlaySound);
}

void RegisterStage(TypeRegistry& r) {
    r.Component<SCR_stage>()
        .Field("stageTimer", &SCR_stage::stageTimer)
        .Field("timer", &SCR_stage::timer)
        .Field("stageCamera", &SCR_stage::stageCamera)
        .Field("skyBoxMaterial", &SCR_stage::skyBoxMaterial)
        .Operation("StartStage", &SCR_stage::StartStage)
        .Operation("PauseEvent", &SCR_stage::PauseEvent)
        .Operation("EnteredPortal", &SCR_stage::EnteredPortal);
    r.Component<SCR_portal>().Field("isActive", &SCR_portal::isActive);
    r.Component<SCR_gameComplete>().Field("skyBoxMaterial", &SCR_gameComplete::skyBoxMaterial);
    r.Component<SCR_points>();
}

void RegisterShots(TypeRegistry& r) {
    r.Component<SCR_characterRanged>()
        .Field("projectileObj", &SCR_characterRanged::projectileObj)
        .Field("muzzleFlareObj", &SCR_characterRanged::muzzleFlareObj)
        .Field("projectileOffset", &SCR_characterRanged::projectileOffset)
        .Field("attackRange", &SCR_characterRanged::attackRange)
        .Field("shotDamage", &SCR_characterRanged::shotDamage)
        .Field("standing_shotTime", &SCR_characterRanged::standing_shotTime)
        .Field("running_shotTime", &SCR_characterRanged::running_shotTime)
        .Field("rapidFireOn", &SCR_characterRanged::rapidFireOn)
        .Field("rapidFireInterval", &SCR_characterRanged::rapidFireInterval, {0.01, 60})
        .Field("rapidFireLimit", &SCR_characterRanged::rapidFireLimit, {0, 1000})
        .Field("shotSound", &SCR_characterRanged::shotSound);
    r.Component<SCR_projectile>()
        .Field("impactEffectObj", &SCR_projectile::impactEffectObj)
        .Field("mesh", &SCR_projectile::mesh)
        .Field("myRigidbody", &SCR_projectile::myRigidbody)
        .Field("myCollider", &SCR_projectile::myCollider)
        .Field("force", &SCR_projectile::force)
        .Field("speed", &SCR_projectile::speed)
        .Field("impactSound", &SCR_projectile::impactSound)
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
    r.Component<BulletsPool>()
        .Field("projectileTemplate", &BulletsPool::projectileTemplate)
        .Field("preloadAmmount", &BulletsPool::preloadAmmount, {0, 1000})
        .Operation("DespawnAllBulletsInUse", &BulletsPool::DespawnAllBulletsInUse);
}

void RegisterCamera(TypeRegistry& r) {
    r.Component<SCR_camFraming>()
        .Field("bigScale", &SCR_camFraming::bigScale)
        .Field("reach", &SCR_camFraming::reach)
        .Field("lean", &SCR_camFraming::lean, {0, 1})
        .Field("pullBackMax", &SCR_camFraming::pullBackMax, {0, 100})
        .Field("easeRate", &SCR_camFraming::easeRate)
        .Field("heroTop", &SCR_camFraming::heroTop)
        .Field("foeTop", &SCR_camFraming::foeTop)
        .Field("heroLow", &SCR_camFraming::heroLow, {0, 1})
        .Field("heroHigh", &SCR_camFraming::heroHigh, {0, 1})
        .Field("foeLow", &SCR_camFraming::foeLow, {0, 1})
        .Field("foeHigh", &SCR_camFraming::foeHigh, {0, 1})
        .Field("sideMargin", &SCR_camFraming::sideMargin, {0, 0.5})
        .Field("introLift", &SCR_camFraming::introLift);
    r.Component<SCR_camStage>()
        .Field("playerFollowSpeed", &SCR_camStage::playerFollowSpeed)
        .Field("offsetDefault", &SCR_camStage::offsetDefault)
        .Field("rotDefault", &SCR_camStage::rotDefault)
        .Field("edgeOffsetSide", &SCR_camStage::edgeOffsetSide)
        .Field("edgeOffsetUpper", &SCR_camStage::edgeOffsetUpper)
        .Field("edgeOffsetLower", &SCR_camStage::edgeOffsetLower)
        .Field("introOffset", &SCR_camStage::introOffset)
        .Field("introEuler", &SCR_camStage::introEuler)
        .Operation("InitiateStage", &SCR_camStage::InitiateStage);
    r.Component<TransparentObject>().Field("transparentColor",
                                           &TransparentObject::transparentColor);
    r.Component<ObstructionDetector>();
}

void RegisterCharacter(TypeRegistry& r) {
    r.Component<SCR_character>()
        .Field("animSpeed", &SCR_character::animSpeed)
        .Field("runSpeed", &SCR_character::runSpeed)
        .Field("rollSpeed", &SCR_character::rollSpeed)
        .Field("rollSlowTime", &SCR_character::rollSlowTime)
        .Field("acceleration", &SCR_character::acceleration)
        .Field("rollSound", &SCR_character::rollSound)
        .Field("rollDustObj", &SCR_character::rollDustObj)
        .Field("rotSpeed", &SCR_character::rotSpeed)
        .Field("rotTarget", &SCR_character::rotTarget)
        .Field("rotAngle", &SCR_character::rotAngle)
        .Field("hitBoxSize", &SCR_character::hitBoxSize)
        .Operation("SetRotAngleEx", &SCR_character::SetRotAngleEx)
        .Operation("SetRandomRotAngle", &SCR_character::SetRandomRotAngle)
        .Operation("PlayAnim", &SCR_character::PlayAnimSlot)
        .Operation("AttackStart", &SCR_character::AttackStart)
        .Operation("AttackCancel", &SCR_character::AttackCancel)
        .Operation("RollStart", &SCR_character::RollStart)
        .Operation("StopFlash", &SCR_character::StopFlash)
        .Operation("Hurt", &SCR_character::Hurt)
        .Operation("SetPatrolSpeed", &SCR_character::SetPatrolSpeed)
        .Operation("PowerBoostEnd", &SCR_character::PowerBoostEnd)
        .Operation("Kill", &SCR_character::Kill)
        .Operation("Revive", &SCR_character::Revive);
    r.Component<SCR_characterHealth>()
        .Field("healthBarOffset", &SCR_characterHealth::healthBarOffset)
        .Field("healthMax", &SCR_characterHealth::healthMax)
        .Field("deathSound", &SCR_characterHealth::deathSound)
        .Field("playerHealthColor", &SCR_characterHealth::playerHealthColor)
        .Field("enemyHealthColor", &SCR_characterHealth::enemyHealthColor)
        .Field("health", &SCR_characterHealth::health)
        .Operation("Damage", &SCR_characterHealth::Damage)
        .Operation("AddHealth", &SCR_characterHealth::AddHealth)
        .Operation("Revive", &SCR_characterHealth::Revive);
    r.Component<HealthBar>()
        .Field("canvas", &HealthBar::canvas)
        .Field("cGRoup", &HealthBar::cGRoup)
        .Field("healthBar", &HealthBar::healthBar)
        .Field("fadeOutDuration", &HealthBar::fadeOutDuration)
        .Operation("Kill", &HealthBar::Kill);
    r.Component<SCR_characterControl>()
        .Field("standAttack", &SCR_characterControl::standAttack)
        .Field("invulnerableTime", &SCR_characterControl::invulnerableTime)
        .Field("controlActive", &SCR_characterControl::controlActive)
        .Field("localAimSmoothing", &SCR_characterControl::localAimSmoothing)
        .Field("minTurnSpeed", &SCR_characterControl::minTurnSpeed)
        .Field("maxTurnSpeed", &SCR_characterControl::maxTurnSpeed)
        .Operation("AttackNow", &SCR_characterControl::AttackNow)
        .Operation("Pause", &SCR_characterControl::Pause)
        .Operation("Resume", &SCR_characterControl::Resume);
    r.Component<AutoAttack>().Field("attacksPerSecond", &AutoAttack::attacksPerSecond);
    r.Component<SCR_reticle>()
        .Field("reticleTexture", &SCR_reticle::reticleTexture)
        .Field("UseAdditiveMaterial", &SCR_reticle::UseAdditiveMaterial)
        .Field("reticleScale", &SCR_reticle::reticleScale)
        .Field("reticleAlpha", &SCR_reticle::reticleAlpha)
        .Field("rotationSpeed", &SCR_reticle::rotationSpeed)
        .Operation("Appear", &SCR_reticle::Appear);
    r.Component<SCR_characterMelee>()
        .Field("attackRange", &SCR_characterMelee::attackRange)
        .Field("attackTotal", &SCR_characterMelee::attackTotal, {1, 2})
        .Field("standingAttack_1_damage", &SCR_characterMelee::standingAttack_1_damage)
        .Field("standingAttack_2_damage", &SCR_characterMelee::standingAttack_2_damage)
        .Field("runningAttack_1_damage", &SCR_characterMelee::runningAttack_1_damage)
        .Field("runningAttack_2_damage", &SCR_characterMelee::runningAttack_2_damage)
        .Field("standingAttack_1_hitTime", &SCR_characterMelee::standingAttack_1_hitTime)
        .Field("standingAttack_2_hitTime", &SCR_characterMelee::standingAttack_2_hitTime)
        .Field("runningAttack_1_hitTime", &SCR_characterMelee::runningAttack_1_hitTime)
        .Field("runningAttack_2_hitTime", &SCR_characterMelee::runningAttack_2_hitTime)
        .Field("attackHitObj", &SCR_characterMelee::attackHitObj)
        .Field("slashObj", &SCR_characterMelee::slashObj)
        .Field("attackHitOffset", &SCR_characterMelee::attackHitOffset)
        .Field("attackSound", &SCR_characterMelee::attackSound)
        .Field("attackHitSound", &SCR_characterMelee::attackHitSound)
        .Field("force", &SCR_characterMelee::force)
        .Field("lockActive", &SCR_characterMelee::lockActive);
}

// The enemies and the pick-ups, with the spawners that place them.
void RegisterEnemiesAndCollectables(TypeRegistry& r) {
    r.Component<SCR_enemyAI>()
        .Field("deathObj", &SCR_enemyAI::deathObj)
        .Field("detectRange", &SCR_enemyAI::detectRange)
        .Field("points", &SCR_enemyAI::points, kPoints)
        .Field("aggression", &SCR_enemyAI::aggression);
    r.Component<SCR_enemySpawner>()
        .Field("enemyBossFight", &SCR_enemySpawner::enemyBossFight)
        .Field("enemyObjects", &SCR_enemySpawner::enemyObjects)
        .Field("enemySpawnChance", &SCR_enemySpawner::enemySpawnChance, {0, 1000})
        .Field("enemySpawnInterval", &SCR_enemySpawner::enemySpawnInterval, kSpawnInterval)
        .Field("enemyLimit", &SCR_enemySpawner::enemyLimit, {0, 1000})
        .Field("enemyStockTotal", &SCR_enemySpawner::enemyStockTotal, {0, 10000});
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
    r.Component<SCR_collectableSpawner>()
        .Field("collectablesOn", &SCR_collectableSpawner::collectablesOn)
        .Field("collectableObjects", &SCR_collectableSpawner::collectableObjects)
        .Field("collectableSpawnChance", &SCR_collectableSpawner::collectableSpawnChance, {0, 1000})
        .Field("collectableInterval", &SCR_collectableSpawner::collectableInterval, kSpawnInterval)
        .Field("collectableLimit", &SCR_collectableSpawner::collectableLimit, {0, 1000});
}

}  // namespace

void RegisterGameTypes(TypeRegistry& r) {
    RegisterManager(r);
    RegisterStage(r);
    RegisterCamera(r);
    RegisterShots(r);
    RegisterCharacter(r);
    RegisterEnemiesAndCollectables(r);
    RegisterFightTypes(r);
    RegisterAdsTypes(r);
    RegisterAnimatedElementTypes(r);
    RegisterScreenTypes(r);
}

}  // namespace bladebolt
