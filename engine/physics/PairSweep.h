#pragma once
// Finds which of a step's boxes overlap: sorted by their low x, each box is tested against the
// ones that start before it ends. The order is kept from step to step, and things move little
// between two steps, so sorting again costs next to nothing.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class PairSweep {
  public:
    struct Pair {
        int32_t a, b;  // ids, `a` first in the order
    };

    // Starts a step's boxes.
    void Clear();
    // Ids are small and not negative (they index a table). Two boxes can pair when each one's
    // `group` has a bit of the other's `mask`.
    void Add(int32_t id, const Vector3& lo, const Vector3& hi, uint32_t group, uint32_t mask);
    // Every two of the step's boxes that may pair and overlap (touching counts), each pair once,
    // in an order that only depends on the boxes given in this step and the ones before.
    void FindPairs(std::vector<Pair>& out);

  private:
    struct Box {
        Vector3 lo, hi;
        uint32_t group = 0, mask = 0;
        int32_t id = -1;
    };
    struct Known {
        Box box;
        uint32_t stamp = 0;    // the step it was last given in
        bool ordered = false;  // in `order_`
    };
    struct Key {
        float lo;
        int32_t id;
    };

    void Order();

    std::vector<Known> known_;    // by id
    std::vector<int32_t> order_;  // ids by low x, as of the last search
    std::vector<int32_t> joining_;
    std::vector<Key> keys_;
    std::vector<Box> sorted_;
    uint32_t stamp_ = 0;
};

}  // namespace engine
