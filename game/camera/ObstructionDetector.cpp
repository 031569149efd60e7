/*
 * A routine begun at start wakes every half second and casts a ray from the main camera toward the
 * hero. What the ray hits first decides: a TransparentObject is faded and remembered, while
 * another collider gives the remembered one its normal look back.
 */
#include "game/camera/ObstructionDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/TransparentObject.h"

namespace bladebolt {

using namespace engine;

namespace {
constexpr float kLookInterval = 0.5f;
}  // namespace

void ObstructionDetector::Start() {
    // The hero is looked up only once, here; if none exists yet, playerTransform becomes null and
    // Look returns early until something else sets it.
    GameObject* hero = GameObject::FindWithTag("Player");
    playerTransform = hero ? hero->transform() : nullptr;
    StartRoutine("DetectObstruction", DetectObstruction());
}

Routine ObstructionDetector::DetectObstruction() {
    for (;;) {
        co_await WaitForSeconds(kLookInterval);
        Look();
    }
}

void ObstructionDetector::Look() {
    Camera* cam = Camera::main();
    if (!cam || !playerTransform) return;
    Vector3 from = cam->transform()->position();
    Vector3 direction = (playerTransform->position() - from).normalized();
    RaycastHit hit;
    if (!Physics::Raycast(from, direction, hit)) return;  // nothing in the way: no change
    auto* obstacle = hit.collider ? hit.collider->GetComponent<TransparentObject>() : nullptr;
    if (obstacle) {
        // An earlier obstacle that is another object stays see-through.
        obstacle->SetTransparent();
        lastTransparentObject = obstacle;
    } else if (lastTransparentObject) {
        lastTransparentObject->SetNormal();
        lastTransparentObject = nullptr;
    }
}

}  // namespace bladebolt
