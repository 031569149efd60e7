// The per-frame control step: input to the hero's target velocity, facing, attacks and rolls.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/characters/AutoAttack.h"
#include "game/characters/SCR_character.h"
#include "game/characters/SCR_characterControl.h"
#include "game/characters/SCR_characterMelee.h"
#include "game/characters/SCR_characterRanged.h"
#include "game/characters/SCR_reticle.h"
#include "game/util/GroundPlane.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kMouseStill = 0.00001f;
// The stick gives only a heading, so its aim point is placed far out along it, while the reticle
// stays near the hero.
constexpr float kStickAimReach = 100;
constexpr float kStickReticleReach = 2;
}  // namespace

// Needs character to be set, which UpdateControl checks. Idle stands for a missing attack
// component; the callers test only for attack slots, so it does not hold the hero still.
AnimSlot SCR_characterControl::AttackSlot() const {
    if (character->melee)
        return character->characterMelee ? character->characterMelee->attackAnimSlot
                                         : AnimSlot::Idle;
    return character->characterRanged ? character->characterRanged->attackAnimSlot : AnimSlot::Idle;
}

void SCR_characterControl::UpdateMouseAim() {
    // Returning takes both a still mouse and stick aim already in force. Real mouse movement
    // switches to mouse aim; a resting mouse does not take the aim back from the stick.
    if (Mathf::Abs(Input::GetAxis("Mouse X")) <= kMouseStill &&
        Mathf::Abs(Input::GetAxis("Mouse Y")) <= kMouseStill && localAimMode)
        return;
    localAimMode = false;
    // Refreshed every frame in mouse aim, also while the mouse stands still.
    if (Camera* cam = Camera::main()) {
        Vector3 hit;
        // When the ray misses the ground, the last good point stays in use.
        if (RayToGround(cam->ScreenPointToRay(Input::mousePosition()), hit)) mouseAimPoint = hit;
    }
}

void SCR_characterControl::UpdateStickAim() {
    float tilt = 0;
    float angle = GetJoyAngle(Input::GetAxis("R-Analog X"), Input::GetAxis("R-Analog Y"), tilt);
    if (tilt <= JOY_DEAD_ZONE) {
        // Without touch controls, holding the left mouse button fires at the same rate.
        bool mouseFire = !useTouchController() && Input::GetMouseButton(0);
        if (autoAttack && mouseFire)
            autoAttack->Resume();
        else if (autoAttack)
            autoAttack->Pause();
        // localAimMode is left alone: releasing the stick keeps its last heading, or the mouse aim
        // if that was in force.
        return;
    }
    localAimMode = true;
    // The push beyond the dead zone sets the turn speed. A tilt of 0.6 gives (0.6 - 0.3) / (0.9 -
    // 0.3) = 0.5, which with the default limits of 0 and 500 means 250 degrees a second.
    float push = Mathf::Clamp01((tilt - JOY_DEAD_ZONE) / (JOY_MAX_ZONE - JOY_DEAD_ZONE));
    float turnSpeed = minTurnSpeed + (maxTurnSpeed - minTurnSpeed) * push;
    localAimTargetAngle =
        Mathf::MoveTowardsAngle(localAimTargetAngle, angle, turnSpeed * Time::deltaTime());
    if (autoAttack) autoAttack->Resume();
}

// Attack1 and Attack2 hold the hero in place; the two running attacks do so only with standAttack.
bool SCR_characterControl::MayMove() const {
    if (!character->attacking) return true;
    AnimSlot slot = AttackSlot();
    return slot != AnimSlot::Attack1 && slot != AnimSlot::Attack2 &&
           !(standAttack && (slot == AnimSlot::RunAttack1 || slot == AnimSlot::RunAttack2));
}

SCR_characterControl::Aim SCR_characterControl::CurrentAim() const {
    if (!localAimMode) return {mouseAimPoint, mouseAimPoint};
    Vector3 p = character->transform()->position();
    // With the hero at (5, 0, 0) and localAimAngle 90, the aim point is (105, 0, 0) and the
    // reticle point (7, 0, 0).
    Vector3 f = Quaternion::AngleAxis(localAimAngle, Vector3::up()) * Vector3::forward();
    return {p + f * kStickAimReach, p + f * kStickReticleReach};
}

void SCR_characterControl::UpdateControl() {
    if (!character) return;
    bool rollHeld = Input::GetMouseButton(1);
    bool rollPressed = Input::GetMouseButtonDown(1);
    UpdateMouseAim();
    bool jumpHeld = Input::GetButton("Jump");
    bool jumpPressed = Input::GetButtonDown("Jump");
    // Taken and cleared whatever happens next, so a request made during a roll or stun is dropped
    // instead of firing late.
    bool attackNow = needsToAttackNow;
    needsToAttackNow = false;
    // Runs after the mouse, so when both move in one frame the stick decides the mode.
    UpdateStickAim();

    bool canMove = MayMove();
    // Drive leaves speed[1] alone when movement is barred, so the running velocity has to be
    // zeroed here or the hero would slide on through the attack.
    if (standAttack && character->attacking &&
        (AttackSlot() == AnimSlot::RunAttack1 || AttackSlot() == AnimSlot::RunAttack2)) {
        character->speed[1] = Vector3::zero();
        character->running = false;
    }
    if (localAimMode) {
        if (localAimSmoothing < 0.001f)
            localAimAngle = localAimTargetAngle;
        else
            localAimAngle =
                Mathf::SmoothDampAngle(localAimAngle, localAimTargetAngle, localAimVel,
                                       localAimSmoothing, Mathf::Infinity, Time::deltaTime());
    }

    // Only the direction of the input counts. It is normalized below, so h at 0.5 runs as fast as
    // h at 1, and a diagonal is no faster.
    float h = Input::GetAxis("Horizontal");
    float v = Input::GetAxis("Vertical");
    bool moving = !(h == 0 && v == 0);
    // Aiming along the movement first makes dir the direction to run in.
    if (moving)
        character->SetRotAngle(character->transform()->position() + Vector3{h, 0, v}.normalized());
    Aim aim = CurrentAim();
    Drive(moving, canMove, aim, attackNow);

    // Comes after Drive, which last pointed dir at the aim, so the roll goes toward the aim and
    // not along the run. Holding a button is enough: RollStart refuses until the current roll is
    // over, then the next one begins.
    if (rollPressed || jumpPressed || jumpHeld || rollHeld) character->RollStart();
    if (reticle) reticle->SetPos({aim.reticlePoint.x, aim.reticlePoint.z});
}

void SCR_characterControl::Drive(bool moving, bool canMove, const Aim& aim, bool attackNow) {
    SCR_character& c = *character;
    // A roll keeps the velocity and facing it started with, and a stun keeps its zero target
    // velocity, because this step stays out of both.
    if (c.rolling != RollPhase::None || c.stunned != Stun::Free) return;
    if (moving) {
        if (canMove) {
            c.speed[1] = c.dir * c.runSpeed;
            c.running = true;
            // An attack keeps its own animation while the body runs.
            if (!c.attacking) c.PlayAnim(AnimSlot::Run);
        }
    } else {
        c.speed[1] = Vector3::zero();
        c.running = false;
        AnimSlot slot = AttackSlot();
        // Running attacks do not outlast the run: standing still cancels them. Attack1 and Attack2
        // go on, so the Idle below must not replace their animation.
        if (c.attacking && (slot == AnimSlot::RunAttack1 || slot == AnimSlot::RunAttack2)) {
            c.PlayAnim(AnimSlot::Idle);
            c.AttackCancel();
        }
        if (!c.attacking) c.PlayAnim(AnimSlot::Idle);
    }
    // The hero always faces the aim, whatever way it runs; dir ends as the aim direction.
    c.SetRotAngle(aim.point);
    c.SetRotTarget();
    // The heading and attackPoint are set first, so the attack starts with this frame's aim.
    if (attackNow) {
        c.attackPoint = aim.point;
        c.AttackStart();
    }
}

}  // namespace bladebolt
