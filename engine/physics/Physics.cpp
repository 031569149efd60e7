/*
 * Passes each query to the world of the running Runtime and, when there is none, answers with no
 * hit or a count of 0. The layer functions need no world: they work on the LayerMask collision
 * table, whose version the world compares at each fixed step.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Null while the hit holds no collider, as in a default-constructed one.
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask);
}

int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
               float maxDistance, int layerMask) {
    // Cleared before the world lookup, so old hits are gone even when there is no world.
    hits.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, hits, maxDistance, layerMask) : 0;
}

bool CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
              int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->CheckBox(center, halfExtents, orientation, layerMask);
}

int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& out,
               const Quaternion& orientation, int layerMask) {
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapBox(center, halfExtents, orientation, &out, layerMask) : 0;
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The table stores which layers meet, so the flag is inverted.
    LayerMask::SetLayersCollide(layer1, layer2, !ignore);
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
    // Shifting a 32-bit mask by a negative count or by more than 31 is undefined; such a layer
    // counts as not ignored.
    if (layer2 < 0 || layer2 > 31) return false;
    // With layer2 = 3, bit 3 moves to the lowest place; if it is clear, the pair is ignored.
    return !((LayerMask::CollisionMask(layer1) >> layer2) & 1u);
}

}  // namespace Physics
}  // namespace engine
