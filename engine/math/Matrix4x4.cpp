/*
 * Builds the transforms that take points from object space through the camera to clip space, and
 * applies them. The placement factories all go through TRS, which writes a matrix column by
 * column, and WorldToCamera inverts such a placement and flips z to reach the view space that
 * Perspective and Ortho expect. Points are columns on the right of a matrix, so in a product the
 * right-hand factor acts first. Only SetColumn changes its object; the other functions return a
 * new value.
 */
#include "engine/math/Matrix4x4.h"

namespace engine {

Vector4 Matrix4x4::GetColumn(int col) const {
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

// Storage is by column, so the entries of one row lie 4 apart: row 1 reads m[1], m[5], m[9] and
// m[13]. The index is not checked and must be 0 to 3.
Vector4 Matrix4x4::GetRow(int row) const {
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    for (int r = 0; r < 4; ++r) m[col * 4 + r] = v[r];
}

// For a pure rotation the transpose equals the inverse, at far less cost than Inverse.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
    return t;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A w of 0 means the point has no finite image; the zero factor then yields the origin instead
    // of infinities. With a Perspective matrix, a point at view z = -5 has w = 5, so it is scaled
    // by 0.2.
    const float invW = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    return {v.x * invW, v.y * invW, v.z * invW};
}

// Agrees with MultiplyPoint only when the bottom row is 0, 0, 0, 1, because w is taken to be 1 and
// never computed.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// The fourth column is left out, so moving an object does not change its directions. Surface
// normals under uneven scale need the inverse transpose instead.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    return TRS(t, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    return TRS(Vector3::zero(), Quaternion::identity(), s);
}

// Each of the first three columns is the image of one axis, scaled and then rotated, which saves
// two matrix products. With scale (2, 1, 1) and 90 degrees about +y, column 0 is (2, 0, 0) turned
// to (0, 0, -2).
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r;
    r.SetColumn(0, ToVector4(rot * Vector3{scale.x, 0.0f, 0.0f}));
    r.SetColumn(1, ToVector4(rot * Vector3{0.0f, scale.y, 0.0f}));
    r.SetColumn(2, ToVector4(rot * Vector3{0.0f, 0.0f, scale.z}));
    // The w of 1 keeps the matrix affine, so a point's own w of 1 picks up pos unchanged.
    r.SetColumn(3, ToVector4(pos, 1.0f));
    return r;
}

// Fills r with the adjugate, then divides it by the determinant. Writing to a separate matrix
// matters, since every cofactor reads the untouched source.
Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& a) {
    const float* s = a.m;
    Matrix4x4 r;
    float* inv = r.m;
    // Cofactor expansion; the layout is symmetric in rows and columns so it works column-major.
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] +
             s[9] * s[7] * s[14] + s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] -
             s[8] * s[7] * s[14] - s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] +
             s[8] * s[7] * s[13] + s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] -
              s[8] * s[6] * s[13] - s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] -
             s[9] * s[3] * s[14] - s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] +
             s[8] * s[3] * s[14] + s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] -
             s[8] * s[3] * s[13] - s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] +
              s[8] * s[2] * s[13] + s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
             s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] -
             s[4] * s[3] * s[14] - s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] +
              s[4] * s[3] * s[13] + s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] -
              s[4] * s[2] * s[13] - s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] -
             s[5] * s[3] * s[10] - s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
             s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
              s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
              s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
    // The first row of the adjugate times the first column of the source gives the determinant, so
    // no further cofactors are needed.
    const float det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
    // Only an exact zero counts as singular. A uniform scale of 0.001 has a determinant near 1e-9
    // and is still inverted, which a tolerance could wrongly reject.
    if (det == 0.0f) return zero();
    const float invDet = 1.0f / det;
    for (float& v : r.m) v *= invDet;
    return r;
}

// f is the cotangent of half the vertical field of view, so 90 degrees gives 1. The aspect is
// width over height and must not be 0, and zNear and zFar must differ.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / Mathf::Tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Together with the next entry this sends the near plane to -1 and the far plane to 1 after
    // the divide. For near 1 and far 3 the entries are -2 and -3: view z = -1 gives -1 / 1, and z
    // = -3 gives 3 / 3.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, which makes w positive in front of the camera and produces the perspective
    // divide.
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box onto -1..1 on each axis and leaves w at 1, so size does not depend on depth. With
// left 0 and right 800 the x scale is 0.0025 and the offset -1, so 800 lands on 1. Opposite bounds
// must differ, or the divisions fail.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// When from equals to there is no direction to face, and LookRotation's identity leaves the object
// unrotated at from.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// The flip stands on the left so that it acts last, in camera space. For an unrotated camera at
// (0, 0, -10), the world origin first becomes z = 10 and then -10, which is in front for OpenGL.
Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    return Scale({1.0f, 1.0f, -1.0f}) * Inverse(TRS(position, rotation, Vector3::one()));
}

// The product is gathered in r, so assigning it back to one of the operands is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, c);
            r(row, c) = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}

}  // namespace engine
