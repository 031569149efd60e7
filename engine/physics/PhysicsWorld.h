#pragma once
// The collision world of a scene: keeps a box per enabled collider, follows moved transforms,
// reports trigger overlaps and keeps non-kinematic bodies out of solid colliders.
// Colliders find it through the running Runtime; game code uses Physics.h.
#include <memory>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;
struct RaycastHit;

class PhysicsWorld final : public RuntimeSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running Runtime, or null when it has none yet.
    static PhysicsWorld* Current();

    // One collision step: read moved transforms, find contacts, separate bodies, send trigger
    // events (enter, stay on later steps, exit).
    void FixedStep(float dt) override;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance, int layerMask);
    bool CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                  int layerMask);
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                   std::vector<Collider*>* out, int layerMask);

    // Brings the collision objects up to date with moved transforms now (queries do this).
    void SyncTransforms();

    int colliderCount() const;
    // Trigger pairs overlapping after the last step.
    int triggerPairCount() const;

    // Called by colliders and bodies.
    void Register(Collider* c);
    void Unregister(Collider* c);
    // A disabled collider keeps its place so enabling it again is cheap; Unregister lets it go.
    void Disable(Collider* c);
    void TriggerChanged(Collider* c);
    void ShapeChanged(Collider* c);
    void BodyChanged(Collider* c);
    void BodiesChangedBelow(Transform* root);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
