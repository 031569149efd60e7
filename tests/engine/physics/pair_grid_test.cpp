#include "engine/physics/PairGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct TestBox {
    Vector3 lo, hi;
    uint32_t group, mask;
};

bool Touch(const TestBox& a, const TestBox& b) {
    for (int i = 0; i < 3; ++i)
        if (a.lo[i] > b.hi[i] || b.lo[i] > a.hi[i]) return false;
    return true;
}

// Crowds of small boxes on cell lines and corners, long walls, floors bigger than the grid takes,
// boxes far off and some that only touch: every pair the groups allow, each exactly once.
TEST(PairGrid, FindsEveryTouchingPairOnceAsTestingAllPairsWould) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-12, 12), size(0.05f, 3);
    std::uniform_int_distribution<int> onLine(0, 3), kind(0, 2);
    std::vector<TestBox> boxes;
    for (int i = 0; i < 400; ++i) {
        Vector3 lo{place(random), place(random) * 0.1f, place(random)};
        if (onLine(random) == 0) lo = {std::round(lo.x), lo.y, std::round(lo.z)};
        Vector3 hi = lo + Vector3{size(random), size(random), size(random)};
        if (i % 50 == 0) hi = lo + Vector3{30, 0.5f, 30};  // a floor
        if (i % 97 == 0) lo = hi = {1e12f, 0, -1e12f};     // far off
        const uint32_t group = 1u << kind(random);
        boxes.push_back({lo, hi, group, group == 1 ? 6u : 7u});
    }
    boxes.push_back({boxes[1].hi, boxes[1].hi + Vector3{1, 1, 1}, 2, 7});  // corner to corner

    PairGrid grid;
    std::vector<PairGrid::Pair> found;
    for (int round = 0; round < 2; ++round) {  // refilled, as each step does
        grid.Clear();
        for (size_t i = 0; i < boxes.size(); ++i)
            grid.Add(boxes[i].lo, boxes[i].hi, boxes[i].group, boxes[i].mask,
                     static_cast<int32_t>(i) + 100);
        grid.FindPairs(found);
        std::vector<std::pair<int32_t, int32_t>> got, want;
        for (const PairGrid::Pair& p : found) {
            EXPECT_LT(p.a, p.b) << "the box added first comes first";
            got.emplace_back(p.a, p.b);
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const TestBox &a = boxes[i], &b = boxes[j];
                if ((a.group & b.mask) && (b.group & a.mask) && Touch(a, b))
                    want.emplace_back(static_cast<int32_t>(i) + 100, static_cast<int32_t>(j) + 100);
            }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
        EXPECT_GT(want.size(), 100u);
    }
}

}  // namespace
}  // namespace engine
