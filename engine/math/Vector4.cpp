/*
 * Implements the four-component versions of normalising, distance, per-component extremes,
 * interpolation and stepping. All four components, w included, count equally in lengths and
 * blends, and no function changes its arguments.
 */
#include "engine/math/Vector4.h"

namespace engine {

Vector4 Vector4::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    // Clamping t to 0..1 keeps the result between a and b; LerpUnclamped extrapolates outside that
    // range.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDelta) {
    const Vector4 to = target - current;
    const float sqr = to.sqrMagnitude();
    // Returning the target itself avoids overshoot and rounding drift, and the zero test avoids 0
    // / 0 for a negative maxDelta.
    if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
    return current + to / Mathf::Sqrt(sqr) * maxDelta;
}

}  // namespace engine
