#include "engine/core/ObjectStore.h"

#include "engine/core/GameObject.h"

namespace engine {

ObjectStore::~ObjectStore() {
    Clear();
}

GameObject* ObjectStore::Add(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    raw->store_ = this;
    raw->storeIndex_ = owned_.size();
    owned_.push_back(std::move(obj));
    view_.push_back(raw);
    return raw;
}

void ObjectStore::Remove(GameObject* obj) {
    size_t i = obj->storeIndex_;
    if (i >= owned_.size() || owned_[i].get() != obj) return;
    std::unique_ptr<GameObject> doomed = std::move(owned_[i]);
    // Keep creation order for iteration: shift the tail down (removals are rare per frame).
    owned_.erase(owned_.begin() + static_cast<std::ptrdiff_t>(i));
    view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t k = i; k < owned_.size(); ++k) owned_[k]->storeIndex_ = k;
    doomed->store_ = nullptr;
}

void ObjectStore::Clear() {
    // Children before parents keeps the transform unlinking cheap and safe.
    while (!owned_.empty()) {
        owned_.back()->store_ = nullptr;
        owned_.pop_back();
    }
    view_.clear();
}

}  // namespace engine
