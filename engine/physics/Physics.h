#pragma once
// Queries against the collision world of the running scene: ray casts and box checks. They see
// solid colliders only (trigger volumes are never hit) on the layers the mask selects, and use
// the scene as it is now: an object moved a moment ago is found at its new place.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

namespace Physics {

inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int AllLayers = ~0;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
// An endless ray is cast this far.
inline constexpr float kLongestRay = 1e5f;

// The nearest solid collider along the ray, starting outside it. A zero direction hits nothing.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
             int layerMask = DefaultRaycastLayers);
// Every solid collider along the ray, nearest first, into `hits` (cleared first). Returns the
// count.
int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);

// Whether a box (world centre, half extents, orientation) overlaps any solid collider.
bool CheckBox(const Vector3& center, const Vector3& halfExtents,
              const Quaternion& orientation = Quaternion::identity(),
              int layerMask = DefaultRaycastLayers);
// The solid colliders that box overlaps, into `out` (cleared first). Returns the count.
int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& out,
               const Quaternion& orientation = Quaternion::identity(), int layerMask = AllLayers);

// Colliders on these two layers stop meeting (no trigger events, not kept apart), or meet again.
// The default is layers.json's "ignoreCollisions" list.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

}  // namespace Physics
}  // namespace engine
