/*
 * Builds a scene node around its transform, owns its components and keeps a cached
 * activeInHierarchy_ flag in step with the parents. A change of activity runs down the tree, and
 * for live objects the runtime hears of it on the way. Structure changes are passed to the store,
 * if the object has one.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ObjectStore.h"
#include "engine/core/Runtime.h"

namespace engine {

// The transform is wired by hand and goes in first; with no store and live_ false there is nobody
// to notify yet.
GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->hooks_ = t->DeclaredHooks();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order so the transform is the last to leave.
    while (!components_.empty()) components_.pop_back();
}

// Out-of-range layers are pulled to the nearest end: 40 becomes 31, -1 becomes 0.
void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActiveInHierarchy();
}

// Relies on the parent's cached flag being up to date, hence parents before children. An unchanged
// flag ends the descent: switching a parent on leaves a child with activeSelf_ false as it was,
// and its whole subtree is skipped.
void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // The flag is already set here, so the runtime sees the new state.
    if (Runtime* rt = runtime(); live_ && rt) rt->NotifyActivation(this);
    const auto& kids = transform_->children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->hooks_ = raw->DeclaredHooks();
    components_.push_back(std::move(c));
    NoteStructureChange();
    if (Runtime* rt = runtime(); live_ && rt) rt->OnComponentAttached(this, raw);
}

// Erasing destroys the component, so c dangles afterwards.
void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
    NoteStructureChange();
}

Runtime* GameObject::runtime() const {
    return store_ ? store_->runtime() : nullptr;
}

uint64_t GameObject::structureVersion() const {
    return store_ ? store_->structureVersion() : 0;
}

void GameObject::NoteStructureChange() {
    if (store_) store_->NoteStructureChange();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (Runtime* rt = Runtime::Current()) rt->FindGameObjectsWithTag(tag, out);
    return out;
}

}  // namespace engine
