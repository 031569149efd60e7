#pragma once
// The running game world: scene objects, lifecycle, the frame, time, routines and systems.
//
// One frame: poll devices, time, Start pass, fixed steps (FixedUpdate, collision, triggers),
// Update, routines and delayed calls, LateUpdate, render, then due destructions and a pending
// scene load.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DrawPoses.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/GapList.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Time.h"

namespace engine {

// Builds the objects of a named scene into the runtime (not yet live). Throws on content errors.
using SceneBuilder = std::function<void(const std::string& scene, std::vector<GameObject*>& roots)>;

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime whose frame is running: the last one stepped or made current. Making a runtime
    // does not make it current, so a scratch one leaves the running game alone.
    static Runtime* Current();
    void MakeCurrent();

    // Objects.
    GameObject* CreateObject(std::string name = "GameObject");
    GameObject* Instantiate(const GameObject& original);
    GameObject* Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldStays = false);
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    const ObjectStore& objects() const { return scene_; }

    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;

    // Scenes: loads are deferred to the end of the frame.
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    void LoadScene(std::string name) { pendingScene_ = std::move(name); }
    // Asked at the end of each frame with a load pending: false holds the load, and the scene
    // running, until a later frame says yes (a browser page still fetching the scene's files).
    using SceneReady = std::function<bool(const std::string&)>;
    void SetSceneReady(SceneReady ready) { sceneReady_ = std::move(ready); }
    // Loads now (used at start-up and by tests).
    void LoadSceneImmediate(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // The scene the pending load brings (empty when none is pending).
    const std::string& pendingSceneName() const { return pendingScene_; }
    // Staged building: objects made here are not live until MakeLive runs their lifecycle.
    GameObject* CreateStagedObject(std::string name);
    void MakeLive(const std::vector<GameObject*>& roots);
    // A copy of `original` in this scene, not yet live (scene building places templates so).
    GameObject* CloneStaged(const GameObject& original, Transform* parent = nullptr);

    // The frame.
    void Step(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    // Transforms moved on fixed steps, drawn between their last two step poses.
    DrawPoses& drawPoses() { return drawPoses_; }
    // How far the frame has come from the last fixed step to the next one (0..1).
    float stepFraction() const;
    void SendApplicationPause(bool paused);
    // Per-phase and per-system timings of the last frame (see FrameProfile; off by default).
    FrameProfile& profile() { return profile_; }
    const FrameProfile& profile() const { return profile_; }
    // The last frame's seconds in the hooks of `system`, 0 when it is not one of this runtime's.
    double SystemSeconds(const RuntimeSystem* system) const;

    // Systems, called in the order they were added.
    size_t systemCount() const { return systems_.size(); }
    const RuntimeSystem& system(size_t i) const { return *systems_[i]; }
    // Systems are looked up many times a frame (the Current() of each), so a found one is
    // remembered by a key per type instead of cast for again: first in a small table indexed by
    // the key, then in a list of every one found.
    template <class S>
    S* GetSystem() const {
        const void* key = &kSystemKey<S>;
        SystemCacheEntry& hot = hotSystems_[HotSlot(key)];
        if (hot.key == key) return static_cast<S*>(hot.system);
        S* found = FindSystem<S>(key);
        if (found && cacheSystems_) hot = {key, found};
        return found;
    }
    // The system of type S, made with S() on first use.
    template <class S>
    S& GetOrAddSystem() {
        if (S* s = GetSystem<S>()) return *s;
        return AddSystem(std::make_unique<S>());
    }
    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systems_.push_back(std::move(system));
        profile_.systemSeconds.resize(systems_.size());
        return ref;
    }

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAttached(GameObject* obj, Component* c);
    void RefreshComponentState(Component* c);
    void NotifyActivation(GameObject* obj);

    // Invoked for every object about to be destroyed (systems drop their references).
    std::vector<std::function<void(GameObject*)>> destroyListeners;

  private:
    void Awaken(GameObject* root);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void RunStartPass();
    void RunFixedSteps();
    template <class SlotOf, class Call>
    void RunHook(GapList<Behaviour, SlotOf>& list, Call call);
    template <class Call>
    void CallSystems(Call call);
    void ListBehaviour(Behaviour* b);
    void UnlistBehaviour(Behaviour* b);
    void EndOfFrame();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CompactHookLists();
    void SwitchScene(const std::string& name);
    GameObject* CloneHierarchy(const GameObject& original, Transform* parent);

    DrawPoses drawPoses_;  // before the scene: it goes after every transform in it
    ObjectStore scene_;
    TimeState time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    template <class S>
    static constexpr char kSystemKey = 0;  // one address per system type
    struct SystemCacheEntry {
        const void* key;
        void* system;  // the S* found for that key
    };
    static constexpr size_t kHotSystems = 16;
    static size_t HotSlot(const void* key) {
        const auto a = reinterpret_cast<std::uintptr_t>(key);
        return (a ^ (a >> 4) ^ (a >> 8)) % kHotSystems;
    }
    template <class S>
    S* FindSystem(const void* key) const {
        for (const SystemCacheEntry& e : systemCache_)
            if (e.key == key) return static_cast<S*>(e.system);
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) {
                if (cacheSystems_) systemCache_.push_back({key, t});
                return t;
            }
        return nullptr;
    }
    mutable std::array<SystemCacheEntry, kHotSystems> hotSystems_{};
    mutable std::vector<SystemCacheEntry> systemCache_;
    bool cacheSystems_ = true;  // off while the systems go
    FrameProfile profile_;
    // The behaviours whose types override each hook, in the order they were enabled.
    struct FixedSlot {
        static ListSlot& Get(Behaviour& b) { return b.fixedSlot_; }
    };
    struct UpdateSlot {
        static ListSlot& Get(Behaviour& b) { return b.updateSlot_; }
    };
    struct LateSlot {
        static ListSlot& Get(Behaviour& b) { return b.lateSlot_; }
    };
    GapList<Behaviour, FixedSlot> fixedUpdates_;
    GapList<Behaviour, UpdateSlot> updates_;
    GapList<Behaviour, LateSlot> lateUpdates_;
    std::vector<Behaviour*> startList_;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
        bool component;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<GameObject*> destroyingNow_;  // subtrees being destroyed, innermost last
    std::vector<PendingDestroy> destroyScratch_;
    std::string sceneName_;
    std::string pendingScene_;
    SceneBuilder sceneBuilder_;
    SceneReady sceneReady_;
};

// The system S of the runtime that runs `c`: components register with their own runtime's
// systems, whichever runtime is current. Null for a component of no runtime.
template <class S>
S* GetSystemOf(const Component& c) {
    Runtime* rt = c.runtime();
    return rt ? rt->GetSystem<S>() : nullptr;
}
// The same, made on first use.
template <class S>
S* GetOrAddSystemOf(const Component& c) {
    Runtime* rt = c.runtime();
    return rt ? &rt->GetOrAddSystem<S>() : nullptr;
}

template <class T>
T* Runtime::FindObjectOfType() const {
    for (GameObject* o : scene_.all())
        if (o->isLive() && o->activeInHierarchy())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void Runtime::FindObjectsOfType(std::vector<T*>& out) const {
    for (GameObject* o : scene_.all())
        if (o->isLive() && o->activeInHierarchy()) o->GetComponents<T>(out);
}

}  // namespace engine
