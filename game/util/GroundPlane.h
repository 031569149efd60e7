#pragma once
// Where a ray meets the ground plane (y = 0), the plane every stage stands on.
#include "engine/math/Mathf.h"
#include "engine/render/Ray.h"

namespace bladebolt {

// False when the ray runs parallel to the ground or meets it behind its origin.
inline bool RayToGround(const engine::Ray& ray, engine::Vector3& hit) {
    if (engine::Mathf::Approximately(ray.direction.y, 0)) return false;
    float distance = -ray.origin.y / ray.direction.y;
    if (distance <= 0) return false;
    hit = ray.GetPoint(distance);
    return true;
}

}  // namespace bladebolt
