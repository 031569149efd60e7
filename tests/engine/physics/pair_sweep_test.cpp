#include "engine/physics/PairSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Kind = PairSweep::Kind;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

struct TestBox {
    Kind kind;
    Vector3 lo, hi;
    uint32_t group, mask;
    bool present;
};

bool Touch(const TestBox& a, const TestBox& b) {
    for (int i = 0; i < 3; ++i)
        if (a.lo[i] > b.hi[i] || b.lo[i] > a.hi[i]) return false;
    return true;
}

// Crowds of small boxes, long walls, floors under everything, boxes sharing a low x and some
// that only touch.
std::vector<TestBox> MakeBoxes(std::mt19937& random) {
    std::uniform_real_distribution<float> place(-12, 12), size(0.05f, 3);
    std::uniform_int_distribution<int> kind(0, 2);
    std::vector<TestBox> boxes;
    for (int i = 0; i < 400; ++i) {
        Vector3 lo{place(random), place(random) * 0.1f, place(random)};
        if (i % 7 == 0) lo.x = 1.0f;
        Vector3 hi = lo + Vector3{size(random), size(random), size(random)};
        if (i % 50 == 0) hi = lo + Vector3{30, 0.5f, 30};
        const uint32_t group = 1u << kind(random);
        const Kind k = i % 3 ? Kind::Moving : Kind::Fixed;
        boxes.push_back({k, lo, hi, group, group == 1 ? 6u : 7u, true});
    }
    boxes.push_back({Kind::Moving, boxes[0].hi, boxes[0].hi + Vector3{1, 1, 1}, 2, 7, true});
    boxes.push_back({Kind::Moving, boxes[1].hi, boxes[1].hi + Vector3{1, 1, 1}, 2, 7, true});
    return boxes;
}

// Every pair the groups allow with a moving box in it, each exactly once, as testing all pairs
// would find them, over steps where boxes move, leave, come back and change groups (ids are
// every third number); the fixed ones change only every other step.
TEST(PairSweep, FindsEveryTouchingPairOnceAsTestingAllPairsWould) {
    std::mt19937 random(7);
    std::vector<TestBox> boxes = MakeBoxes(random);
    std::uniform_real_distribution<float> move(-0.5f, 0.5f);
    std::uniform_int_distribution<int> leave(0, 9), kind(0, 2);
    PairSweep sweep;
    std::vector<PairSweep::Pair> found;
    for (int step = 0; step < 4; ++step) {
        const bool fixedChange = step % 2 == 0;
        if (fixedChange) sweep.Clear(Kind::Fixed);
        sweep.Clear(Kind::Moving);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TestBox& b = boxes[i];
            if (b.present && (b.kind == Kind::Moving || fixedChange))
                sweep.Add(b.kind, static_cast<int32_t>(3 * i), b.lo, b.hi, b.group, b.mask);
        }
        sweep.FindPairs(found);
        Pairs got, want;
        for (const PairSweep::Pair& p : found)
            got.emplace_back(std::min(p.a, p.b) / 3, std::max(p.a, p.b) / 3);
        std::sort(got.begin(), got.end());
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const TestBox &a = boxes[i], &b = boxes[j];
                if (a.present && b.present && (a.kind == Kind::Moving || b.kind == Kind::Moving) &&
                    (a.group & b.mask) && (b.group & a.mask) && Touch(a, b))
                    want.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(j));
            }
        EXPECT_EQ(got, want) << "step " << step;
        EXPECT_GT(want.size(), 100u);
        for (TestBox& b : boxes) {
            if (b.kind == Kind::Fixed && step % 2 == 0) continue;
            const Vector3 by{move(random), 0, move(random)};
            b.lo = b.lo + by;
            b.hi = b.hi + by;
            b.present = leave(random) != 0;
            if (b.kind == Kind::Moving && leave(random) == 0) {  // changes its group
                b.group = 1u << kind(random);
                b.mask = b.group == 1 ? 6u : 7u;
            }
        }
    }
}

}  // namespace
}  // namespace engine
