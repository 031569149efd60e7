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
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        const float inv = 1.0f / d;
        float t1 = (-h - o) * inv;
        float t2 = (h - o) * inv;
        if (t1 > t2) std::swap(t1, t2);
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

bool Overlap(const Box& a, const Box& b) {
    // Rotation of b in a's frame, with a small bias so parallel edges do not give zero axes.
    float r[3][3], ar[3][3];
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]),
                        Vector3::Dot(d, a.axes[2])};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            ar[i][j] = Mathf::Abs(r[i][j]) + 1e-6f;
        }
    for (int i = 0; i < 3; ++i) {
        const float rb = b.half.x * ar[i][0] + b.half.y * ar[i][1] + b.half.z * ar[i][2];
        if (Mathf::Abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half.x * ar[0][j] + a.half.y * ar[1][j] + a.half.z * ar[2][j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (Mathf::Abs(proj) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j];
            const float rb = b.half[j1] * ar[i][j2] + b.half[j2] * ar[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (Mathf::Abs(proj) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace engine::boxmath
