#include "engine/core/ObjectStore.h"

#include "engine/core/GameObject.h"

namespace engine {

ObjectStore::~ObjectStore() {
    Clear();
}

GameObject* ObjectStore::Add(std::unique_ptr<GameObject> obj) {
    // Appending keeps creation order with or without holes; closing them up here only keeps a
    // store nobody reads from filling up with them.
    if (holes_ * 2 > owned_.size()) Compact();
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
    view_[i] = nullptr;
    ++holes_;
    if (i < firstHole_) firstHole_ = i;
    doomed->store_ = nullptr;
}

// One pass that keeps creation order; the objects before the first gap are not touched.
void ObjectStore::Compact() const {
    size_t out = firstHole_;
    for (size_t k = out; k < owned_.size(); ++k) {
        if (!owned_[k]) continue;
        if (out != k) {
            owned_[out] = std::move(owned_[k]);
            view_[out] = view_[k];
        }
        owned_[out]->storeIndex_ = out;
        ++out;
    }
    owned_.resize(out);
    view_.resize(out);
    holes_ = 0;
    firstHole_ = SIZE_MAX;
}

void ObjectStore::Clear() {
    // Children before parents keeps the transform unlinking cheap and safe.
    while (!owned_.empty()) {
        if (owned_.back()) owned_.back()->store_ = nullptr;
        owned_.pop_back();
    }
    view_.clear();
    holes_ = 0;
    firstHole_ = SIZE_MAX;
}

}  // namespace engine
