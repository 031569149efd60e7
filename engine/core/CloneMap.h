#pragma once
// While an object hierarchy is cloned: which clone stands for which original, so references
// inside the copied hierarchy point into the copy.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class CloneMap {
  public:
    void Add(const Object* original, Object* clone) { pairs_.emplace_back(original, clone); }
    void Seal() { std::sort(pairs_.begin(), pairs_.end()); }
    // The clone of `original`, or `original` itself when it lies outside the cloned hierarchy.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        const Object* key = original;
        auto it =
            std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(key, (Object*)nullptr));
        if (it != pairs_.end() && it->first == key) return dynamic_cast<T*>(it->second);
        return original;
    }

  private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace engine
