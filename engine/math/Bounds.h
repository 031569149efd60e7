#pragma once
// An axis-aligned box given by its centre and half-size (collider and renderer extents).
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vector3& p) {
        *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    bool Contains(const Vector3& p) const {
        return Mathf::Abs(p.x - center.x) <= extents.x && Mathf::Abs(p.y - center.y) <= extents.y &&
               Mathf::Abs(p.z - center.z) <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        return Mathf::Abs(center.x - o.center.x) <= extents.x + o.extents.x &&
               Mathf::Abs(center.y - o.center.y) <= extents.y + o.extents.y &&
               Mathf::Abs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
    // The box that holds this box after an affine transform.
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 c = m.MultiplyPoint3x4(center);
        Vector3 e;
        for (int r = 0; r < 3; ++r)
            e[r] = Mathf::Abs(m(r, 0)) * extents.x + Mathf::Abs(m(r, 1)) * extents.y +
                   Mathf::Abs(m(r, 2)) * extents.z;
        return {c, e};
    }
};

}  // namespace engine
