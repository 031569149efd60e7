/*
 * Covers the scalar maths helpers, with most weight on angles in degrees that cross the 0/360
 * seam. Tables of inputs and expected values check single calls, while the damping tests run a
 * frame loop that feeds position and velocity back in. The rest fixes edge conventions, such as
 * ties in rounding, equal interpolation ends and the sign of zero.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct AnglePair {
    float current, target, expected;
};

TEST(Mathf, DeltaAngleTakesTheShortWayAndWraps) {
    // Results lie above -180 and up to 180, so a half turn comes out as +180 from either side. For
    // 350 to 10 the plain difference of -340 wraps to 20.
    const AnglePair cases[] = {
        {0, 90, 90},    {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {0, 720, 0},    {-90, 270, 0}, {720, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
}

TEST(Mathf, MoveTowardsAngleCrossesTheSeamWithoutOvershoot) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The gap from 350 to 10 is 20: a step of 5 gives 355, while a step of 30 would pass the
    // target and stops on it. Arriving returns the target as given, 350 and not -10.
    const Case cases[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {10, 350, 100, 350}, {0, 90, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
}

TEST(Mathf, SmoothDampAngleReachesTargetAcrossTheSeamWithoutOvershoot) {
    const AnglePair cases[] = {{350, 10, 10}, {10, 350, 350}, {180, 181, 181}, {0, 179, 179}};
    for (const auto& c : cases) {
        float angle = c.current;
        float velocity = 0;
        // Direction of travel at the start. Multiplied by the angle still to go, it is positive
        // before the target and negative past it, so one check serves both directions.
        const float sign = Mathf::Sign(Mathf::DeltaAngle(c.current, c.target));
        for (int frame = 0; frame < 300; ++frame) {
            angle = Mathf::SmoothDampAngle(angle, c.target, velocity, 0.3f, Mathf::Infinity,
                                           1.0f / 60.0f);
            // Never on the far side of the target.
            ASSERT_GE(sign * Mathf::DeltaAngle(angle, c.target), -1e-4f)
                << c.current << " -> " << c.target << " frame " << frame;
        }
        // Compared as a difference because the damped angle may have left the 0 to 360 range; 370
        // counts as 10.
        EXPECT_NEAR(Mathf::DeltaAngle(angle, c.expected), 0.0f, 0.01f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
    float velocity = 0;
    float x = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // At 2 units per second a frame may cover about 0.033, so 60 frames reach about 2 at most.
        // The target at 100 stays far off and the limit applies throughout.
        const float next = Mathf::SmoothDamp(x, 100, velocity, 0.1f, 2.0f, 1.0f / 60.0f);
        EXPECT_LE(next - x, 2.0f / 60.0f + 1e-4f);
        x = next;
    }
    velocity = 3;
    // No time passes, so position and velocity must both come back unchanged; a velocity worked
    // out by dividing by the time step would not survive this.
    EXPECT_EQ(Mathf::SmoothDamp(5, 10, velocity, 0.2f, Mathf::Infinity, 0), 5);
    EXPECT_EQ(velocity, 3);
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},
                                           {1.4f, 1}, {1.6f, 2}, {-1.6f, -2}, {0.5f, 0}};
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
        EXPECT_EQ(Mathf::Round(v), static_cast<float>(expected)) << v;
    }
    // Rounds towards negative infinity; a cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
}

TEST(Mathf, WrappingAndInterpolation) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    // The C++ remainder would give -1 here; the result has to stay within 0 to 3.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    // Up to 3 and then 1 back down gives 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would mean a division by zero, so the answer is fixed at 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0);
    // The result is not wrapped: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::Sign(0), 1);
    // Mixed int/float arguments pick the float overload instead of being ambiguous.
    EXPECT_EQ(Mathf::Max(0, 1.5f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

}  // namespace
}  // namespace engine
