#pragma once
// The render system's lists of enabled components, in the order they were enabled. Adding and
// removing take constant time: each item remembers its place, a removed item leaves a gap that
// walks skip, and the gaps are closed up once they are a quarter of the list. A scene enables and
// disables thousands of renderers (pooled shots, effects); searching the list each time, or
// closing it up every frame, would touch every one of them.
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
    // The live items, in order (a range-for skips the gaps).
    class Range {
      public:
        class Iterator {
          public:
            Iterator(T* const* at, T* const* end) : at_(at), end_(end) { Skip(); }
            T* operator*() const { return *at_; }
            Iterator& operator++() {
                ++at_;
                Skip();
                return *this;
            }
            bool operator!=(const Iterator& o) const { return at_ != o.at_; }

          private:
            void Skip() {
                while (at_ != end_ && !*at_) ++at_;
            }
            T* const* at_;
            T* const* end_;
        };
        explicit Range(const std::vector<T*>& items) : items_(items) {}
        Iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
        Iterator end() const {
            return {items_.data() + items_.size(), items_.data() + items_.size()};
        }

      private:
        const std::vector<T*>& items_;
    };

    void Add(T* item) {
        if (item->listSlot_.index >= 0) return;
        if (holes_ * 4 > items_.size()) Compact();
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
    Range items() const { return Range(items_); }

  private:
    // Items before the first gap keep their places and are not touched.
    void Compact() {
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

    std::vector<T*> items_;
    size_t holes_ = 0;
    size_t firstHole_ = SIZE_MAX;
};

}  // namespace engine
