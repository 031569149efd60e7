/*
 * Turns attack requests into pooled projectiles, fired singly after a delay or as a burst.
 * AttackStart sets a buffer flag, and Update closes the finished attack, begins the buffered one
 * and runs whichever timer it set: shotTimeCounter for a single shot, rapidFireCurrent and
 * rapidFireCounter for a burst. Both ways end in CreateProjectile, which takes facing and target
 * point from the character at the moment of firing. Awake must have built the aim frame by then,
 * or no shot leaves.
 */
#include "game/characters/SCR_characterRanged.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"
#include "game/characters/SCR_character.h"
#include "game/core/SCR_main.h"
#include "game/enemies/BulletsPool.h"
#include "game/enemies/SCR_enemyAI.h"
#include "game/enemies/SCR_projectile.h"

namespace bladebolt {

using namespace engine;

namespace {
// A target point this much beyond the muzzle is aimed at; nearer ones keep the facing.
constexpr float kAimSlack = 0.35f;
}  // namespace

void SCR_characterRanged::Awake() {
    character = GetComponent<SCR_character>();
    characterAnimation = GetComponent<Animation>();
    attackBufferAllowed = true;
    attackReady = true;
    // A child object of its own lets the shots be aimed without turning the fighter's body.
    GameObject* frame = runtime()->CreateObject("rangedDir");
    frame->transform()->SetParent(transform());
    frame->transform()->SetLocalPosition(Vector3::zero());
    dir = frame;
    SND_shot = SCR_main::SetupSoundArray(transform(), shotSound, true, true);
}

Transform* SCR_characterRanged::aimFrame() const {
    return dir ? dir->transform() : nullptr;
}

void SCR_characterRanged::Update() {
    if (!character) return;
    // Ending comes before beginning so that a buffered attack follows in the same frame, and the
    // burst step comes after both so that a new burst fires at once.
    EndAttack();
    BeginAttack();
    if (rapidFireCurrent >= 1) UpdateRapidFire();
    if (shotTimeCounter >= 0) {
        shotTimeCounter -= Time::deltaTime();
        if (shotTimeCounter < 0) {
            shotTimeCounter = -1;
            attackBufferAllowed = true;
            CreateProjectile();
        }
    }
}

void SCR_characterRanged::EndAttack() {
    if (!character->attacking) return;
    const auto& states = character->animArray;
    const size_t slot = SlotIndex(attackAnimSlot);
    bool playing =
        characterAnimation && slot < states.size() && characterAnimation->IsPlaying(states[slot]);
    // A burst ends with its last shot, even while its animation still plays.
    if (playing && !(rapidFireOn && rapidFireCurrent == 0)) return;
    attackReady = true;
    // With a request waiting, attacking stays set and an enemy's AI is not sent back to its
    // wind-up; BeginAttack takes over next.
    if (attackBuffer) return;
    character->attacking = false;
    if (!character->isPlayer && character->ai) character->ai->SetAction(EnemyAction::WindUp);
}

void SCR_characterRanged::BeginAttack() {
    if (!attackBuffer || !attackReady) return;
    character->attacking = true;
    attackReady = false;
    attackBuffer = false;
    // New requests are dropped until the single shot leaves or the burst is nearly spent.
    attackBufferAllowed = false;
    if (rapidFireOn) {
        attackAnimSlot = character->running ? AnimSlot::RunAttack2 : AnimSlot::Attack2;
        rapidFireCurrent = rapidFireLimit;
        rapidFireCounter = rapidFireInterval;  // the first shot leaves this frame
    } else if (character->running) {
        attackAnimSlot = AnimSlot::RunAttack1;
        shotTimeCounter = running_shotTime;
    } else {
        attackAnimSlot = AnimSlot::Attack1;
        shotTimeCounter = standing_shotTime;
    }
    character->PlayAnim(attackAnimSlot);
}

void SCR_characterRanged::UpdateRapidFire() {
    rapidFireCounter += Time::deltaTime();
    if (rapidFireCounter < rapidFireInterval) return;
    // Restarting from zero drops the surplus time, so a frame fires one shot at most. An interval
    // of 0.1 s with frames of 0.04 s gives a shot every third frame, 0.12 s apart.
    rapidFireCounter = 0;
    CreateProjectile();
    rapidFireCurrent -= 1;
    // The next attack may be asked for while the last two shots are still to come.
    if (rapidFireCurrent <= 2) attackBufferAllowed = true;
}

// The boost is a percentage whose extra is cut to a whole number: 15 damage with a boost of 10
// adds 1, giving 16. It is worked out per shot, so a boost that ends during a burst weakens the
// remaining shots.
int SCR_characterRanged::ShotDamage() const {
    int damage = shotDamage;
    if (character->powerBoost > 0)
        damage += static_cast<int>(static_cast<float>(shotDamage) *
                                   (static_cast<float>(character->powerBoost) * 0.01f));
    return damage;
}

void SCR_characterRanged::CreateProjectile() {
    Transform* frame = aimFrame();
    if (!frame || !character) return;
    // The frame takes the facing the fighter is turning towards, and the muzzle offset below is
    // laid along its axes, so this has to come first.
    frame->SetRotation(character->rotTarget);
    Vector3 s = transform()->localScale();
    Vector3 p = transform()->position() + frame->right() * (projectileOffset.x * s.x) +
                frame->up() * (projectileOffset.y * s.y) +
                frame->forward() * (projectileOffset.z * s.z);
    Vector3 aim = character->attackPoint;
    Vector3 at = transform()->position();
    // With an offset of 1 at scale 1 the limit is 1.35: a point 3 away is aimed at, one 1.2 away
    // is not. Aiming at a point beside or behind the muzzle would send the shot sideways or back.
    if (Vector2::Distance({aim.x, aim.z}, {at.x, at.z}) > projectileOffset.z * s.z + kAimSlack)
        frame->SetForward(Vector3{aim.x, p.y, aim.z} - p);
    if (muzzleFlareObj) runtime()->Instantiate(*muzzleFlareObj, p, frame->rotation());
    // When the pool yields no projectile, the flare and the sound still play. A projectile is
    // placed at the muzzle before its StartUp runs.
    if (BulletsPool* pool = BulletsPool::Instance().get())
        if (SCR_projectile* shot = pool->GetBullet()) {
            shot->transform()->SetPositionAndRotation(p, frame->rotation());
            shot->StartUp(character->isPlayer, ShotDamage());
        }
    SCR_main::PlayRandomSound(SND_shot);
}

void SCR_characterRanged::AttackStart() {
    if (attackBufferAllowed) attackBuffer = true;
}

void SCR_characterRanged::AttackCancel() {
    attackReady = true;
    attackBuffer = false;
    attackBufferAllowed = true;
    shotTimeCounter = -1;
    // Zero cuts off the rest of the burst, and it also lets EndAttack close a rapid-fire attack
    // whose animation is still playing.
    rapidFireCurrent = 0;
    rapidFireCounter = 0;
}

}  // namespace bladebolt
