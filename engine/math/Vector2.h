/*
 * Defines a two-float value type with its small operations inline and the longer ones declared for
 * the source file. Everything works on copies or const references, apart from Normalize, the
 * mutable index operator, the compound assignments and the velocity that SmoothDamp updates. The
 * free operators build on each other: compound assignment goes through the plain operator, and
 * inequality through the approximate equality.
 */
#pragma once
// A 2D point or direction. An aggregate: `Vector2{1, 2}` works and the default is zero.
#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // The index is not range-checked: 0 selects x and every other value selects y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    // Needs no square root, so it suits comparisons against a squared limit.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Unit length, or zero when too short to have a meaningful direction.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    static Vector2 zero() { return {0.0f, 0.0f}; }
    static Vector2 one() { return {1.0f, 1.0f}; }
    static Vector2 up() { return {0.0f, 1.0f}; }
    static Vector2 down() { return {0.0f, -1.0f}; }
    static Vector2 left() { return {-1.0f, 0.0f}; }
    static Vector2 right() { return {1.0f, 0.0f}; }

    // Zero for perpendicular vectors and negative when they point more than 90 degrees apart.
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector2& from, const Vector2& to);
    // Signed angle in degrees, positive counter-clockwise (from +x towards +y).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);
    // Rotated 90 degrees counter-clockwise.
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
inline Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
inline Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
// Multiplies component by component, the same result as Scale; for the scalar product use Dot.
inline Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
// A zero divisor is not caught: the components become infinite or NaN by the usual float rules.
inline Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
inline Vector2& operator+=(Vector2& a, const Vector2& b) {
    // The sum is complete before the assignment, so `a += a` is well defined.
    return a = a + b;
}
inline Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
inline Vector2& operator*=(Vector2& v, float s) {
    return v = v * s;
}
inline Vector2& operator/=(Vector2& v, float s) {
    return v = v / s;
}
// Approximate: equal when closer than 1e-5.
inline bool operator==(const Vector2& a, const Vector2& b) {
    // Compares squared distance with the squared tolerance. Equality is therefore not transitive:
    // (0, 0) equals (0.000008, 0), which equals (0.000016, 0), yet the first and last differ. Any
    // NaN component makes the result false.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace engine
