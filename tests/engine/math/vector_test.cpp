/*
 * Exercises vectors, colours and rectangles with small values that can be worked out by hand. The
 * checks concentrate on conventions at the edges: the sign of angles, vectors too short to have a
 * direction, clamped interpolation, malformed colour text and which rectangle borders count as
 * inside.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

TEST(Vector, AnglesAndProjections) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90,
                1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), (Vector3{3, 0, 5}));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Vector, LengthLimitedMoves) {
    // The length is 10, so a limit of 5 halves each part.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), {10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // A step longer than the distance stops on the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), {1, 0, 0}, 3), (Vector3{1, 0, 0}));
    // Too short to give a reliable direction, so it becomes zero and not a unit vector.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}.normalized()), Vector3::zero());
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2), (Vector3{2, 4, 6}));
    Vector3 velocity;
    Vector3 p;
    for (int i = 0; i < 300; ++i)
        p = Vector3::SmoothDamp(p, {3, 0, 4}, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_EQ(p, (Vector3{3, 0, 4}));
}

TEST(Color, FromHexParsesOrRefuses) {
    const auto opaque = Color::FromHex("#FF8000");
    ASSERT_TRUE(opaque);
    // 0x80 is 128, and with no alpha digits the colour is opaque. The leading # is optional, as
    // the next case shows.
    EXPECT_EQ(*opaque, (Color{1, 128 / 255.0f, 0, 1}));
    const auto translucent = Color::FromHex("00ff0080");
    ASSERT_TRUE(translucent);
    EXPECT_NEAR(translucent->a, 128 / 255.0f, 1e-6f);
    // Six or eight hex digits are needed: the list has 5, 7 and 9 digits, and six with a G.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "#12345678F"})
        EXPECT_FALSE(Color::FromHex(bad)) << bad;
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color{}.a, 1);
}

TEST(Rect, EdgesAndContainment) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_TRUE(r.Contains({10, 20}));
    // The edge at xMax = 10 + 30 = 40 is outside while the minimum corner is inside, so rectangles
    // laid side by side do not share points.
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({9, 30}));
}

}  // namespace
}  // namespace engine
