#pragma once
// Finds which boxes overlap: sorted by their low x, each box is tested against the ones that
// start before it ends. Boxes that stay put are kept, sorted, until they change; the moving ones
// are given again each step, and their order is kept from step to step: things move little
// between two steps, so sorting them again costs next to nothing.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class PairSweep {
  public:
    struct Pair {
        int32_t a, b;  // ids
    };
    enum class Kind : uint8_t { Fixed, Moving };

    // Empties the boxes of one kind (for the moving ones: starts a step).
    void Clear(Kind kind);
    // Ids of moving boxes are small and not negative (they index a table). Two boxes can pair
    // when each one's `group` has a bit of the other's `mask`.
    void Add(Kind kind, int32_t id, const Vector3& lo, const Vector3& hi, uint32_t group,
             uint32_t mask);
    // Every two boxes, at least one of them moving, that may pair and overlap (touching counts):
    // each pair once, in an order that only depends on the boxes given so far. Two fixed boxes
    // are never looked at.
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

    void SortFixed();
    void SortMoving();
    void MovingWithMoving(std::vector<Pair>& out) const;
    void MovingWithFixed(std::vector<Pair>& out) const;

    std::vector<Box> fixed_;
    bool fixedSorted_ = true;
    std::vector<Known> known_;  // moving boxes by id
    std::vector<Key> order_;    // their ids by low x, as of the last search
    std::vector<int32_t> joining_;
    std::vector<Box> moving_;  // in order
    uint32_t stamp_ = 0;
};

}  // namespace engine
