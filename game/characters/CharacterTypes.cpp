// The fighters' components made known to content.
#include "game/characters/CharacterTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/characters/AutoAttack.h"
#include "game/characters/HealthBar.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterControl.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/characters/SCR_footsteps.h"
#include "game/characters/SCR_reticle.h"

namespace bladebolt {

namespace {

using engine::TypeRegistry;

// Covers what a fighter's body needs: the core, its health, footsteps and floating bar. Each entry
// pairs a text key with a member pointer, so renaming a member here does not rename the key that
// content uses; the two have to be kept in step by hand.
void RegisterFighter(TypeRegistry& r) {
    // The key "PlayAnim" is bound to PlayAnimSlot, which takes a plain int, because PlayAnim
    // itself takes an AnimSlot. animSpeed is indexed by AnimSlot, so entry 1 is the run. Some
    // values are only starting points: Awake replaces hitBoxSize when there is a BoxCollider (a
    // box 1 wide at scale 2 gives 1 * 2 * 0.5 = 1), and a hero's rotAngle and rotTarget are
    // overwritten to face -z. An enemy's runSpeed is copied in Awake, and SetPatrolSpeed later
    // writes it back from that copy.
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
    // health and healthMax are two separate fields, and no bounds here tie one to the other.
    // "Revive" is also an operation of SCR_character; the two do not clash because each is
    // registered on its own component type.
    r.Component<SCR_characterHealth>()
        .Field("healthBarOffset", &SCR_characterHealth::healthBarOffset)
        .Field("healthMax", &SCR_characterHealth::healthMax)
        .Field("deathSound", &SCR_characterHealth::deathSound)
        .Field("playerHealthColor", &SCR_characterHealth::playerHealthColor)
        .Field("enemyHealthColor", &SCR_characterHealth::enemyHealthColor)
        .Field("health", &SCR_characterHealth::health)
        .Field("armoured", &SCR_characterHealth::armoured)
        .Operation("Damage", &SCR_characterHealth::Damage)
        .Operation("AddHealth", &SCR_characterHealth::AddHealth)
        .Operation("Revive", &SCR_characterHealth::Revive);
    // The pair after stepLength gives its lowest and highest values, 0.1 and 100, so a step length
    // of zero lies outside the range.
    r.Component<SCR_footsteps>()
        .Field("stepSound", &SCR_footsteps::stepSound)
        .Field("stepLength", &SCR_footsteps::stepLength, {0.1, 100});
    // The key "cGRoup" repeats the member's unusual capitals, and content has to spell it the same
    // way. The image's fill kind has no key because HealthBar::Awake sets it. fadeOutDuration is
    // in seconds: 0.5 makes Fade lower the alpha by 2 per second, from 1 to 0 in half a second.
    r.Component<HealthBar>()
        .Field("canvas", &HealthBar::canvas)
        .Field("cGRoup", &HealthBar::cGRoup)
        .Field("healthBar", &HealthBar::healthBar)
        .Field("fadeOutDuration", &HealthBar::fadeOutDuration)
        .Operation("Kill", &HealthBar::Kill);
}

// The hero's control: touch or keys, the automatic attack and the aim reticle.
void RegisterControl(TypeRegistry& r) {
    // controlActive is not left to content alone: SCR_character::Kill clears it and Revive sets it
    // again. The Pause and Resume here belong to the control; AutoAttack has methods of the same
    // names that are not registered.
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
    // Only the rate is open to content. isInitialized and attackRate are public too, but they stay
    // with the code, as do Init, Pause and Resume.
    r.Component<AutoAttack>().Field("attacksPerSecond", &AutoAttack::attacksPerSecond);
    // UseAdditiveMaterial begins with a capital, unlike the keys around it, because it follows the
    // member's spelling.
    r.Component<SCR_reticle>()
        .Field("reticleTexture", &SCR_reticle::reticleTexture)
        .Field("UseAdditiveMaterial", &SCR_reticle::UseAdditiveMaterial)
        .Field("reticleScale", &SCR_reticle::reticleScale)
        .Field("reticleAlpha", &SCR_reticle::reticleAlpha)
        .Field("rotationSpeed", &SCR_reticle::rotationSpeed)
        .Operation("Appear", &SCR_reticle::Appear);
}

// Registers both kinds of attack, though a body uses just one: SCR_character::Awake takes the
// melee component if it finds one and looks for the ranged one only otherwise. Both have an
// attackRange, kept apart by their component types.
void RegisterAttacks(TypeRegistry& r) {
    // attackTotal is held to 1 or 2 because the damage and hit time fields exist for two attacks,
    // each in a standing and a running form. A third attack would need its own four fields as well
    // as a higher bound.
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
        .Field("attackHitHeavySound", &SCR_characterMelee::attackHitHeavySound)
        .Field("attackHitArmourSound", &SCR_characterMelee::attackHitArmourSound)
        .Field("force", &SCR_characterMelee::force)
        .Field("lockActive", &SCR_characterMelee::lockActive);
    // Standing and running shots have their own times but share one shotDamage. The interval's
    // lower bound of 0.01 keeps zero out, while rapidFireLimit may be 0.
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
}

}  // namespace

// The one function here that other code can call; the three helpers sit in an unnamed namespace. A
// new character component has to be added to one of them, or to a new helper called from here,
// before this function makes it known to content.
void RegisterCharacterTypes(TypeRegistry& r) {
    RegisterFighter(r);
    RegisterControl(r);
    RegisterAttacks(r);
}

}  // namespace bladebolt
