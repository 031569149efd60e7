/*
 * Defines a four-float value type with inline arithmetic, plus conversions to and from Vector3.
 * Its operators treat w like the other components, so the meaning of w as point or direction
 * marker exists only in how callers fill it. Compound assignments reuse the plain operators, and
 * inequality negates the approximate equality.
 */
#pragma once
// A 4D value: homogeneous points, shader parameters, packed colours.
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // There is no range check: any index other than 0, 1 or 2 reaches w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Includes w, so a point stored with w = 1 measures longer than its x, y, z part.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    static Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDelta);
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points that both have w = 1 leaves w = 0, which is a direction.
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
inline Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
inline Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}
// A zero divisor is not caught and yields infinities or NaN.
inline Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
inline Vector4& operator+=(Vector4& a, const Vector4& b) {
    return a = a + b;
}
inline Vector4& operator-=(Vector4& a, const Vector4& b) {
    return a = a - b;
}
inline Vector4& operator*=(Vector4& v, float s) {
    return v = v * s;
}
inline Vector4& operator/=(Vector4& v, float s) {
    return v = v / s;
}
// Approximate: equal when closer than 1e-5.
inline bool operator==(const Vector4& a, const Vector4& b) {
    // Tests the squared distance, so w takes part in equality: the same x, y, z as a point and as
    // a direction compare unequal.
    return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// A point becomes (x, y, z, 1), a direction (x, y, z, 0).
inline Vector4 ToVector4(const Vector3& v, float w = 0.0f) {
    // The default w makes a direction; a caller converting a point has to pass 1.
    return {v.x, v.y, v.z, w};
}
inline Vector3 ToVector3(const Vector4& v) {
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    return {v.x, v.y, v.z};
}

}  // namespace engine
