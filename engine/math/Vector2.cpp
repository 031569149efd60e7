/*
 * Supplies the out-of-line half of Vector2: normalising, interpolation, stepping, angles,
 * reflection and damped following. The functions keep no state between calls and return new
 * values; SmoothDamp alone also writes to an argument, the velocity its caller carries from one
 * call to the next. Lengths are compared squared where that saves a root.
 */
#include "engine/math/Vector2.h"

namespace engine {

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    // The cutoff keeps a near-zero length out of the divisor; (3, 4) has length 5 and gives (0.6,
    // 0.8).
    return m > 1e-5f ? Vector2{x / m, y / m} : zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    const Vector2 to = target - current;
    const float sqr = to.sqrMagnitude();
    // The zero test prevents 0 / 0 below when maxDelta is negative, a case that otherwise steps
    // away from the target. From (0, 0) to (3, 4) with maxDelta 2, 25 > 4, so the step lands on
    // (1.2, 1.6).
    if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
    return current + to / Mathf::Sqrt(sqr) * maxDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denom = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where the arc cosine is undefined, hence the
    // clamp.
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector2 goal = current - change;
    const Vector2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector2 result = goal + (change + temp) * decay;
    // A positive dot product means the result lies beyond the target as seen from the start, so it
    // snaps there and stops.
    if (Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = zero();
    }
    return result;
}

}  // namespace engine
