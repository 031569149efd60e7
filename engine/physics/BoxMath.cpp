/*
 * Tests oriented boxes against rays and against each other by projecting onto axes. RayHit takes
 * the ray into the box's frame and narrows one [tNear, tFar] interval slab by slab. Overlap fills
 * a SeparatingAxes once with the projections its fifteen tests share, then stops at the first axis
 * that parts the boxes. Both need unit, mutually perpendicular axes and half extents that are not
 * negative.
 */
#include "engine/physics/BoxMath.h"

#include <utility>

namespace engine::boxmath {

bool RayHit(const Vector3& origin, const Vector3& dir, float maxT, const Box& box, float& t,
            Vector3& normal) {
    const Vector3 rel = origin - box.center;
    float tNear = 0.0f;
    float tFar = maxT;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = Vector3::Dot(rel, box.axes[i]);
        const float d = Vector3::Dot(dir, box.axes[i]);
        const float h = box.half[i];
        // A ray parallel to this slab never crosses its faces, so it either misses or leaves the
        // interval alone; dividing by d would give huge or infinite values.
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        const float inv = 1.0f / d;
        float t1 = (-h - o) * inv;
        float t2 = (h - o) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // With o = -5, d = 1 and h = 1 the slab spans t from 4 to 6, and the normal points back
        // against the ray. The >= lets a start exactly on an entry face hit at t = 0.
        if (t1 >= tNear) {
            tNear = t1;
            axis = i;
            sign = d > 0 ? -1.0f : 1.0f;
        }
        if (t2 < tFar) tFar = t2;
        if (tNear > tFar) return false;
    }
    if (axis < 0) return false;  // started inside
    t = tNear;
    normal = box.axes[axis] * sign;
    return true;
}

namespace {

// The separating-axis test of two boxes, axis by axis with constant indices: left to loops, the
// compiler keeps the indexing and calls.
class SeparatingAxes {
  public:
    SeparatingAxes(const Box& a, const Box& b)
        : ha_{a.half.x, a.half.y, a.half.z}, hb_{b.half.x, b.half.y, b.half.z} {
        // The offset is stored in a's frame, so the tests along a's axes can use t_ directly.
        const Vector3 d = b.center - a.center;
        for (int i = 0; i < 3; ++i) {
            t_[i] = Vector3::Dot(d, a.axes[i]);
            for (int j = 0; j < 3; ++j) {
                r_[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
                // A small bias so that parallel edges do not give zero axes.
                ar_[i][j] = Mathf::Abs(r_[i][j]) + 1e-6f;
            }
        }
    }

    // Along a's axis i.
    template <int i>
    bool FaceOfA() const {
        const float rb = hb_[0] * ar_[i][0] + hb_[1] * ar_[i][1] + hb_[2] * ar_[i][2];
        return Mathf::Abs(t_[i]) > ha_[i] + rb;
    }
    // Along b's axis j.
    template <int j>
    bool FaceOfB() const {
        const float ra = ha_[0] * ar_[0][j] + ha_[1] * ar_[1][j] + ha_[2] * ar_[2][j];
        const float proj = t_[0] * r_[0][j] + t_[1] * r_[1][j] + t_[2] * r_[2][j];
        return Mathf::Abs(proj) > ra + hb_[j];
    }
    // Along a's axis i crossed with b's axis j.
    template <int i, int j>
    bool Edge() const {
        constexpr int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        constexpr int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        const float ra = ha_[i1] * ar_[i2][j] + ha_[i2] * ar_[i1][j];
        const float rb = hb_[j1] * ar_[i][j2] + hb_[j2] * ar_[i][j1];
        // The crossed axis is not normalised: the distance and both radii carry the same length
        // factor, so the comparison still holds.
        const float proj = t_[i2] * r_[i1][j] - t_[i1] * r_[i2][j];
        return Mathf::Abs(proj) > ra + rb;
    }

  private:
    float ha_[3], hb_[3], t_[3], r_[3][3], ar_[3][3];
};

}  // namespace

bool Overlap(const Box& a, const Box& b) {
    const SeparatingAxes s(a, b);
    return !(s.FaceOfA<0>() || s.FaceOfA<1>() || s.FaceOfA<2>() || s.FaceOfB<0>() ||
             s.FaceOfB<1>() || s.FaceOfB<2>() || s.Edge<0, 0>() || s.Edge<0, 1>() ||
             s.Edge<0, 2>() || s.Edge<1, 0>() || s.Edge<1, 1>() || s.Edge<1, 2>() ||
             s.Edge<2, 0>() || s.Edge<2, 1>() || s.Edge<2, 2>());
}

}  // namespace engine::boxmath
