#include "engine/physics/PairGrid.h"

#include <cmath>

namespace engine {

namespace {

// A box over more cells than this goes on the list tested against everything: a floor in the
// grid would sit in every cell and be met once per cell.
constexpr int64_t kMostCells = 64;
// Keeps cell numbers in range for boxes far off (or not finite).
constexpr float kFarthestCell = 1.0e9f;

bool MayMeet(uint32_t groupA, uint32_t maskA, uint32_t groupB, uint32_t maskB) {
    return (groupA & maskB) && (groupB & maskA);
}

}  // namespace

PairGrid::PairGrid(float cellSize) : inverseCell_(1.0f / cellSize) {}

void PairGrid::Clear() {
    boxes_.clear();
    big_.clear();
    entries_.clear();
}

int32_t PairGrid::Cell(float v) const {
    float c = std::floor(v * inverseCell_);
    if (!(c > -kFarthestCell)) c = -kFarthestCell;
    if (c > kFarthestCell) c = kFarthestCell;
    return static_cast<int32_t>(c);
}

uint32_t PairGrid::Bucket(int32_t cx, int32_t cz) const {
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cz) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & bucketMask_;
}

void PairGrid::Add(const Vector3& lo, const Vector3& hi, uint32_t group, uint32_t mask,
                   int32_t id) {
    const int32_t box = static_cast<int32_t>(boxes_.size());
    boxes_.push_back({lo, hi, group, mask, id, false});
    const int32_t x0 = Cell(lo.x), x1 = Cell(hi.x), z0 = Cell(lo.z), z1 = Cell(hi.z);
    if ((int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1) > kMostCells) {
        boxes_.back().big = true;
        big_.push_back(box);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) entries_.push_back({x, z, box, 0});
}

// A counting sort by bucket, stable, so each bucket keeps the order the boxes came in. Cells that
// share a bucket only cost a comparison.
void PairGrid::SortIntoBuckets() {
    const size_t n = entries_.size();
    uint32_t size = 16;
    while (size < 2 * n) size <<= 1;
    bucketMask_ = size - 1;
    starts_.assign(size + 1, 0);
    for (Entry& e : entries_) {
        e.bucket = Bucket(e.cx, e.cz);
        ++starts_[e.bucket + 1];
    }
    for (uint32_t b = 1; b <= size; ++b) starts_[b] += starts_[b - 1];
    sorted_.resize(n);
    // Each bucket's start moves on as it fills, and ends up where the bucket ends.
    for (const Entry& e : entries_) sorted_[starts_[e.bucket]++] = e;
}

void PairGrid::FindPairs(std::vector<Pair>& out) {
    out.clear();
    SortIntoBuckets();
    for (size_t k = 0; k < sorted_.size();) {
        const size_t end = starts_[sorted_[k].bucket];
        if (end - k > 1) PairsInRun(k, end, out);
        k = end;
    }
    PairsOfBigBoxes(out);
}

namespace {

template <class B>
bool Touch(const B& a, const B& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

}  // namespace

void PairGrid::PairsInRun(size_t begin, size_t end, std::vector<Pair>& out) const {
    for (size_t i = begin; i < end; ++i) {
        const Entry& ei = sorted_[i];
        const Box& a = boxes_[static_cast<size_t>(ei.box)];
        for (size_t j = i + 1; j < end; ++j) {
            const Entry& ej = sorted_[j];
            if (ej.cx != ei.cx || ej.cz != ei.cz) continue;
            const Box& b = boxes_[static_cast<size_t>(ej.box)];
            if (!MayMeet(a.group, a.mask, b.group, b.mask) || !Touch(a, b)) continue;
            // Boxes sharing several cells are met in each; only the cell holding the low corner
            // of their overlap reports them.
            if (Cell(std::fmax(a.lo.x, b.lo.x)) != ei.cx ||
                Cell(std::fmax(a.lo.z, b.lo.z)) != ei.cz)
                continue;
            out.push_back({a.id, b.id});
        }
    }
}

void PairGrid::PairsOfBigBoxes(std::vector<Pair>& out) const {
    for (const int32_t index : big_) {
        const Box& a = boxes_[static_cast<size_t>(index)];
        for (size_t k = 0; k < boxes_.size(); ++k) {
            const Box& b = boxes_[k];
            // Two big boxes meet once, when the one added first is looked at.
            if (b.big && static_cast<int32_t>(k) <= index) continue;
            if (!MayMeet(a.group, a.mask, b.group, b.mask) || !Touch(a, b)) continue;
            out.push_back(static_cast<int32_t>(k) < index ? Pair{b.id, a.id} : Pair{a.id, b.id});
        }
    }
}

}  // namespace engine
