#pragma once
// Components attach behaviour and data to scene objects. The runtime calls their lifecycle hooks;
// see Runtime.h for the frame order.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Clone.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Runtime;

class Component : public Object {
  public:
    Component() = default;
    // Clones start detached and with fresh lifecycle state; field values are copied.
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& objectName() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and created.
    bool isActiveAndEnabled() const { return active_; }
    // Whether this is a Behaviour (the runtime asks for every component it lists).
    bool isBehaviour() const { return isBehaviour_; }

    template <class T>
    T* GetComponent() const;

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;
    // One address per component type (that of its kTypeName), for quick exact-type checks.
    virtual const void* TypeKey() const = 0;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The empty defaults note that they are empty, so the collision world stops calling them
    // (an override must not call them).
    virtual void OnTriggerEnter(Collider*) { emptyTriggerHooks_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider*) { emptyTriggerHooks_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider*) { emptyTriggerHooks_ |= kTriggerExit; }
    enum TriggerHook : uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4 };
    bool TriggerHookIsEmpty(TriggerHook hook) const { return emptyTriggerHooks_ & hook; }
    virtual void OnApplicationPause(bool) {}
    // Called on every component of an object after its transform's parent changed.
    virtual void OnTransformParentChanged() {}

  private:
    friend class Behaviour;
    friend class GameObject;
    friend class Runtime;
    friend GameObject* CloneHierarchyInto(ObjectStore&, const GameObject&, Transform*);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool active_ = false;  // OnEnable has run and OnDisable is due
    bool destroying_ = false;
    uint8_t emptyTriggerHooks_ = 0;
    bool isBehaviour_ = false;
};

// Gives a component type its clone operation and registry name.
#define BB_COMPONENT(T)                                                    \
  public:                                                                  \
    std::unique_ptr<::engine::Component> CloneComponent() const override { \
        return std::make_unique<T>(*this);                                 \
    }                                                                      \
    const char* TypeName() const override {                                \
        return kTypeName;                                                  \
    }                                                                      \
    const void* TypeKey() const override {                                 \
        return &kTypeName;                                                 \
    }                                                                      \
    using ComponentSelf = T;                                               \
    static constexpr const char* kTypeName = #T;

// `c` as a T, or null. A final component type is told by its type key (one address per type: the
// literal a name points at may differ between files, the variable holding it does not), which
// spares the many look-ups of the interface layout and the trigger handlers a dynamic_cast and
// its string compares of type names.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && requires { typename T::ComponentSelf; }) {
        static_assert(std::is_same_v<typename T::ComponentSelf, T>,
                      "a final component type needs its own BB_COMPONENT");
        return c->TypeKey() == &T::kTypeName ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace engine
