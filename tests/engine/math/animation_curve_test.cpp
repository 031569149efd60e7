/*
 * Pins down how a keyed curve is evaluated and edited. Keys are kept sorted by time, evaluation
 * blends neighbours with their tangents, and times outside the keys hold the end values. Insertion
 * reports where a key landed.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(AnimationCurve, HitsKeysAndHoldsOutsideThem) {
    const AnimationCurve curve{{2, 5, 0, 0}, {0, 1, 0, 0}, {1, 3, 0, 0}};  // unsorted on purpose
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0);
    // The last two times lie outside the keys at 0 to 2, so they return the end values 1 and 5.
    const std::pair<float, float> cases[] = {{0, 1}, {1, 3}, {2, 5}, {-4, 1}, {9, 5}};
    for (const auto& [t, v] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(t), v) << t;
    // With no keys there is nothing to hold, and the result is 0.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{{1, 7, 0, 0}}.Evaluate(0)), 7);
    EXPECT_FLOAT_EQ(curve.duration(), 2);
}

TEST(AnimationCurve, HermiteUsesTangentsScaledByTheInterval) {
    struct Case {
        AnimationCurve curve;
        float t, expected;
    };
    // The second line falls from 10 at time 1 to 0 at time 3, a slope of -5, so time 2.5 gives 10
    // - 5 * 1.5 = 2.5.
    const Case cases[] = {
        // Consistent tangents reproduce the straight line even over a 2-second span.
        {AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {AnimationCurve::Linear(1, 10, 3, 0), 2.5f, 2.5f},
        // Flat tangents ease: smoothstep(0.25).
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {AnimationCurve::EaseInOut(0, 0, 2, 2), 1.0f, 1},
        // Equal end values with rising-then-falling tangents bulge up: 0.125*2 + 0.125*2.
        {AnimationCurve{{0, 0, 0, 1}, {2, 0, -1, 0}}, 1.0f, 0.5f},
        {AnimationCurve::Constant(0, 5, 3), 2.0f, 3},
        // An infinite tangent makes a step.
        {AnimationCurve{{0, 1, 0, Mathf::Infinity}, {1, 2, 0, 0}}, 0.9f, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.t;
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRejectsDuplicates) {
    AnimationCurve curve;
    // The return value is the index after sorting: time 0 goes in front of time 1 and also gets 0,
    // 0.5 lands between them at 1, and a time already taken gives -1.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
    ASSERT_EQ(curve.length(), 3);
    // The key added first has been pushed to the end, and its value is unchanged.
    EXPECT_EQ(curve.keys()[2].value, 10);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
}

}  // namespace
}  // namespace engine
