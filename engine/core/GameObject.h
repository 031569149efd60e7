#pragma once
// A node of the scene graph: name, tag, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GapList.h"
#include "engine/core/Transform.h"

namespace engine {

class ObjectStore;
class Runtime;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The object's own switch; activeInHierarchy also needs the parent to be active in the
    // hierarchy, and so on up to the root.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // True for objects of the running scene (false for templates and objects being built).
    bool isLive() const { return live_; }
    // Kept through scene loads (only meaningful on root objects).
    bool dontDestroyOnLoad = false;

    // The object keeps ownership; the returned pointer is valid until the component is removed or
    // the object is deleted.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    void AttachComponent(std::unique_ptr<Component> c);

    // Gives the first match in the order of attachment, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The runtime whose scene holds this object (null for templates and loose objects): its
    // activation, components and destruction are that runtime's, whichever one is current.
    Runtime* runtime() const;
    // The structure version of the object's scene (see ObjectStore), 0 for an object of none.
    uint64_t structureVersion() const;

    // Look-ups in the running scene (active objects only, as a game expects).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Runtime;
    friend GameObject* CloneHierarchyInto(ObjectStore&, const GameObject&, Transform*);
    friend class ObjectStore;
    friend class Transform;

    void RefreshActiveInHierarchy();
    void RemoveComponent(Component* c);
    void NoteStructureChange();

    // Not owning: it points at the first entry the constructor puts in components_.
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroying_ = false;
    // Set by ObjectStore::Add and nulled before the store deletes the object, so changes made
    // during destruction no longer reach the store's version.
    ObjectStore* store_ = nullptr;
    // The object's place in the store's list, which lets removal go straight to the entry without
    // a search.
    ListSlot storeSlot_;
};

// Defined after GameObject because the body needs the complete type; a component with no owner yet
// gets null.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Depth first, starting with this object. Without includeInactive, an inactive object cuts off its
// whole subtree.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Appends parents before their children and does not clear `out`, so results of several calls can
// be gathered in one vector.
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

// Starts at this object and walks to the root, ignoring active flags.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
