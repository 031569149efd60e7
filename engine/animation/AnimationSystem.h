#pragma once
// Advances every enabled Animation once per frame, after Update (see Animation.h).
#include <cstddef>
#include <vector>

#include "engine/core/RuntimeSystem.h"

namespace engine {

class Animation;

class AnimationSystem : public RuntimeSystem {
  public:
    void Add(Animation* animation);
    void Remove(Animation* animation);
    size_t count() const { return active_.size(); }

    void AfterUpdate() override;

  private:
    std::vector<Animation*> active_;
};

}  // namespace engine
