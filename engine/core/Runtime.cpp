/*
 * Drives a world of objects, components and systems through their lifecycle, with Step running
 * each frame. Flags on objects and components decide, in RefreshComponentState, whether a
 * component is active; that change puts a behaviour into the hook and start lists or takes it out.
 * Destroy and LoadScene only queue work for EndOfFrame, while DestroyImmediate and
 * LoadSceneImmediate act within the call through DestroyNow and SwitchScene. Objects built in
 * stages get no lifecycle calls until MakeLive marks the whole set live and wakes it.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

Behaviour* AsBehaviour(Component* c) {
    return c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
}

// The runtime whose frame is running. Statics (time, singletons, look-ups by name) reach it; each
// object dispatches to its own runtime instead.
Runtime* gCurrent = nullptr;

// Parents come before their descendants: waking walks the result forwards so parents wake first,
// and DestroyNow deletes backwards so children go first.
void CollectPreOrder(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* c : root->transform()->children()) CollectPreOrder(c->gameObject(), out);
}
}  // namespace

namespace {
// Room for every system type a game looks up, so a first look-up in the middle of play does not
// allocate.
constexpr size_t kSystemCacheRoom = 32;
}  // namespace

Runtime::Runtime() : scene_(this) {
    systemCache_.reserve(kSystemCacheRoom);
}

Runtime::~Runtime() {
    // Teardown runs handlers that may reach for the current runtime: for that long it is this one,
    // then the one before comes back (none if that was this one).
    Runtime* outer = gCurrent == this ? nullptr : gCurrent;
    gCurrent = this;
    // Tear down in lifecycle order while the scheduler and systems still exist.
    std::vector<Ref<GameObject>> roots;
    // Held by Ref because a handler run for one root may destroy another before its turn.
    for (GameObject* o : scene_.all())
        if (!o->transform()->parent()) roots.emplace_back(o);
    for (const Ref<GameObject>& r : roots)
        if (r && !r->destroying_) DestroyNow(r.get());
    // Objects that teardown handlers added were not among the roots collected above; this deletes
    // them too.
    scene_.Clear();
    // Caching goes off before the tables are emptied, so a look-up made while the systems are
    // being destroyed cannot store a pointer to one of them.
    cacheSystems_ = false;
    hotSystems_ = {};
    systemCache_.clear();
    systems_.clear();
    gCurrent = outer;
}

Runtime* Runtime::Current() {
    return gCurrent;
}
void Runtime::MakeCurrent() {
    gCurrent = this;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name) {
    GameObject* obj = scene_.Add(std::make_unique<GameObject>(std::move(name)));
    // Live from the start, so a component attached while the object is active gets its Awake at
    // once in OnComponentAttached.
    obj->live_ = true;
    return obj;
}

GameObject* Runtime::CreateStagedObject(std::string name) {
    return scene_.Add(std::make_unique<GameObject>(std::move(name)));
}

GameObject* Runtime::CloneHierarchy(const GameObject& original, Transform* parent) {
    return CloneHierarchyInto(scene_, original, parent);
}

GameObject* Runtime::CloneStaged(const GameObject& original, Transform* parent) {
    return CloneHierarchyInto(scene_, original, parent);
}

GameObject* Runtime::Instantiate(const GameObject& original) {
    // With no parent the local pose equals the world pose, so it can be passed on as one.
    return Instantiate(original, original.transform()->localPosition(),
                       original.transform()->localRotation(), nullptr);
}

GameObject* Runtime::Instantiate(const GameObject& original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent) {
    GameObject* root = CloneHierarchy(original, parent);
    root->SetName(original.name() + "(Clone)");
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    root->transform()->SnapDrawnPose();  // a clone appears where it is put, even mid-step
    // Waking comes last, so Awake and OnEnable already see the clone's final name, parent and
    // pose.
    MakeLive({root});
    return root;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, bool worldStays) {
    GameObject* root = CloneHierarchy(original, parent);
    root->SetName(original.name() + "(Clone)");
    // The original's local position and rotation are applied as world values here, so the parent's
    // own pose does not shift the clone.
    if (worldStays && parent) {
        root->transform()->SetPosition(original.transform()->localPosition());
        root->transform()->SetRotation(original.transform()->localRotation());
    }
    root->transform()->SnapDrawnPose();
    MakeLive({root});
    return root;
}

void Runtime::MakeLive(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) CollectPreOrder(r, all);
    // Every object is marked before any is woken, so an Awake can already find the others by name,
    // tag or type, since those look-ups skip objects that are not live.
    for (GameObject* o : all) o->live_ = true;
    for (GameObject* r : roots) Awaken(r);
}

void Runtime::Awaken(GameObject* root) {
    std::vector<GameObject*> order;
    CollectPreOrder(root, order);
    // An Awake may destroy or deactivate objects later in the order, so each is held by Ref and
    // checked again when its turn comes.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (const Ref<GameObject>& ref : refs) {
        GameObject* o = ref.get();
        if (!o || !o->live_ || o->destroying_ || !o->activeInHierarchy_) continue;
        NotifyActivation(o);
    }
}

void Runtime::NotifyActivation(GameObject* obj) {
    // Index loops: handlers may add components to the object.
    if (obj->activeInHierarchy_) {
        // All components wake before the loop below enables any, so an OnEnable can rely on its
        // siblings' Awake having run. The awoken_ flag is set before the call, which keeps a
        // nested notification from waking the same component twice.
        for (size_t i = 0; i < obj->components_.size(); ++i) {
            Component* c = obj->components_[i].get();
            if (!c->awoken_ && !c->destroying_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (!obj->activeInHierarchy_) return;  // deactivated itself in Awake
        }
    }
    for (size_t i = 0; i < obj->components_.size(); ++i)
        RefreshComponentState(obj->components_[i].get());
}

void Runtime::OnComponentAttached(GameObject* obj, Component* c) {
    // On a staged or inactive object the component stays asleep; NotifyActivation wakes it once
    // the object is live and active.
    if (!obj->live_ || !obj->activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    RefreshComponentState(c);
}

// Compares what the flags ask for with the current state and acts only on a difference, so calling
// it repeatedly is harmless and OnEnable and OnDisable stay paired.
void Runtime::RefreshComponentState(Component* c) {
    GameObject* o = c->gameObject_;
    bool want =
        c->awoken_ && c->enabled_ && !c->destroying_ && o && o->live_ && o->activeInHierarchy_;
    if (want && !c->active_)
        ActivateComponent(c);
    else if (!want && c->active_)
        DeactivateComponent(c);
}

void Runtime::ActivateComponent(Component* c) {
    // Set before OnEnable, so a refresh triggered from inside that handler does not enable the
    // component again.
    c->active_ = true;
    if (auto* b = AsBehaviour(c)) {
        ListBehaviour(b);
        // Start is left to the next Start pass. A behaviour that has started once is not queued
        // when it is enabled again.
        if (!b->started_) startList_.push_back(b);
    }
    c->OnEnable();
}

void Runtime::DeactivateComponent(Component* c) {
    c->active_ = false;
    if (auto* b = AsBehaviour(c)) {
        UnlistBehaviour(b);
        routines_.StopAll(b);
        // Leaving the list here means a behaviour disabled before its Start gets it only after
        // being enabled again, and no pointer to it stays behind if it is deleted.
        if (!b->started_)
            startList_.erase(std::remove(startList_.begin(), startList_.end(), b),
                             startList_.end());
    }
    c->OnDisable();
}

// An object is destroyed by the runtime that holds it, whichever one is asked.
void Runtime::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroying_) return;
    if (Runtime* owner = obj->runtime(); owner && owner != this) return owner->Destroy(obj, delay);
    // A negative delay counts as zero. At time 12 a delay of 0.5 falls due at 12.5 and is carried
    // out at the end of the first frame whose time has reached that; with no delay it is the next
    // end of frame. Until then the object keeps running. Queuing it twice is harmless, as
    // EndOfFrame skips targets already gone.
    destroyQueue_.push_back({Ref<Object>(obj), time_.time + std::max(0.0f, delay), false});
}

void Runtime::Destroy(Component* component, float delay) {
    if (!component) return;
    if (Runtime* owner = component->runtime(); owner && owner != this)
        return owner->Destroy(component, delay);
    // Asking to destroy a transform destroys its whole object, children included.
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Destroy(t->gameObject(), delay);
        return;
    }
    destroyQueue_.push_back({Ref<Object>(component), time_.time + std::max(0.0f, delay), true});
}

void Runtime::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    if (Runtime* owner = obj->runtime(); owner && owner != this)
        return owner->DestroyImmediate(obj);
    // The handlers run and the subtree is deleted before this returns, so the caller's pointers
    // into it are dead afterwards.
    DestroyNow(obj);
}

void Runtime::DontDestroyOnLoad(GameObject* obj) {
    // The mark goes on the root because SwitchScene looks at roots only; the whole hierarchy
    // around the object therefore survives.
    if (obj) obj->transform()->root()->gameObject()->dontDestroyOnLoad = true;
}

// The subtree goes on a stack kept across calls, so objects ending in a steady fight (effects,
// shots' sparks) touch no heap; an OnDestroy that destroys more pushes above this call's part.
void Runtime::DestroyNow(GameObject* obj) {
    std::vector<GameObject*>& stack = destroyingNow_;
    const size_t first = stack.size();
    CollectPreOrder(obj, stack);
    const size_t end = stack.size();
    // The whole subtree is flagged before any handler runs, so a handler that destroys one of
    // these objects again gets an early return.
    for (size_t i = first; i < end; ++i) stack[i]->destroying_ = true;
    obj->NoteStructureChange();
    // Every OnDisable in the subtree runs before the first OnDestroy.
    for (size_t i = first; i < end; ++i)
        for (auto& c : stack[i]->components_)
            if (c->active_) DeactivateComponent(c.get());
    for (size_t i = first; i < end; ++i) {
        GameObject* o = stack[i];
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (auto* b = AsBehaviour(c.get())) {
                // Routines are stopped again because OnDisable ran after the first stop and may
                // have started more. Delayed calls are cancelled here since DeactivateComponent
                // does not do it.
                routines_.StopAll(b);
                routines_.CancelCalls(b, {}, true);
            }
            if (c->awoken_) c->OnDestroy();
        }
        for (auto& listener : destroyListeners) listener(o);
    }
    // Runs from the last entry to the first, so children are deleted before their parents. The
    // decrement sits in the test because the index is unsigned: with first 0 and end 3 it visits
    // 2, 1, 0 and stops.
    for (size_t i = end; i-- > first;) {
        GameObject* o = stack[i];
        o->transform()->SetParent(nullptr, false);
        for (auto& c : o->components_) {
            // The hook lists hold plain pointers, so a behaviour that a handler enabled again
            // during teardown must be out of them before it is deleted.
            if (auto* b = AsBehaviour(c.get())) UnlistBehaviour(b);
        }
        if (o->store_) o->store_->Remove(o);
    }
    // Drops only this call's part; entries of an outer DestroyNow still in progress stay below it.
    stack.resize(first);
}

void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    // Set first, so RefreshComponentState cannot activate the component again from one of its own
    // handlers.
    c->destroying_ = true;
    c->gameObject_->NoteStructureChange();
    if (c->active_) DeactivateComponent(c);
    if (auto* b = AsBehaviour(c)) {
        routines_.StopAll(b);
        routines_.CancelCalls(b, {}, true);
        UnlistBehaviour(b);
    }
    if (c->awoken_) c->OnDestroy();
    startList_.erase(std::remove(startList_.begin(), startList_.end(), c), startList_.end());
    // Comes last, once no list, routine or delayed call should still refer to the component.
    c->gameObject_->RemoveComponent(c);
}

// ---- look-ups --------------------------------------------------------------------------------

GameObject* Runtime::Find(std::string_view path) const {
    // For "Canvas/Panel" this gives "Canvas", and the remainder searched below is "Panel". A plain
    // name matches at any depth, first created first. With a slash, the first part must name a
    // root, and if the rest is not found under one root the search goes on to the next root of
    // that name.
    std::string_view first = path.substr(0, path.find('/'));
    bool isPath = first.size() != path.size();
    for (GameObject* o : scene_.all()) {
        if (!o->live_ || !o->activeInHierarchy_ || o->name() != first) continue;
        if (!isPath) return o;
        if (o->transform()->parent()) continue;
        if (Transform* t = o->transform()->Find(path.substr(first.size() + 1)))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (GameObject* o : scene_.all())
        if (o->live_ && o->activeInHierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

// Matches are appended in creation order; what the caller already had in the list stays.
void Runtime::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (GameObject* o : scene_.all())
        if (o->live_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
}

// ---- scenes ----------------------------------------------------------------------------------

void Runtime::LoadSceneImmediate(const std::string& name) {
    SwitchScene(name);
}

void Runtime::SwitchScene(const std::string& name) {
    std::vector<GameObject*> roots;
    // Only roots are gathered, as DestroyNow takes their children along. Those marked to survive
    // loads and those already being destroyed are left out.
    for (GameObject* o : scene_.all())
        if (!o->transform()->parent() && !o->dontDestroyOnLoad && !o->destroying_)
            roots.push_back(o);
    std::vector<Ref<GameObject>> doomed(roots.begin(), roots.end());
    for (const Ref<GameObject>& r : doomed)
        if (r) DestroyNow(r.get());
    // Systems hear of the switch after the old objects are gone and before any new one is built.
    CallSystems([](RuntimeSystem& s) { s.OnSceneSwitch(); });
    std::vector<GameObject*> built;
    if (!sceneBuilder_) {
        Log::Error("no scene builder: cannot load scene \"{}\"", name);
        return;
    }
    sceneBuilder_(name, built);
    // Set before MakeLive, so the new objects' Awake already sees the new scene's name.
    sceneName_ = name;
    MakeLive(built);
}

// ---- the frame -------------------------------------------------------------------------------

void Runtime::RunStartPass() {
    // Starts added while starting run in the same pass.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Behaviour* b = startList_[i];
        if (!b->active_ || b->started_) continue;
        // Set before the call, so a Start that disables and re-enables its own behaviour does not
        // queue it a second time.
        b->started_ = true;
        b->Start();
    }
    startList_.clear();
}

void Runtime::ListBehaviour(Behaviour* b) {
    const Component::HookMask hooks = b->hooks();
    // Only hooks in the type's mask are listed, so the frame loops never visit behaviours that do
    // not have them.
    if (hooks & Component::kFixedUpdateHook) fixedUpdates_.Add(b);
    if (hooks & Component::kUpdateHook) updates_.Add(b);
    if (hooks & Component::kLateUpdateHook) lateUpdates_.Add(b);
}

void Runtime::UnlistBehaviour(Behaviour* b) {
    // No mask is checked, and destruction calls this for behaviours already unlisted, so Remove
    // has to accept one that is not in the list.
    fixedUpdates_.Remove(b);
    updates_.Remove(b);
    lateUpdates_.Remove(b);
}

// By index over the slots there at the start: a hook may enable behaviours (they wait for the
// next pass) or disable them (their slots turn into gaps).
template <class SlotOf, class Call>
void Runtime::RunHook(GapList<Behaviour, SlotOf>& list, Call call) {
    const size_t n = list.slotCount();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.slot(i);
        // A gap is null. A behaviour enabled after this frame's Start pass is listed but not
        // started, and gets no hooks before its Start.
        if (b && b->started_) call(*b);
    }
}

void Runtime::RunFixedSteps() {
    if (time_.timeScale <= 0) return;
    // Frame time is saved up and spent in whole steps: with a step of 0.02, a frame of 0.05 runs
    // two and leaves 0.01 for the next frame.
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // The small tolerance keeps rounding error from putting off a step that is due. At most 8
    // steps run per frame: with 0.25 saved up and a step of 0.02, they use 0.16 and the remaining
    // 0.09 is dropped below.
    while (time_.fixedAccumulator + 1e-7 >= step && steps < 8) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        drawPoses_.BeginStep();
        time_.inFixedStep = true;
        // During a step deltaTime holds the step length, so code shared between Update and
        // FixedUpdate can read the same field; the frame's own value is put back after the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        {
            ProfileScope scope(profile_, profile_.phaseSeconds[FrameProfile::FixedUpdate]);
            RunHook(fixedUpdates_, [](Behaviour& b) { b.FixedUpdate(); });
        }
        // Systems step after every FixedUpdate, so they work on what the behaviours have just
        // changed.
        CallSystems([&](RuntimeSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
        time_.inFixedStep = false;
        ++steps;
    }
    if (steps == 8) time_.fixedAccumulator = 0;  // do not spiral after a long stall
    time_.deltaTime = frameDelta;
}

template <class Call>
void Runtime::CallSystems(Call call) {
    // By index: a hook may add a system (the list and the timings grow under us).
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (!profile_.enabled) {
            call(*systems_[i]);
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        call(*systems_[i]);
        // Adds up over all the hooks of a frame, as Step zeroes the entries only at its start. The
        // index stays valid when a hook adds a system, because AddSystem grows this list too.
        profile_.systemSeconds[i] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

double Runtime::SystemSeconds(const RuntimeSystem* system) const {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].get() == system) return profile_.systemSeconds[i];
    return 0;
}

void Runtime::Step(float realDeltaSeconds) {
    MakeCurrent();
    if (profile_.enabled) {
        for (double& t : profile_.phaseSeconds) t = 0;
        for (double& t : profile_.systemSeconds) t = 0;
    }
    CallSystems([](RuntimeSystem& s) { s.BeginFrame(); });

    // A negative delta becomes 0 and a long stall is cut to the maximum, so neither clock runs
    // backwards or leaps. Scaling comes afterwards: 0.016 at a time scale of 0.5 advances game
    // time by 0.008 and unscaled time by 0.016.
    time_.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;

    double* phase = profile_.phaseSeconds;
    {
        ProfileScope scope(profile_, phase[FrameProfile::Start]);
        // Runs before the fixed steps, so a behaviour queued by now has its Start before its first
        // FixedUpdate.
        RunStartPass();
    }
    RunFixedSteps();
    {
        ProfileScope scope(profile_, phase[FrameProfile::Update]);
        RunHook(updates_, [](Behaviour& b) { b.Update(); });
    }
    CallSystems([](RuntimeSystem& s) { s.AfterUpdate(); });
    {
        ProfileScope scope(profile_, phase[FrameProfile::Routines]);
        // Waits are compared with the clocks already advanced above, and routines resume before
        // the delayed calls that are due.
        routines_.Resume(time_.frameCount, time_.time, time_.unscaledTime);
        routines_.RunDueCalls(time_.time);
    }
    {
        ProfileScope scope(profile_, phase[FrameProfile::LateUpdate]);
        RunHook(lateUpdates_, [](Behaviour& b) { b.LateUpdate(); });
    }
    CallSystems([](RuntimeSystem& s) { s.AfterLateUpdate(); });
    // Drawing sees what moves on fixed steps between its last two step poses; the game never does.
    drawPoses_.Apply(stepFraction());
    CallSystems([](RuntimeSystem& s) { s.Render(); });
    // The real poses are back before EndOfFrame, so handlers run by destruction or a scene load do
    // not see the ones meant for drawing.
    drawPoses_.Restore();
    {
        ProfileScope scope(profile_, phase[FrameProfile::EndOfFrame]);
        EndOfFrame();
    }
    CallSystems([](RuntimeSystem& s) { s.EndFrame(); });
}

float Runtime::stepFraction() const {
    // Avoids dividing by a zero step. Otherwise 0.005 saved up with a step of 0.02 gives 0.25; the
    // clamp covers the slightly negative remainder the step tolerance can leave.
    if (time_.fixedDeltaTime <= 0) return 1;
    return std::clamp(static_cast<float>(time_.fixedAccumulator / time_.fixedDeltaTime), 0.0f,
                      1.0f);
}

void Runtime::EndOfFrame() {
    if (!destroyQueue_.empty()) {
        // Due entries are copied out and the queue is trimmed before any handler runs, because an
        // OnDestroy may call Destroy and grow the queue. What it adds waits for a later end of
        // frame, even with no delay.
        destroyScratch_.clear();
        for (PendingDestroy& d : destroyQueue_)
            if (time_.time >= d.due) destroyScratch_.push_back(d);
        destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                           [&](const PendingDestroy& d) {
                                               // Entries whose target has already been deleted go
                                               // as well, however far off their due time is.
                                               return !d.target || time_.time >= d.due;
                                           }),
                            destroyQueue_.end());
        for (PendingDestroy& d : destroyScratch_) {
            Object* o = d.target.get();
            // An earlier entry in this loop may have taken this target with it.
            if (!o) continue;
            if (d.component)
                DestroyComponentNow(static_cast<Component*>(o));
            else if (auto* g = static_cast<GameObject*>(o); !g->destroying_)
                DestroyNow(g);
        }
        destroyScratch_.clear();
    }
    // Slots may move only here, outside any RunHook loop; closing gaps during one would shift
    // behaviours under its index and skip some.
    CompactHookLists();
    // With no readiness check set, the load goes ahead at once. A refusal leaves the name pending,
    // to be asked about again next frame.
    if (!pendingScene_.empty() && (!sceneReady_ || sceneReady_(pendingScene_))) {
        std::string name = std::move(pendingScene_);
        // Emptied before the switch, so a LoadScene called by a handler during it is kept for the
        // next frame.
        pendingScene_.clear();
        SwitchScene(name);
    }
}

void Runtime::CompactHookLists() {
    fixedUpdates_.CloseGapsIfSparse();
    updates_.CloseGapsIfSparse();
    lateUpdates_.CloseGapsIfSparse();
}

void Runtime::SendApplicationPause(bool paused) {
    for (auto& s : systems_) s->OnApplicationPause(paused);
    // Walks a copy of the object list, so objects that a handler creates are not visited in this
    // round.
    for (GameObject* o : std::vector<GameObject*>(scene_.all()))
        if (o->live_ && o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->active_) c->OnApplicationPause(paused);
}

}  // namespace engine
