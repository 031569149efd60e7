#include "engine/physics/PairSweep.h"

#include <algorithm>

namespace engine {

namespace {

// The groups, and the other two axes (the sweep has seen to x). Among moving boxes the groups
// part most (a crowd of one kind); a fixed box is mostly a floor below or a wall to one side.
template <class B>
[[gnu::always_inline]] inline bool MeetOffX(const B& a, const B& b) {
    return (a.group & b.mask) && (b.group & a.mask) && a.lo.z <= b.hi.z && b.lo.z <= a.hi.z &&
           a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
}
template <class B>
[[gnu::always_inline]] inline bool MeetFixedOffX(const B& m, const B& f) {
    return m.lo.y <= f.hi.y && f.lo.y <= m.hi.y && m.lo.z <= f.hi.z && f.lo.z <= m.hi.z &&
           (m.group & f.mask) && (f.group & m.mask);
}

}  // namespace

void PairSweep::Clear(Kind kind) {
    if (kind == Kind::Fixed) {
        fixed_.clear();
        fixedSorted_ = true;
        return;
    }
    ++stamp_;
    joining_.clear();
}

void PairSweep::Add(Kind kind, int32_t id, const Vector3& lo, const Vector3& hi, uint32_t group,
                    uint32_t mask) {
    if (kind == Kind::Fixed) {
        fixed_.push_back({lo, hi, group, mask, id});
        fixedSorted_ = false;
        return;
    }
    const size_t at = static_cast<size_t>(id);
    if (at >= known_.size()) known_.resize(at + 1);
    Known& k = known_[at];
    k.box = {lo, hi, group, mask, id};
    k.stamp = stamp_;
    if (!k.ordered) {
        k.ordered = true;
        joining_.push_back(id);
    }
}

void PairSweep::SortFixed() {
    if (fixedSorted_) return;
    fixedSorted_ = true;
    std::sort(fixed_.begin(), fixed_.end(), [](const Box& a, const Box& b) {
        return a.lo.x != b.lo.x ? a.lo.x < b.lo.x : a.id < b.id;
    });
}

// Last step's order without the boxes that went, the new ones after it, sorted again by
// insertion: nearly sorted already, it takes a few moves per box at most.
void PairSweep::SortMoving() {
    size_t kept = 0;
    for (const Key& key : order_) {
        Known& k = known_[static_cast<size_t>(key.id)];
        if (k.stamp == stamp_)
            order_[kept++] = {k.box.lo.x, key.id};
        else
            k.ordered = false;
    }
    order_.resize(kept);
    for (const int32_t id : joining_)
        order_.push_back({known_[static_cast<size_t>(id)].box.lo.x, id});
    joining_.clear();

    for (size_t i = 1; i < order_.size(); ++i) {
        const Key key = order_[i];
        size_t j = i;
        for (; j > 0 && order_[j - 1].lo > key.lo; --j) order_[j] = order_[j - 1];
        order_[j] = key;
    }
    moving_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        moving_[i] = known_[static_cast<size_t>(order_[i].id)].box;
}

void PairSweep::FindPairs(std::vector<Pair>& out) {
    out.clear();
    SortFixed();
    SortMoving();
    MovingWithMoving(out);
    MovingWithFixed(out);
}

// The boxes after a start at or after its low x: those starting by its high x overlap it on x.
void PairSweep::MovingWithMoving(std::vector<Pair>& out) const {
    const size_t n = moving_.size();
    for (size_t i = 0; i < n; ++i) {
        const Box& a = moving_[i];
        for (size_t j = i + 1; j < n && moving_[j].lo.x <= a.hi.x; ++j)
            if (MeetOffX(a, moving_[j])) out.push_back({a.id, moving_[j].id});
    }
}

// Both lists sorted: each pair is met from the box that starts first (the moving one on a tie).
void PairSweep::MovingWithFixed(std::vector<Pair>& out) const {
    const size_t nm = moving_.size(), nf = fixed_.size();
    size_t first = 0;
    for (const Box& m : moving_) {
        while (first < nf && fixed_[first].lo.x < m.lo.x) ++first;
        for (size_t k = first; k < nf && fixed_[k].lo.x <= m.hi.x; ++k)
            if (MeetFixedOffX(m, fixed_[k])) out.push_back({m.id, fixed_[k].id});
    }
    first = 0;
    for (const Box& f : fixed_) {
        while (first < nm && moving_[first].lo.x <= f.lo.x) ++first;
        for (size_t k = first; k < nm && moving_[k].lo.x <= f.hi.x; ++k)
            if (MeetFixedOffX(moving_[k], f)) out.push_back({moving_[k].id, f.id});
    }
}

}  // namespace engine
