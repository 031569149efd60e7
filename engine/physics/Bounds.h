/*
 * Keeps an axis-aligned box as a centre and half size, so containment and overlap each come down
 * to comparing centre distances with extents on three axes.
 */
#pragma once
// An axis-aligned box in world space.
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        return Mathf::Abs(p.x - center.x) <= extents.x && Mathf::Abs(p.y - center.y) <= extents.y &&
               Mathf::Abs(p.z - center.z) <= extents.z;
    }
    // Touching counts: on x, centres 0 and 3 with extents 1 and 2 give 3 <= 3.
    bool Intersects(const Bounds& o) const {
        return Mathf::Abs(center.x - o.center.x) <= extents.x + o.extents.x &&
               Mathf::Abs(center.y - o.center.y) <= extents.y + o.extents.y &&
               Mathf::Abs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
};

}  // namespace engine
