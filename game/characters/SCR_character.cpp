// Creation, the per-frame update and the late body move of the character core.
#include "game/characters/SCR_character.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/SCR_characterControl.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/core/SCR_main.h"
#include "game/enemies/SCR_enemyAI.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr std::array<float, 9> kBlendSeconds{0.15f, 0.15f, 0.1f, 0.15f, 0, 0, 0, 0, 0};
// The wall probe: from half a unit above the body, this far along the frame's displacement.
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeLength = 0.75f;
// The body's box is checked this much smaller, so resting against a wall is not inside it.
constexpr float kBoxSkin = 0.01f;
}  // namespace

SCR_characterHealth* SCR_character::Health() const {
    return cc ? cc->CharacterHealth() : nullptr;
}

void SCR_character::Awake() {
    int envLayer = LayerMask::NameToLayer("Environment");
    environmentLayer = envLayer >= 0 ? 1 << envLayer : 0;
    FindParts();
    ChooseSide();

    if (auto* m = GetComponent<SCR_characterMelee>()) {
        characterMelee = m;
        m->StartUp(isPlayer);
        melee = true;
    } else {
        characterRanged = GetComponent<SCR_characterRanged>();
        melee = false;
    }

    ReadAnimationStates();
    if (rollSound) SND_roll = SCR_main::CreateSound(transform(), rollSound, false, true);
    if (myCollider) hitBoxSize = myCollider->size.x * transform()->localScale().x * 0.5f;

    if (isPlayer) {
        transform()->SetRotation(rotTarget);
        cc->StartUp();
    } else if (ai) {
        ai->StartUp();
    }
}

void SCR_character::FindParts() {
    rigidBody = GetComponent<Rigidbody>();
    myCollider = GetComponent<BoxCollider>();
    characterAnimation = GetComponent<Animation>();
    CollectRenderers();
}

void SCR_character::ChooseSide() {
    if (auto* control = GetComponent<SCR_characterControl>()) {
        gameObject()->SetTag("Player");
        isPlayer = true;
        cc = control;
        // Heroes enter facing the camera (-z).
        SetRotAngle(transform()->position() + Vector3{0, 0, -10});
        SetRotTarget();
        return;
    }
    gameObject()->SetTag("Enemy");
    isPlayer = false;
    invulnerable = true;
    ai = GetComponent<SCR_enemyAI>();
    // The spawn blink; the AI ends the invulnerability that comes with it.
    StartFlash(FlashType::Blink, 4);
    runSpeedArray = {runSpeed, runSpeed * 0.5f};
    runAnimSpeedPatrol =
        (animSpeed.size() > SlotIndex(AnimSlot::Run) ? animSpeed[SlotIndex(AnimSlot::Run)] : 1.0f) *
        0.5f;
}

void SCR_character::ReadAnimationStates() {
    animArray.clear();
    animBlendSpeed = kBlendSeconds;
    if (!characterAnimation) return;
    int count = characterAnimation->GetStateCount();
    for (int i = 0; i < count; ++i) animArray.push_back(characterAnimation->GetStateName(i));
    for (size_t i = 0; i < animArray.size() && i < animSpeed.size(); ++i)
        if (characterAnimation->HasState(animArray[i]))
            characterAnimation->SetSpeed(animArray[i], animSpeed[i]);
}

bool SCR_character::SlotPlaying(AnimSlot slot) const {
    if (!characterAnimation || SlotIndex(slot) >= animArray.size()) return false;
    return characterAnimation->IsPlaying(animArray[SlotIndex(slot)]);
}

void SCR_character::Update() {
    UpdateMovement();
    UpdateAnimation();
}

void SCR_character::UpdateMovement() {
    float dt = Time::deltaTime();
    Transform* t = transform();
    t->SetRotation(Quaternion::Slerp(t->rotation(), rotTarget, Mathf::Min(dt * rotSpeed, 1.0f)));
    speed[0] = Vector3::MoveTowards(speed[0], speed[1], dt * acceleration);

    if (rolling == RollPhase::Fast) {
        rollCounter += dt;
        if (rollCounter >= rollSlowTime) {
            rolling = RollPhase::Slowing;
            speed[1] = Vector3::zero();
        }
    }
    if (rolling != RollPhase::None && !SlotPlaying(AnimSlot::Roll)) rolling = RollPhase::None;

    if (powerBoostCounter > 0) {
        powerBoostCounter = Mathf::Max(0.0f, powerBoostCounter - dt);
        if (powerBoostCounter == 0) PowerBoostEnd();
    }
}

void SCR_character::UpdateAnimation() {
    if (flashTotal >= 1) UpdateFlash();
    if (stunned == Stun::Hit && !SlotPlaying(AnimSlot::Hurt)) {
        stunned = Stun::Free;
        if (ai) ai->SetAction(EnemyAction::Chase);
    }
}

void SCR_character::LateUpdate() {
    MoveBody();
}

// The probe alone misses a wall that a turned body reaches first (a square turned 45 degrees
// sticks out by its corner): the body would then enter the wall and be pushed back out sideways,
// sliding along it. So the body's own box is checked where the step would take it too. A body
// already touching a wall may still move, or it could never leave it.
bool SCR_character::WallBlocks(const Transform& body, const Vector3& step) const {
    if (Physics::Raycast(body.position() + Vector3{0, kProbeHeight, 0}, step, kProbeLength,
                         environmentLayer))
        return true;
    if (!myCollider || step == Vector3::zero()) return false;
    Vector3 center, half, axes[3];
    myCollider->WorldBox(center, half, axes);
    half = Vector3::Max(half - Vector3::one() * kBoxSkin, Vector3::zero());
    const Quaternion turn = myCollider->transform()->rotation();
    if (Physics::CheckBox(center, half, turn, environmentLayer)) return false;
    return Physics::CheckBox(center + step, half, turn, environmentLayer);
}

void SCR_character::MoveBody() {
    Transform* body = rigidBody ? rigidBody->transform() : transform();
    Vector3 d = speed[0] * Time::deltaTime();
    Vector3 step{d.x, 0, d.z};
    // No sliding along walls: a blocked frame drops its whole displacement.
    if (!WallBlocks(*body, step)) body->Translate(step, Space::World);
    Vector3 p = body->position();
    if (p.y < 0) body->SetPosition({p.x, 0, p.z});
}

}  // namespace bladebolt
