#include "engine/physics/PairSweep.h"

#include <algorithm>

namespace engine {

namespace {

// The masks, and the other two axes (the sweep has seen to x). All of it at once, with no early
// out: which part fails is random from box to box, and mispredicted branches cost more.
template <class B>
[[gnu::always_inline]] inline bool MeetOffX(const B& a, const B& b) {
    return ((a.lo.z <= b.hi.z) & (b.lo.z <= a.hi.z) & (a.lo.y <= b.hi.y) & (b.lo.y <= a.hi.y) &
            ((a.group & b.mask) != 0) & ((b.group & a.mask) != 0)) != 0;
}

}  // namespace

void PairSweep::Clear(Kind kind) {
    if (kind == Kind::Fixed) {
        for (uint32_t m = fixedGroups_; m; m &= m - 1) {
            List& l = fixed_[__builtin_ctz(m)];
            l.boxes.clear();
            l.masks = 0;
        }
        fixedGroups_ = 0;
        fixedSorted_ = true;
        return;
    }
    ++stamp_;
    joining_.clear();
}

void PairSweep::SortFixed() {
    if (fixedSorted_) return;
    fixedSorted_ = true;
    for (uint32_t m = fixedGroups_; m; m &= m - 1)
        std::sort(fixed_[__builtin_ctz(m)].boxes.begin(), fixed_[__builtin_ctz(m)].boxes.end(),
                  [](const Box& a, const Box& b) {
                      return a.lo.x != b.lo.x ? a.lo.x < b.lo.x : a.id < b.id;
                  });
}

// Last step's order without the boxes that went, the new ones after it, sorted again by
// insertion: nearly sorted already, it takes a few moves per box at most.
void PairSweep::SortMoving(int g) {
    std::vector<Key>& order = order_[g];
    size_t kept = 0;
    for (const Key& key : order) {
        Known& k = known_[static_cast<size_t>(key.id)];
        if (k.list != g) continue;  // gone to another group's order
        if (k.stamp == stamp_) {
            k.placed = stamp_;
            order[kept++] = {k.box.lo.x, key.id};
        } else {
            k.list = -1;
        }
    }
    order.resize(kept);
    for (const int32_t id : joining_) {
        Known& k = known_[static_cast<size_t>(id)];
        if (k.list != g || k.placed == stamp_) continue;
        k.placed = stamp_;
        order.push_back({k.box.lo.x, id});
    }
    for (size_t i = 1; i < order.size(); ++i) {
        const Key key = order[i];
        size_t j = i;
        for (; j > 0 && order[j - 1].lo > key.lo; --j) order[j] = order[j - 1];
        order[j] = key;
    }
    List& l = moving_[g];
    l.boxes.resize(order.size());
    l.masks = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        l.boxes[i] = known_[static_cast<size_t>(order[i].id)].box;
        l.masks |= l.boxes[i].mask;
    }
}

bool PairSweep::Meet(int ga, const List& a, int gb, const List& b) {
    return ((b.masks >> ga) & 1u) && ((a.masks >> gb) & 1u);
}

void PairSweep::FindPairs(std::vector<Pair>& out) {
    out.clear();
    SortFixed();
    // Groups that had moving boxes, or got some now.
    uint32_t groups = movingGroups_;
    for (const int32_t id : joining_) groups |= 1u << known_[static_cast<size_t>(id)].list;
    movingGroups_ = 0;
    for (uint32_t m = groups; m; m &= m - 1) {
        const int g = __builtin_ctz(m);
        SortMoving(g);
        if (!moving_[g].boxes.empty()) movingGroups_ |= 1u << g;
    }
    joining_.clear();
    for (uint32_t m = movingGroups_; m; m &= m - 1) {
        const int g = __builtin_ctz(m);
        const List& a = moving_[g];
        if (Meet(g, a, g, a)) Sweep(a, out);
        const uint32_t above = g == kGroups - 1 ? 0u : movingGroups_ & ~((2u << g) - 1u);
        for (uint32_t n = above; n; n &= n - 1) {
            const int h = __builtin_ctz(n);
            if (Meet(g, a, h, moving_[h])) Merge(a, moving_[h], out);
        }
        for (uint32_t n = fixedGroups_; n; n &= n - 1) {
            const int h = __builtin_ctz(n);
            if (Meet(g, a, h, fixed_[h])) Merge(a, fixed_[h], out);
        }
    }
}

// The boxes after one start at or after its low x: those starting by its high x overlap it on x.
void PairSweep::Sweep(const List& l, std::vector<Pair>& out) const {
    const std::vector<Box>& b = l.boxes;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n && b[j].lo.x <= b[i].hi.x; ++j)
            if (MeetOffX(b[i], b[j])) out.push_back({b[i].id, b[j].id});
}

// Two sorted lists walked together: each box is tested against the other list's boxes that start
// at or after it (a's box first on a tie) and by its high x, so each pair is met once.
void PairSweep::Merge(const List& la, const List& lb, std::vector<Pair>& out) {
    const std::vector<Box>&a = la.boxes, &b = lb.boxes;
    const size_t na = a.size(), nb = b.size();
    size_t i = 0, j = 0;
    while (i < na && j < nb) {
        if (a[i].lo.x <= b[j].lo.x) {
            const Box& x = a[i++];
            for (size_t k = j; k < nb && b[k].lo.x <= x.hi.x; ++k)
                if (MeetOffX(x, b[k])) out.push_back({x.id, b[k].id});
        } else {
            const Box& y = b[j++];
            for (size_t k = i; k < na && a[k].lo.x <= y.hi.x; ++k)
                if (MeetOffX(a[k], y)) out.push_back({a[k].id, y.id});
        }
    }
}

}  // namespace engine
