#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"

namespace engine {

void AnimationSystem::Add(Animation* animation) {
    if (std::find(active_.begin(), active_.end(), animation) == active_.end())
        active_.push_back(animation);
}

void AnimationSystem::Remove(Animation* animation) {
    auto it = std::find(active_.begin(), active_.end(), animation);
    if (it == active_.end()) return;
    // Animations are independent of each other, so the update order may change.
    *it = active_.back();
    active_.pop_back();
}

void AnimationSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    for (Animation* a : active_) a->Advance(dt);
}

}  // namespace engine
