#pragma once
// The render system's lists of enabled components, in the order they were enabled (a GapList
// over each component's `listSlot_`).
#include "engine/core/GapList.h"

namespace engine {

// T has a member `ListSlot listSlot_` this class may reach (a friend).
template <class T>
class RegisteredList {
    struct SlotOf {
        static ListSlot& Get(T& item) { return item.listSlot_; }
    };

  public:
    using Range = typename GapList<T, SlotOf>::Range;

    // Nothing walks these lists while components are enabled, so adding is where gaps close.
    void Add(T* item) {
        list_.CloseGapsIfSparse();
        list_.Add(item);
    }
    void Remove(T* item) { list_.Remove(item); }
    Range items() const { return list_.items(); }

  private:
    GapList<T, SlotOf> list_;
};

}  // namespace engine
