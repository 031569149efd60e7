/*
 * Answers a component's questions through the object it is attached to, giving null, an empty name
 * or false while detached.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::Component(const Component& other)
    : Object(), enabled_(other.enabled_), hooks_(other.hooks_) {}

Runtime* Component::runtime() const {
    return gameObject_ ? gameObject_->runtime() : nullptr;
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::objectName() const {
    // Static, because a reference to it is returned.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // A non-null runtime implies a non-null gameObject_, so isLive can be called.
    if (Runtime* rt = runtime(); rt && gameObject_->isLive()) rt->RefreshComponentState(this);
}

}  // namespace engine
