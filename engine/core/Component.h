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
class Behaviour;
class Collider;
class Runtime;

class Component : public Object {
  public:
    Component() = default;
    // Clones start detached and with fresh lifecycle state; field values are copied.
    Component(const Component& other);
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // The runtime of the object this is attached to (see GameObject::runtime).
    Runtime* runtime() const;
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

    // The per-frame and trigger hooks a component may override, as bits of a mask.
    enum Hook : uint8_t {
        kFixedUpdateHook = 1,
        kUpdateHook = 2,
        kLateUpdateHook = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
    };
    using HookMask = uint8_t;
    using TriggerHook = Hook;
    static constexpr HookMask kAllHooks = 63;
    // The hooks this component's type overrides: the runtime and the collision world call only
    // those (a frame costs what behaviours actually do), and an override may call its base's.
    HookMask hooks() const { return hooks_; }
    bool TriggerHookIsEmpty(TriggerHook hook) const { return !(hooks_ & hook); }
    // Given by BB_COMPONENT from the type's own declarations (see DeclaredHooksOf).
    virtual HookMask DeclaredHooks() const { return kAllHooks; }

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;
    // One address per component type (that of its kTypeName), for quick exact-type checks.
    virtual const void* TypeKey() const = 0;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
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
    HookMask hooks_ = kAllHooks;  // set from DeclaredHooks when attached to an object
    bool isBehaviour_ = false;
};

// Whether T overrides the hook `name` that `Root` declares with an empty default: the type of
// &T::name names the class that declares it. When that is not plainly reachable (the name is
// overloaded or not public), T declares something of that name and the hook counts as there:
// calling an empty one costs little, missing a real one would break the game.
#define BB_OVERRIDES_HOOK(T, Root, name, Signature)                                      \
    [] {                                                                                 \
        if constexpr (requires { &T::name; })                                            \
            return !std::is_same_v<decltype(&T::name), MemberFunction<Root, Signature>>; \
        else                                                                             \
            return true;                                                                 \
    }()

template <class Class, class Signature>
using MemberFunction = Signature Class::*;

// The hooks component type T overrides, known when the program is compiled.
template <class T>
constexpr Component::HookMask DeclaredHooksOf() {
    Component::HookMask mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if (BB_OVERRIDES_HOOK(T, Behaviour, FixedUpdate, void()))
            mask |= Component::kFixedUpdateHook;
        if (BB_OVERRIDES_HOOK(T, Behaviour, Update, void())) mask |= Component::kUpdateHook;
        if (BB_OVERRIDES_HOOK(T, Behaviour, LateUpdate, void())) mask |= Component::kLateUpdateHook;
    }
    if (BB_OVERRIDES_HOOK(T, Component, OnTriggerEnter, void(Collider*)))
        mask |= Component::kTriggerEnter;
    if (BB_OVERRIDES_HOOK(T, Component, OnTriggerStay, void(Collider*)))
        mask |= Component::kTriggerStay;
    if (BB_OVERRIDES_HOOK(T, Component, OnTriggerExit, void(Collider*)))
        mask |= Component::kTriggerExit;
    return mask;
}
#undef BB_OVERRIDES_HOOK

// Gives a component type its clone operation, registry name and hook mask.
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
    ::engine::Component::HookMask DeclaredHooks() const override {         \
        return ::engine::DeclaredHooksOf<T>();                             \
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
