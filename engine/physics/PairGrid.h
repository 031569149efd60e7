#pragma once
// Finds which of a step's boxes overlap: a grid of square cells on the ground plane, filled afresh
// each step, so nothing has to be kept up to date as colliders move. A box too big for the grid
// (a floor) is tested against every other box instead.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class PairGrid {
  public:
    struct Pair {
        int32_t a, b;  // ids, `a` added first
    };

    explicit PairGrid(float cellSize = 1.0f);

    void Clear();
    // Two boxes can pair when each one's `group` has a bit of the other's `mask`.
    void Add(const Vector3& lo, const Vector3& hi, uint32_t group, uint32_t mask, int32_t id);
    // Every two boxes that may pair and overlap (touching counts), each pair once, in an order
    // that only depends on the order the boxes were added in.
    void FindPairs(std::vector<Pair>& out);

  private:
    struct Box {
        Vector3 lo, hi;
        uint32_t group, mask;
        int32_t id;
        bool big;
    };
    struct Entry {
        int32_t cx, cz;
        int32_t box;
        uint32_t bucket;
    };

    int32_t Cell(float v) const;
    uint32_t Bucket(int32_t cx, int32_t cz) const;
    void SortIntoBuckets();
    void PairsInRun(size_t begin, size_t end, std::vector<Pair>& out) const;
    void PairsOfBigBoxes(std::vector<Pair>& out) const;

    float inverseCell_;
    uint32_t bucketMask_ = 0;
    std::vector<Box> boxes_;
    std::vector<int32_t> big_;  // boxes that cover too many cells
    std::vector<Entry> entries_;
    std::vector<Entry> sorted_;
    std::vector<uint32_t> starts_;
};

}  // namespace engine
