#pragma once
// A list of items in the order they were added, where adding and removing take constant time:
// each item remembers its place in a slot of its own, a removed item leaves a gap that walks
// skip, and the gaps are closed up in one pass that keeps the order. Scenes add and remove
// thousands of objects, behaviours and renderers (pooled shots, effects); searching the list each
// time, or closing it up after every removal, would touch every one of them.
//
// Adding never moves an item, so a walk by index may add as it goes; only CloseGaps moves items,
// and its owner calls it where no walk is under way.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Where an item sits in its list; a copied item is in no list yet.
struct ListSlot {
    int32_t index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
    bool listed() const { return index >= 0; }
};

// `SlotOf::Get(T&)` gives the ListSlot of T that holds its place in this list (one slot per list
// an item may be in). A type rather than a member pointer, so a list of a type only declared so
// far can be named.
template <class T, class SlotOf>
class GapList {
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
        explicit Range(const std::vector<T*>& slots) : slots_(slots) {}
        Iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
        Iterator end() const {
            return {slots_.data() + slots_.size(), slots_.data() + slots_.size()};
        }

      private:
        const std::vector<T*>& slots_;
    };

    // Appends `item` unless it is listed already.
    void Add(T* item) {
        ListSlot& slot = SlotOf::Get(*item);
        if (slot.listed()) return;
        slot.index = static_cast<int32_t>(slots_.size());
        slots_.push_back(item);
    }
    // Leaves a gap where `item` was; false when it is not in this list.
    bool Remove(T* item) {
        ListSlot& slot = SlotOf::Get(*item);
        if (!Contains(item)) return false;
        const auto at = static_cast<size_t>(slot.index);
        slots_[at] = nullptr;
        slot.index = -1;
        ++gaps_;
        if (at < firstGap_) firstGap_ = at;
        return true;
    }
    bool Contains(T* item) const {
        const int32_t at = SlotOf::Get(*item).index;
        return at >= 0 && static_cast<size_t>(at) < slots_.size() && slots_[size_t(at)] == item;
    }

    // One pass that keeps the order; the items before the first gap are not touched.
    void CloseGaps() {
        if (gaps_ == 0) return;
        size_t out = firstGap_;
        for (size_t k = out; k < slots_.size(); ++k) {
            T* item = slots_[k];
            if (!item) continue;
            SlotOf::Get(*item).index = static_cast<int32_t>(out);
            slots_[out++] = item;
        }
        slots_.resize(out);
        gaps_ = 0;
        firstGap_ = SIZE_MAX;
    }
    // Closes the gaps once they are a quarter of the list: a walk skips a few, and a frame that
    // removes one item does not pay for moving all the others.
    void CloseGapsIfSparse() {
        if (gaps_ > 0 && gaps_ * 4 >= slots_.size()) CloseGaps();
    }

    // Takes the last item off, for owners that tear down back to front (gaps closed first).
    T* PopBack() {
        CloseGaps();
        T* item = slots_.back();
        slots_.pop_back();
        SlotOf::Get(*item).index = -1;
        return item;
    }
    // Forgets every item (their slots are not reset: for owners deleting them).
    void Clear() {
        slots_.clear();
        gaps_ = 0;
        firstGap_ = SIZE_MAX;
    }

    Range items() const { return Range(slots_); }
    // Every slot, gaps as nulls: a walk by index that tolerates additions reads these.
    size_t slotCount() const { return slots_.size(); }
    T* slot(size_t i) const { return slots_[i]; }
    // The slots as a list without gaps once CloseGaps has run.
    const std::vector<T*>& slots() const { return slots_; }
    size_t size() const { return slots_.size() - gaps_; }
    bool empty() const { return size() == 0; }

  private:
    std::vector<T*> slots_;
    size_t gaps_ = 0;
    size_t firstGap_ = SIZE_MAX;
};

}  // namespace engine
