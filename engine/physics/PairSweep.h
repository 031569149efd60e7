#pragma once
// Finds which boxes overlap: sorted by their low x, each box is tested against the ones that
// start before it ends. Each group has lists of its own, so a crowd of boxes that cannot pair
// with each other is never swept against itself. Boxes that stay put are kept, sorted, until
// they change; the moving ones are given again each step, and their order is kept from step to
// step: things move little between two steps, so sorting them again costs next to nothing.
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
    // `group` has one bit; two boxes can pair when each one's group is in the other's `mask`.
    // Ids of moving boxes are small and not negative (they index a table).
    void Add(Kind kind, int32_t id, const Vector3& lo, const Vector3& hi, uint32_t group,
             uint32_t mask);
    // Every two boxes, at least one of them moving, that may pair and overlap (touching counts):
    // each pair once, in an order that only depends on the boxes given so far. Two fixed boxes
    // are never looked at.
    void FindPairs(std::vector<Pair>& out);

  private:
    static constexpr int kGroups = 32;
    struct Box {
        Vector3 lo, hi;
        uint32_t group = 0, mask = 0;
        int32_t id = -1;
    };
    struct Known {
        Box box;
        uint32_t stamp = 0;   // the step it was last given in
        uint32_t placed = 0;  // the step it was put in its group's order
        int8_t list = -1;     // the group whose order holds it
    };
    struct Key {
        float lo;
        int32_t id;
    };
    // One group's boxes sorted by low x, and every mask among them.
    struct List {
        std::vector<Box> boxes;
        uint32_t masks = 0;
    };

    void SortFixed();
    void SortMoving(int g);
    void Sweep(const List& l, std::vector<Pair>& out) const;
    static void Merge(const List& a, const List& b, std::vector<Pair>& out);
    static bool Meet(int ga, const List& a, int gb, const List& b);

    List fixed_[kGroups];
    uint32_t fixedGroups_ = 0;  // groups with fixed boxes
    bool fixedSorted_ = true;
    std::vector<Known> known_;         // moving boxes by id
    std::vector<Key> order_[kGroups];  // their ids by low x, as of the last search
    std::vector<int32_t> joining_;
    List moving_[kGroups];
    uint32_t movingGroups_ = 0;  // groups with moving boxes in the last search
    uint32_t stamp_ = 0;
};

// Inline: the world gives every collider on a body each step.
inline void PairSweep::Add(Kind kind, int32_t id, const Vector3& lo, const Vector3& hi,
                           uint32_t group, uint32_t mask) {
    if (!group) return;  // pairs with nothing
    const int g = __builtin_ctz(group);
    if (kind == Kind::Fixed) {
        List& l = fixed_[g];
        l.boxes.push_back({lo, hi, group, mask, id});
        l.masks |= mask;
        fixedGroups_ |= 1u << g;
        fixedSorted_ = false;
        return;
    }
    const size_t at = static_cast<size_t>(id);
    if (at >= known_.size()) known_.resize(at + 1);
    Known& k = known_[at];
    k.box = {lo, hi, group, mask, id};
    k.stamp = stamp_;
    if (k.list != g) {
        k.list = static_cast<int8_t>(g);
        joining_.push_back(id);
    }
}

}  // namespace engine
