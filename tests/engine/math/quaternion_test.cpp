/*
 * Fixes the rotation conventions that other code can lean on: a left-handed frame, Euler angles in
 * degrees applied as roll, pitch, then yaw, and products that apply the right factor first. Known
 * directions are rotated and compared, and rotations are converted to angles and back.
 * Interpolation and look rotations are then tested where the maths degenerates: zero vectors,
 * parallel or opposite directions and quaternions of opposite sign.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Unit vector on the ground plane for a yaw angle. Zero points along +z and 90 along +x, which is
// why sine goes to x and cosine to z.
Vector3 Heading(float deg) {
    return {Mathf::Sin(deg * Mathf::Deg2Rad), 0, Mathf::Cos(deg * Mathf::Deg2Rad)};
}

TEST(Quaternion, AxesFollowTheLeftHandedFrame) {
    // A positive yaw turns the nose right, and a positive pitch tips it down.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Pitch down 30 first, then yaw 90: the nose ends up pointing right and down.
    ExpectNear(Quaternion::Euler(30, 90, 0) * Vector3::forward(), {0.8660254f, -0.5f, 0});
    // Roll first takes right to up, then pitch 90 takes up to forward.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
    // Composition order: (a * b) applies b first.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(30, 0, 0);
    EXPECT_EQ(yaw * pitch, Quaternion::Euler(30, 90, 0));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The pitches all stay within 90 degrees of level (350 means -10, 271 means -89), so the
    // angles can be compared one by one. Beyond that, another triple describes the same rotation:
    // pitch 100 equals pitch 80 with yaw and roll of 180.
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},  {350, 100, 200}, {45, 270, 0},
                             {300, 359, 1}, {0, 180, 180}, {89, 45, 10},    {271, 10, 300}};
    for (const auto& e : cases) {
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Angles that meet across the seam, such as 359.999 and 0, must count as equal.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0, 1e-2f)
                << e.x << "," << e.y << "," << e.z;
            EXPECT_GE(back[i], 0);
            EXPECT_LT(back[i], 360);
        }
    }
    // Any rotation, including straight up/down, survives decomposition as the same rotation.
    RandomGenerator rng(7);
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = rng.Rotation();
        EXPECT_EQ(Quaternion::Euler(q.eulerAngles()), q);
    }
    // Straight up or down, yaw and roll turn about the same axis, so their split is ambiguous and
    // only the rebuilt rotation can be compared.
    for (float pitch : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::Euler(pitch, 30, 20);
        EXPECT_EQ(Quaternion::Euler(q.eulerAngles()), q) << pitch;
    }
}

TEST(Quaternion, LookRotationMatchesHeading) {
    for (float heading : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, -30.0f}) {
        const Quaternion q = Quaternion::LookRotation(Heading(heading));
        EXPECT_EQ(q, Quaternion::Euler(0, heading, 0)) << heading;
        // A heading of -30 comes back as 330, so the two are compared as a wrapped difference.
        EXPECT_NEAR(Mathf::DeltaAngle(q.eulerAngles().y, heading), 0, 1e-3f);
    }
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, LookRotationKeepsUpAndHandlesDegenerateInput) {
    // Tilted 45 degrees down with no sideways part, so a rotation without roll must leave the
    // right axis where it was.
    const Vector3 dir = Vector3{0, -1, 1}.normalized();
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    ExpectNear(q * Vector3::right(), Vector3::right());
    EXPECT_GT((q * Vector3::up()).y, 0);
    // A zero vector has no direction to face, and the identity is returned.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking along the up axis leaves no sideways axis to derive from the two. Roll is then free,
    // so only the forward direction is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Quaternion, SlerpEndpointsClampAndShortestPath) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0), a);
    EXPECT_EQ(Quaternion::Slerp(a, b, 1), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, 2), b);
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
    // Twice the 90 degree gap from 10 gives 190; the clamped form above stops at 100.
    EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 190, 0));
    // The same end rotation with its sign flipped must still take the short way.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_EQ(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0));
    // Halfway, the normalised straight blend meets the arc by symmetry; at other fractions the two
    // can differ.
    EXPECT_EQ(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0));
    // Across the seam: 350 -> 20 goes through 5, not 185.
    EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 20, 0), 0.5f),
              Quaternion::Euler(0, 5, 0));
}

TEST(Quaternion, AnglesAxesAndInverse) {
    const Quaternion q = Quaternion::Euler(20, 50, 70);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    // Moves by at most 30 of the 90 degrees.
    const Quaternion step =
        Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
    EXPECT_EQ(step, Quaternion::Euler(0, 30, 0));
    float angle = 0;
    Vector3 axis;
    // A negative turn comes back as a positive angle about the opposite axis, which is the same
    // rotation.
    Quaternion::AngleAxis(-120, Vector3::right()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3f);
    ExpectNear(axis, Vector3::left());
    // The last two pairs are opposite directions. Their cross product is zero, so a perpendicular
    // axis has to be chosen some other way.
    const std::pair<Vector3, Vector3> pairs[] = {{Vector3::forward(), Vector3::right()},
                                                 {Vector3::up(), Vector3{1, 1, 0}.normalized()},
                                                 {Vector3::forward(), Vector3::back()},
                                                 {Vector3::right(), Vector3::left()}};
    for (const auto& [from, to] : pairs)
        ExpectNear(Quaternion::FromToRotation(from, to) * from, to);
}

}  // namespace
}  // namespace engine
