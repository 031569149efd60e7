#include "engine/physics/PairSweep.h"

namespace engine {

void PairSweep::Clear() {
    ++stamp_;
    joining_.clear();
}

void PairSweep::Add(int32_t id, const Vector3& lo, const Vector3& hi, uint32_t group,
                    uint32_t mask) {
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

// Last step's order without the boxes that went, the new ones after it, sorted again by
// insertion: nearly sorted already, it takes a few moves per box at most.
void PairSweep::Order() {
    size_t kept = 0;
    for (const int32_t id : order_) {
        Known& k = known_[static_cast<size_t>(id)];
        if (k.stamp == stamp_)
            order_[kept++] = id;
        else
            k.ordered = false;
    }
    order_.resize(kept);
    order_.insert(order_.end(), joining_.begin(), joining_.end());
    joining_.clear();

    keys_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        keys_[i] = {known_[static_cast<size_t>(order_[i])].box.lo.x, order_[i]};
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key key = keys_[i];
        size_t j = i;
        for (; j > 0 && keys_[j - 1].lo > key.lo; --j) keys_[j] = keys_[j - 1];
        keys_[j] = key;
    }
    sorted_.resize(keys_.size());
    for (size_t i = 0; i < keys_.size(); ++i) {
        order_[i] = keys_[i].id;
        sorted_[i] = known_[static_cast<size_t>(keys_[i].id)].box;
    }
}

void PairSweep::FindPairs(std::vector<Pair>& out) {
    out.clear();
    Order();
    const size_t n = sorted_.size();
    for (size_t i = 0; i < n; ++i) {
        const Box& a = sorted_[i];
        // The ones after start at or after a's low x: those starting by its high x overlap it
        // on x.
        for (size_t j = i + 1; j < n && sorted_[j].lo.x <= a.hi.x; ++j) {
            const Box& b = sorted_[j];
            if ((a.group & b.mask) && (b.group & a.mask) && a.lo.z <= b.hi.z && b.lo.z <= a.hi.z &&
                a.lo.y <= b.hi.y && b.lo.y <= a.hi.y)
                out.push_back({a.id, b.id});
        }
    }
}

}  // namespace engine
