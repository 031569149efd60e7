/*
 * Tests a seeded generator for repeatable sequences, range limits and even spread. Fixed seeds
 * make each run draw the same numbers, so the statistical checks cannot fail now and then.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        // Single draws from different seeds may coincide, so one difference in a hundred is
        // enough.
        differs |= va != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    // `a` has already drawn 100 numbers; seeding must rewind it fully to match the static
    // generator.
    a.Seed(42);
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), a.Range(0, 1000));
}

TEST(Random, IntRangeExcludesMax) {
    RandomGenerator rng(1);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int v = rng.Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    // The width of this range is 2^32 - 1, which does not fit in a signed int.
    for (int i = 0; i < 100; ++i) EXPECT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    RandomGenerator rng(2);
    for (int i = 0; i < 5000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng.Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        // Unlike the integer form, reversed float bounds still span the whole interval.
        const float reversed = rng.Range(3.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_EQ(rng.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, GeometricSamplesStayInTheirShapes) {
    RandomGenerator rng(3);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(rng.InsideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(rng.InsideUnitSphere().magnitude(), 1.0f + 1e-6f);
        const Vector3 s = rng.OnUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        // The mean of 2000 even unit vectors has a length near 1/sqrt(2000), about 0.022, well
        // under the limit.
        sum += s;
    }
    // Uniform on the sphere: no direction is favoured.
    EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);
}

}  // namespace
}  // namespace engine
