/*
 * Builds, combines, blends and takes apart rotations held as quaternions. Angles enter through
 * AngleAxis, directions through an orthonormal basis or the shortest arc, and eulerAngles goes
 * back through a rotation matrix. Since q and -q are the same rotation, the blends and Angle first
 * settle on the nearer of the two. Input without a usable direction or length falls back to
 * identity, which keeps divisions by zero out of the results.
 */
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Rotation matrix rows, m[row][col], from a unit quaternion.
struct Basis {
    float m[3][3];
};

// The 1 - 2 * (...) terms hold only for unit length, which is why eulerAngles normalizes before
// calling this.
Basis ToBasis(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Columns are the images of +x, +y, +z; they must be orthonormal.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // The trace equals 4w² - 1, so a positive one means |w| is above 0.5 and can be divided by.
    // The other branches solve for the largest of x, y and z instead. A half turn about +y has
    // trace -1, where w is 0; the third branch then gets s = 4 and y = 1.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = Mathf::Sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = Mathf::Sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = Mathf::Sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return Quaternion::Normalize(q);
}

// Maps -90 to 270. A tiny negative angle can round up to exactly 360 in float, and the second step
// turns that into 0 to keep the range half-open.
float WrapDegrees(float deg) {
    const float r = Mathf::Repeat(deg, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float m = Mathf::Sqrt(Dot(q, q));
    if (m < 1e-12f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Dividing the conjugate by the squared length makes this a true inverse for non-unit input too: w
// = 2 alone becomes 0.5. The 1e-24 limit is the square of the one in Normalize.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-24f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The dot product is the cosine of half the angle between the rotations. Abs treats q and -q
    // alike, and Min keeps rounding from pushing Acos out of its domain.
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Near 1 Acos magnifies rounding noise, so differences under roughly 0.16 degrees are reported
    // as exactly 0. RotateTowards relies on that to finish.
    return d > 1.0f - 1e-6f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

// The axis may have any length. The quaternion stores the half angle, so 90 degrees about +y gives
// y and w of about 0.707.
Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    const float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the sign with w >= 0 keeps the angle within 0..180: 270 degrees about +y comes back
    // as 90 about -y.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * Mathf::Acos(Mathf::Min(q.w, 1.0f)) * Mathf::Rad2Deg;
    const float s = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // s is the sine of the half angle. With almost no rotation the axis is undefined, so a fixed
    // unit axis is returned.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    // For R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x (sin y, cos y),
    // (m10, m11) = cos x (sin z, cos z).
    const Basis b = ToBasis(Normalize(*this));
    const auto& m = b.m;
    // A square root is never negative, which confines x to -90..90 and settles which of the two
    // equivalent Euler triples is returned.
    const float cosX = Mathf::Sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
    const float ex = Mathf::Atan2(-m[1][2], cosX);
    float ey, ez;
    if (cosX > 1e-4f) {
        ey = Mathf::Atan2(m[0][2], m[2][2]);
        ez = Mathf::Atan2(m[1][0], m[1][1]);
    } else {
        // Looking straight up or down: y and z spin about the same axis, so put it all in y.
        ey = Mathf::Atan2(-m[2][0], m[0][0]);
        // With z fixed at 0 the first column of R is (cos y, 0, -sin y), which is where ey above
        // comes from.
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // When up is zero or parallel to forward there is no sideways direction to build on, so the
    // shortest turn from +z is used and roll is left to it.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    // f and r are perpendicular unit vectors, so u already has length 1.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: any axis perpendicular to a will do.
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        // The first cross product vanishes when a lies along x; up cannot be parallel to it as
        // well.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up());
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, whose ratio is the tangent of the half
    // angle. Normalizing therefore gives the rotation without trigonometry; at 90 degrees both
    // parts are 1 and become 0.707.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float d = Dot(a, b);
    if (d < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The sine of a small theta would be a poor divisor, and over so short an arc the linear blend
    // is nearly identical.
    if (d > 0.9995f) return LerpUnclamped(a, end, t);
    const float theta = Mathf::Acos(Mathf::Min(d, 1.0f));
    const float s = Mathf::Sin(theta);
    const float wa = Mathf::Sin((1.0f - t) * theta) / s;
    const float wb = Mathf::Sin(t * theta) / s;
    return Normalize({a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// The step is a fraction of the remaining angle: 30 of 90 degrees gives t = 1/3. Min prevents
// overshoot, and the early return avoids dividing by 0.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDeg / angle));
}

}  // namespace engine
