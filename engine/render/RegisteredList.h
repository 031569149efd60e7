#pragma once
// The render system's lists of enabled components, in the order they were enabled. Adding and
// removing take constant time: each item remembers its place, and the places of removed items
// are closed up when the list is next read. A scene enables and disables thousands of renderers
// (pooled shots, effects); a search through the whole list each time would grow with the scene.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Where an item sits in its list; a copied component is in no list yet.
struct ListSlot {
    int32_t index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

// T has a member `ListSlot listSlot_` this class may reach (a friend).
template <class T>
class RegisteredList {
  public:
    void Add(T* item) {
        if (item->listSlot_.index >= 0) return;
        // Lists nobody reads for a while (headless, nothing draws) must not fill with holes.
        if (holes_ * 2 > items_.size()) Compact();
        item->listSlot_.index = static_cast<int32_t>(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        const auto at = static_cast<size_t>(item->listSlot_.index);
        if (item->listSlot_.index < 0 || at >= items_.size() || items_[at] != item) return;
        items_[at] = nullptr;
        item->listSlot_.index = -1;
        ++holes_;
        if (at < firstHole_) firstHole_ = at;
    }
    const std::vector<T*>& items() const {
        if (holes_) Compact();
        return items_;
    }

  private:
    // Items before the first gap keep their places and are not touched.
    void Compact() const {
        size_t out = firstHole_;
        for (size_t k = out; k < items_.size(); ++k) {
            T* item = items_[k];
            if (!item) continue;
            item->listSlot_.index = static_cast<int32_t>(out);
            items_[out++] = item;
        }
        items_.resize(out);
        holes_ = 0;
        firstHole_ = SIZE_MAX;
    }

    mutable std::vector<T*> items_;
    mutable size_t holes_ = 0;
    mutable size_t firstHole_ = SIZE_MAX;
};

}  // namespace engine
