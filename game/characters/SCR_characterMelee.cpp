/*
 * Turns attack requests into timed melee hits. AttackStart only sets a buffer flag; Update then
 * closes a finished attack, begins the buffered one, counts down to the swing sound and the hit,
 * and keeps the fighter turned to its locked target. The flags attackBuffer, attackBufferAllowed
 * and attackReady decide when a request is kept and when it may start, while a counter of -1 means
 * nothing is pending. StartUp has to run before the first request, since it finds the components
 * and opens those flags.
 */
#include "game/characters/SCR_characterMelee.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterHealth.h"
#include "game/core/HitSounds.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/stage/SCR_stage.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kSwingLead = 0.15f;  // the swing is heard this long before the hit

// Reach, facing and push all ignore height, so fighters on uneven ground are measured as if level.
Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

void SCR_characterMelee::StartUp(bool isPlayer) {
    character = GetComponent<SCR_character>();
    characterAnimation = GetComponent<Animation>();
    attackBufferAllowed = true;
    attackReady = true;
    // Scales the configured range in place, so StartUp must run only once per fighter: a range of
    // 2 at scale 1.5 becomes 3, and a second call would make it 4.5.
    attackRange *= transform()->localScale().x;
    targetStr = isPlayer ? "Enemy" : "Player";
    SND_attack = SCR_main::SetupSoundArray(transform(), attackSound, true, true);
    SND_attackHit = SCR_main::SetupSoundArray(transform(), attackHitSound, true, true);
    SND_attackHitHeavy = SCR_main::SetupSoundArray(transform(), attackHitHeavySound, true, true);
    SND_attackHitArmour = SCR_main::SetupSoundArray(transform(), attackHitArmourSound, true, true);
}

void SCR_characterMelee::Update() {
    if (!character) return;
    // Ending before beginning lets a chained attack start in the very frame the last one finishes.
    // Facing comes last, so a target locked in this frame is turned to at once.
    EndAttack();
    BeginAttack();
    RunTimers();
    FaceTarget();
}

void SCR_characterMelee::EndAttack() {
    if (!character->attacking) return;
    const auto& states = character->animArray;
    const size_t slot = SlotIndex(attackAnimSlot);
    // The attack lasts as long as its animation plays. A missing animation or a slot beyond the
    // list counts as finished, so the fighter cannot stay stuck in the attack.
    bool playing =
        characterAnimation && slot < states.size() && characterAnimation->IsPlaying(states[slot]);
    if (playing) return;
    // The lock is dropped even when the chain goes on, so each attack picks its target anew.
    lockActive = false;
    target = nullptr;
    attackBufferAllowed = true;
    attackReady = true;
    if (attackBuffer) return;  // the next attack of the chain starts right away
    character->attacking = false;
    attackCurrent = 0;
    if (!character->isPlayer && character->ai) character->ai->SetAction(EnemyAction::WindUp);
}

void SCR_characterMelee::BeginAttack() {
    if (!attackBuffer || !attackReady) return;
    character->attacking = true;
    attackReady = false;
    attackBuffer = false;
    // Requests are refused from here until the hit is due, when RunTimers opens the buffer again
    // for a follow-up.
    attackBufferAllowed = false;

    bool second = attackCurrent == 1;
    if (character->running) {
        attackAnimSlot = second ? AnimSlot::RunAttack2 : AnimSlot::RunAttack1;
        hitTimeCounter = second ? runningAttack_2_hitTime : runningAttack_1_hitTime;
        damage = second ? runningAttack_2_damage : runningAttack_1_damage;
    } else {
        attackAnimSlot = second ? AnimSlot::Attack2 : AnimSlot::Attack1;
        hitTimeCounter = second ? standingAttack_2_hitTime : standingAttack_1_hitTime;
        damage = second ? standingAttack_2_damage : standingAttack_1_damage;
    }
    // The boost is a percentage and the extra is cut to a whole number: 15 damage with a boost of
    // 50 adds 7, giving 22. The damage is fixed here, so a boost ending during the swing does not
    // lower it.
    if (character->powerBoost > 0)
        damage += static_cast<int>(static_cast<float>(damage) *
                                   (static_cast<float>(character->powerBoost) * 0.01f));
    // A hit at 0.5 s is heard at 0.35 s. A hit at 0.1 s would give -0.05, which means idle, so it
    // is raised to 0 and sounds on the next timer step.
    attackSoundCounter = Mathf::Max(0.0f, hitTimeCounter - kSwingLead);
    character->PlayAnim(attackAnimSlot);
    // With attackTotal 2 this runs 0, 1, 0; with 1 it stays at 0 and the second attack is never
    // used.
    attackCurrent = attackCurrent + 1 == attackTotal ? 0 : attackCurrent + 1;
    // Enemies choose their target only when the hit lands.
    if (character->isPlayer) TargetLock();
}

void SCR_characterMelee::RunTimers() {
    // Leaving early loses no sound, because the sound counter never runs behind the hit counter.
    // In one long frame both may fire, the sound first.
    if (hitTimeCounter < 0) return;
    float dt = Time::deltaTime();
    if (attackSoundCounter >= 0) {
        attackSoundCounter -= dt;
        if (attackSoundCounter < 0) {
            attackSoundCounter = -1;
            SCR_main::PlayRandomSound(SND_attack);
            ShowSlash();
        }
    }
    hitTimeCounter -= dt;
    if (hitTimeCounter < 0) {
        hitTimeCounter = -1;
        attackBufferAllowed = true;
        AttackHit();
    }
}

// Heard and seen together: the arc starts with the swing's sound, a little before the hit.
void SCR_characterMelee::ShowSlash() const {
    if (slashObj.empty()) return;
    const bool second =
        attackAnimSlot == AnimSlot::Attack2 || attackAnimSlot == AnimSlot::RunAttack2;
    const Ref<GameObject>& arc = slashObj[second && slashObj.size() > 1 ? 1 : 0];
    if (!arc) return;
    GameObject* fx = runtime()->Instantiate(*arc, transform()->position(), transform()->rotation());
    // A big fighter's arc is as much bigger as the fighter.
    fx->transform()->SetLocalScale(transform()->localScale());
}

void SCR_characterMelee::FaceTarget() {
    if (!lockActive || !target) return;
    Vector3 p = transform()->position();
    Vector3 t = target->transform()->position();
    character->dir = (Flat(t) - Flat(p)).normalized();
    character->rotTarget =
        Quaternion::AngleAxis(90 - SCR_main::GetAngle({p.x, p.z}, {t.x, t.z}), Vector3::up());
}

float SCR_characterMelee::GroundDistance(const SCR_character& other) const {
    return Vector3::Distance(Flat(transform()->position()), Flat(other.transform()->position()));
}

bool SCR_characterMelee::InReach(const SCR_character& other) const {
    float width =
        other.myCollider ? other.myCollider->size.x * other.transform()->localScale().x : 0.0f;
    return GroundDistance(other) <= attackRange + width;
}

void SCR_characterMelee::TargetLock() {
    target = nullptr;
    if (character->isPlayer) {
        float nearest = Mathf::Infinity;
        if (SCR_stage::curStage())
            for (const Ref<SCR_enemyAI>& ai : SCR_stage::curStage()->GetAllSpawnedEnemies()) {
                SCR_character* enemy = ai ? ai->Character() : nullptr;
                if (!enemy || enemy->stunned == Stun::Dead || enemy->invulnerable) continue;
                float d = GroundDistance(*enemy);
                // Only an enemy in reach may become the nearest; otherwise a slim one close by but
                // out of reach would hide a wide one that can be hit.
                if (d < nearest && InReach(*enemy)) {
                    nearest = d;
                    target = enemy;
                }
            }
    } else if (SCR_character* hero = SCR_stage::GetPlayer()) {
        if (hero->stunned != Stun::Dead && !hero->invulnerable && InReach(*hero)) target = hero;
    }
    if (target) lockActive = true;
}

void SCR_characterMelee::AttackHit() {
    // A swing that began without a target gets a second chance here. One already locked is not
    // swapped: if it has left the reach, the blow misses.
    if (!lockActive) TargetLock();
    if (!lockActive || !target || !InReach(*target)) return;
    auto* health = target->GetComponent<SCR_characterHealth>();
    // A refused hit, such as a dodged one, gives no hit stop, push, effect or sound. The target is
    // tested again because Damage has just run its hurt or death code.
    if (!health || !health->Damage(damage) || !target) return;
    SCR_stage::HitStopFor(HitStop::kSeconds);

    Vector3 p = transform()->position();
    Vector3 t = target->transform()->position();
    // The push adds to the present speed, so blows in quick succession build up.
    target->speed[0] += (Flat(t) - Flat(p)).normalized() * force;
    if (attackHitObj) {
        GameObject* fx = runtime()->Instantiate(*attackHitObj, p, Quaternion::LookRotation(t - p));
        Transform* f = fx->transform();
        f->SetPosition(p + f->right() * attackHitOffset.x + f->up() * attackHitOffset.y +
                       f->forward() * attackHitOffset.z);
    }
    const HitSounds sounds{&SND_attackHit, &SND_attackHitHeavy, &SND_attackHitArmour};
    // Zero health here means this blow felled the target, since Damage refuses one that was
    // already at zero.
    SCR_main::PlayRandomSound(ChooseHitSound(sounds, health->health == 0, health->armoured));
}

void SCR_characterMelee::AttackStart() {
    // Several requests before the next attack merge into one, as the buffer is a single flag.
    if (attackBufferAllowed) attackBuffer = true;
}

void SCR_characterMelee::AttackCancel() {
    attackCurrent = 0;
    attackReady = true;
    attackBuffer = false;
    attackBufferAllowed = true;
    // Clearing both counters keeps a cancelled swing from being heard or landing later.
    hitTimeCounter = -1;
    attackSoundCounter = -1;
    lockActive = false;
    target = nullptr;
}

}  // namespace bladebolt
