#pragma once
// A column-major 4x4 matrix laid out exactly as OpenGL expects (data() uploads as-is).
//
// The world is left-handed (+z forward) but clip space follows OpenGL, whose cameras look down -z.
// The view matrix therefore flips z after undoing the camera's placement:
//     worldToCamera = Scale(1, 1, -1) * Inverse(TRS(cameraPosition, cameraRotation, one))
// WorldToCamera() builds exactly that; every renderer must use it so that
//     clip = Perspective(...) * WorldToCamera(...) * localToWorld * point
// puts whatever is in front of the camera at negative view z and positive clip w.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};  // m[column * 4 + row]; default is all zeros

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }
    float* data() { return m; }

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);

    Matrix4x4 inverse() const { return Inverse(*this); }
    Matrix4x4 transpose() const;

    // Full transform with the divide by w: use for projections.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (ignores the bottom row): faster for ordinary object matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(const Vector3& v) const;

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    // General inverse; all zeros when the matrix is singular.
    static Matrix4x4 Inverse(const Matrix4x4& a);
    // OpenGL projections: view space looks down -z, clip z in [-w, w].
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Placement (object-to-world, not a view matrix) of an object at `from` facing `to` with +z.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to,
                            const Vector3& up = Vector3::up());
    // The view matrix for a camera placed at position with rotation (see the note above).
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

}  // namespace engine
