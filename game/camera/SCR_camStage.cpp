#include "game/camera/SCR_camStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/core/GameState.h"
#include "game/core/SCR_main.h"
#include "game/util/GroundPlane.h"

namespace bladebolt {

using namespace engine;

void SCR_camStage::InitiateStage(int com) {
    cam = GetComponent<Camera>();
    if (com == 1) {
        moveSpeed[1] = playerFollowSpeed;
        playing = true;
        return;
    }
    if (com != 0) return;
    // The intro: above and behind the hero, looking ahead at it.
    Vector3 t = target ? target->position() : Vector3::zero();
    pos = t + introOffset;
    UpdateFollow();
    rot[0] = Quaternion::Euler(introEuler);
    rot[1] = Quaternion::Euler(rotDefault);
    UpdateEdgeLimit();
    DisplayCamera();
}

void SCR_camStage::UpdateEdgeLimit() {
    float side = edgeOffsetSide * SCR_main::screenMult;
    // The z margins are measured on the ground under the hero, hence the camera's own z offset.
    const float offsetZ = followOffset().z;
    // The running stage's bounds, as the stage wrote them into the run's state.
    const GameState::Stage& stage = GameState::Current().stage;
    edgeLimit = {static_cast<float>(stage.sX[0]) + side, static_cast<float>(stage.sX[1]) - side,
                 static_cast<float>(stage.sZ[1]) + offsetZ - edgeOffsetUpper,
                 static_cast<float>(stage.sZ[0]) + offsetZ + edgeOffsetLower};
    hasEdgeLimit = true;
    ConstrainEdge();
}

void SCR_camStage::UpdateFollow() {
    if (!target) return;
    const Vector3 t = target->position() + followOffset();
    posTarget = {t.x, t.y, t.z};
}

void SCR_camStage::ConstrainEdge() {
    if (!hasEdgeLimit) return;
    // One step after another: when a pair of limits crosses, the later one wins.
    if (posTarget[0] < edgeLimit[0]) posTarget[0] = edgeLimit[0];
    if (posTarget[0] > edgeLimit[1]) posTarget[0] = edgeLimit[1];
    if (posTarget[2] > edgeLimit[2]) posTarget[2] = edgeLimit[2];
    if (posTarget[2] < edgeLimit[3]) posTarget[2] = edgeLimit[3];
}

namespace {

// A jolt halves about every 40 ms and stops below a hundredth of a unit.
constexpr float kKickDecayPerSecond = 18.0f;
constexpr float kKickRest = 0.01f;
constexpr float kKickWobblePerSecond = 55.0f;

}  // namespace

void SCR_camStage::Kick(float strength) {
    kick = Mathf::Max(kick, strength);
    kickPhase = 0;
}

void SCR_camStage::UpdateKick() {
    if (kick <= 0) return;
    const float dt = Time::unscaledDeltaTime();
    kickPhase += dt;
    kick *= Mathf::Exp(-kKickDecayPerSecond * dt);
    if (kick < kKickRest) kick = 0;
    // A fixed wobble instead of random draws: the game's random sequence stays the same.
    const float w = kickPhase * kKickWobblePerSecond;
    const Vector3 jolt{Mathf::Sin(w) * kick, Mathf::Cos(w * 1.3f) * kick * 0.5f, 0};
    transform()->SetPositionAndRotation(pos + rot[0] * jolt, rot[0]);
}

void SCR_camStage::Update() {
    UpdateKick();
    moveSpeed[0] =
        Mathf::MoveTowards(moveSpeed[0], moveSpeed[1], Time::deltaTime() * moveSpeed[1] * 0.5f);
    UpdateFollow();
    ConstrainEdge();
}

void SCR_camStage::FixedUpdate() {
    UpdateMovement();
    DisplayCamera();
}

void SCR_camStage::UpdateMovement() {
    float t = Mathf::Clamp01(Time::deltaTime() * moveSpeed[0]);
    pos = Vector3::Lerp(pos, {posTarget[0], posTarget[1], posTarget[2]}, t);
    rot[0] = Quaternion::Slerp(rot[0], rot[1], t);
    fov[0] = Mathf::Lerp(fov[0], fov[1], t);
}

void SCR_camStage::DisplayCamera() {
    transform()->SetPositionAndRotation(pos, rot[0]);
    if (cam) cam->fieldOfView = fov[0];
    SetSoundCentre();
}

void SCR_camStage::SetSoundCentre() {
    Camera* main = Camera::main();
    if (!main) return;
    // A view at or above the horizon keeps the old centre.
    Vector3 hit;
    if (RayToGround(main->ViewportPointToRay({0.5f, 0.5f, 0}), hit))
        SCR_main::soundCentre() = {hit.x, hit.z};
}

}  // namespace bladebolt
