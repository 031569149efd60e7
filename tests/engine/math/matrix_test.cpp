/*
 * Checks the 4x4 matrix builders against results worked out another way: transforms against
 * quaternion arithmetic, inverses against the identity, and projections against the clip volume.
 * Points are carried from world to camera to clip space, which fixes the multiplication order and
 * the handedness at each stage. The camera looks along +z in world terms, while the projection
 * expects what is ahead at negative z.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Vector3 pos{1, 2, 3};
    const Quaternion rot = Quaternion::Euler(10, 60, 30);
    const Vector3 scale{2, 3, 4};
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p{0.5f, -1, 2};
    // The right side spells out the order by hand: p is scaled to (1, -3, 8), then rotated, then
    // moved. The vector form further down leaves out the move.
    ExpectNear(m.MultiplyPoint3x4(p), rot * Vector3::Scale(scale, p) + pos);
    ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
    ExpectNear(m.MultiplyVector(p), rot * Vector3::Scale(scale, p));
    // Column-major: the translation sits in elements 12..14.
    EXPECT_EQ(m.data()[12], 1);
    EXPECT_EQ(m.data()[14], 3);
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -2, 7}, Quaternion::Euler(35, 120, -15), {1, 2, 0.5f});
    const Matrix4x4 product = Matrix4x4::Inverse(m) * m;
    const Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], id.m[i], 1e-5f) << i;
    const Vector3 p{3, 1, -2};
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    // A zero y scale flattens space and has no inverse. The first element is then 0, where an
    // identity fallback would hold 1.
    const Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(Matrix4x4::Inverse(singular).m[0], 0);
}

// NDC of a world point seen by a camera at pos with rot.
Vector4 Clip(const Vector3& pos, const Quaternion& rot, const Vector3& world) {
    // The product applies right to left, so the view step runs before the projection. The result
    // is not divided by w, which lets callers test the sign of w and compare the other parts with
    // it.
    const Matrix4x4 viewProj =
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100) * Matrix4x4::WorldToCamera(pos, rot);
    return viewProj * ToVector4(world, 1);
}

TEST(Matrix4x4, PerspectiveKeepsPointsInFrontInsideClipSpace) {
    struct Case {
        Vector3 camPos;
        float heading;
        Vector3 localPoint;  // in camera space: +x right, +y up, +z ahead
    };
    const Case cases[] = {
        {{0, 0, -10}, 0, {0, 0, 10}},
        {{0, 0, -10}, 0, {1, 0.5f, 5}},
        {{5, 2, 1}, 90, {-1, -0.5f, 20}},
        {{5, 2, 1}, 225, {2, 1, 50}},
    };
    for (const auto& c : cases) {
        const Quaternion rot = Quaternion::Euler(0, c.heading, 0);
        // Turns the camera-space point into a world point, so the view matrix has to undo exactly
        // this rotation and offset.
        const Vector4 clip = Clip(c.camPos, rot, c.camPos + rot * c.localPoint);
        ASSERT_GT(clip.w, 0) << c.heading;
        // Being inside means |x|, |y| and |z| are no larger than w, which only makes sense for a
        // positive w; hence the assertion before it.
        for (int i = 0; i < 3; ++i) EXPECT_LE(Mathf::Abs(clip[i]), clip.w) << i;
        // Right stays right and up stays up on screen: the z flip must not mirror the picture.
        EXPECT_EQ(Mathf::Sign(clip.x), Mathf::Sign(c.localPoint.x));
        EXPECT_EQ(Mathf::Sign(clip.y), Mathf::Sign(c.localPoint.y));
    }
    // The camera sits at z = -10 facing +z, so a point at -20 is 10 units behind it.
    const Vector4 behind = Clip({0, 0, -10}, Quaternion::identity(), {0, 0, -20});
    EXPECT_LT(behind.w, 0);
    // The near and far planes land on -1 and +1 in NDC.
    EXPECT_NEAR(Matrix4x4::Perspective(60, 1, 0.3f, 100).MultiplyPoint({0, 0, -0.3f}).z, -1, 1e-4f);
    EXPECT_NEAR(Matrix4x4::Perspective(60, 1, 0.3f, 100).MultiplyPoint({0, 0, -100}).z, 1, 1e-4f);
}

TEST(Matrix4x4, OrthoAndLookAt) {
    const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    ExpectNear(ortho.MultiplyPoint({0, 0, 0}), {-1, -1, 0});
    ExpectNear(ortho.MultiplyPoint({800, 600, 0}), {1, 1, 0});
    // The result places an object at the first point, facing the second. Here that is straight
    // ahead, so directions are unchanged and the origin moves to (1, 0, 0); a view matrix would
    // move it to (-1, 0, 0).
    const Matrix4x4 look = Matrix4x4::LookAt({1, 0, 0}, {1, 0, 5});
    ExpectNear(look.MultiplyVector(Vector3::forward()), Vector3::forward());
    ExpectNear(look.MultiplyPoint3x4(Vector3::zero()), {1, 0, 0});
}

}  // namespace
}  // namespace engine
