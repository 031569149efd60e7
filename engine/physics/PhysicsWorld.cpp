#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

constexpr uint32_t MaskOf(uint32_t group) {
    switch (group) {
        case kStaticSolid:
            return kBodyTrigger | kDynamicSolid;
        case kStaticTrigger:
            return kKinematicSolid | kBodyTrigger | kDynamicSolid;
        case kKinematicSolid:
            return kStaticTrigger | kBodyTrigger | kDynamicSolid;
        default:
            return ~0u;
    }
}

// The sweep never tests two colliders without a body against each other.
constexpr uint32_t kStaticGroups = kStaticSolid | kStaticTrigger;
static_assert(!(MaskOf(kStaticSolid) & kStaticGroups) && !(MaskOf(kStaticTrigger) & kStaticGroups));

uint32_t GroupOf(bool trigger, bool hasBody, bool dynamic) {
    if (!hasBody) return trigger ? kStaticTrigger : kStaticSolid;
    if (trigger) return kBodyTrigger;
    return dynamic ? kDynamicSolid : kKinematicSolid;
}

Rigidbody* ActiveBodyOn(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* rb = ComponentAs<Rigidbody>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace

// ---- the world -------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() = default;

PhysicsWorld::Impl::~Impl() {
    for (auto& s : slots) {
        if (!s->registered) continue;
        RemoveQueryLeaf(s.get());
        s->collider->world_ = nullptr;
        s->collider->slot_ = -1;
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

int PhysicsWorld::colliderCount() const {
    return impl_->registeredCount;
}

int PhysicsWorld::triggerPairCount() const {
    return static_cast<int>(impl_->previous.size());
}

void PhysicsWorld::FixedStep(float) {
    Impl& w = *impl_;
    ++w.step;
    w.CheckBodies();
    w.ProcessQueues();
    w.SyncChanged(w.watch);
    if (!w.refreshQueue.empty()) w.ProcessQueues();  // moves that changed a collider's body
    w.AgeHotList();
    w.CheckLayers();
    w.OptimiseQueryTrees();
    w.DetectContacts();
    w.Separate();
    w.BuildEvents();
    w.DispatchEvents();
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncForQuery();
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->world_ && c->world_ != this) {
        // Parked in another world (enabled again under another runtime): it moves here.
        Slot* elsewhere = c->world_->impl_->slots[static_cast<size_t>(c->slot_)].get();
        if (!elsewhere->parked) return;
        c->world_->Unregister(c);
    }
    Impl& w = *impl_;
    if (c->world_ == this) {
        Slot* s = w.slots[static_cast<size_t>(c->slot_)].get();
        if (s->parked) w.Activate(s);
        return;
    }
    Slot* s = w.Allocate();
    s->collider = c;
    s->transform = c->transform();
    s->registered = true;
    c->world_ = this;
    c->slot_ = s->index;
    w.Activate(s);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this) return;
    Impl& w = *impl_;
    Slot* s = c->slot_ >= 0 ? w.slots[static_cast<size_t>(c->slot_)].get() : nullptr;
    c->world_ = nullptr;
    c->slot_ = -1;
    if (!s) return;
    w.RemoveQueryLeaf(s);
    if (!s->parked) {
        w.UnlinkOnObject(s);
        w.DropFromLists(s);
        --w.registeredCount;
    }
    s->parked = false;
    w.Release(s);
}

void PhysicsWorld::Disable(Collider* c) {
    if (Slot* s = impl_->SlotOf(c)) impl_->Park(s);
}

void PhysicsWorld::TriggerChanged(Collider* c) {
    if (Slot* s = impl_->SlotOf(c)) {
        s->trigger = c->isTrigger;  // queries see it at once
        impl_->Queue(impl_->refreshQueue, s);
    }
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (Slot* s = impl_->SlotOf(c)) impl_->Queue(impl_->syncQueue, s);
}

void PhysicsWorld::BodyChanged(Collider* c) {
    if (Slot* s = impl_->SlotOf(c)) impl_->Queue(impl_->refreshQueue, s);
}

void PhysicsWorld::BodiesChangedBelow(Transform* root) {
    for (const auto& comp : root->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) BodyChanged(c);
    for (Transform* child : root->children()) BodiesChangedBelow(child);
}

// ---- slots -----------------------------------------------------------------------------------

// Parked colliders are left alone: they read everything afresh when they come back.
Slot* PhysicsWorld::Impl::SlotOf(const Collider* c) const {
    if (c->world_ != owner || c->slot_ < 0) return nullptr;
    Slot* s = slots[static_cast<size_t>(c->slot_)].get();
    return s->parked ? nullptr : s;
}

Slot* PhysicsWorld::Impl::Allocate() {
    if (!freeSlots.empty()) {
        Slot* s = slots[static_cast<size_t>(freeSlots.back())].get();
        freeSlots.pop_back();
        return s;
    }
    auto s = std::make_unique<Slot>();
    s->index = static_cast<int32_t>(slots.size());
    slots.push_back(std::move(s));
    return slots.back().get();
}

void PhysicsWorld::Impl::Release(Slot* s) {
    ++s->gen;
    s->registered = false;
    s->collider = nullptr;
    s->transform = nullptr;
    s->body = nullptr;
    s->bodyKey = nullptr;
    s->hasBody = s->dynamic = false;
    freeSlots.push_back(s->index);
}

// The pair groups follow the kind, and solids (only) are in their layer's query tree.
void PhysicsWorld::Impl::SetGroup(Slot* s) {
    if (s->fixedInSweep || !s->hasBody) fixedSweepStale = true;
    s->group = GroupOf(s->trigger, s->hasBody, s->dynamic);
    s->mask = MaskOf(s->group);
    if (s->queryLeaf && (s->trigger || s->queryLayer != s->collider->gameObject()->layer()))
        RemoveQueryLeaf(s);
    if (!s->trigger && !s->queryLeaf) InsertQueryLeaf(s);
}

// Joins the step: reads the collider, its body and its box, and puts it where pairs and queries
// find it.
void PhysicsWorld::Impl::Activate(Slot* s) {
    s->trigger = s->collider->isTrigger;
    s->layer = s->collider->gameObject()->layer();
    s->meets = LayerMask::CollisionMask(s->layer);
    s->hotUntil = step + kHotSteps;
    s->asBox = ComponentAs<BoxCollider>(s->collider);
    s->rootKeyValid = false;
    ++registeredCount;
    ResolveBody(s);
    LinkOnObject(s);
    ReadBox(s);
    s->parked = false;
    SetGroup(s);
    watch.push_back({&s->transform->hasChanged, s, s->collider->gameObject()});
    s->watchPos = static_cast<int32_t>(watch.size() - 1);
    UpdateLists(s);
}

// A pool recycles projectiles every few frames, so going off keeps the slot for a cheap comeback.
// The new generation drops its trigger pairs without an exit.
void PhysicsWorld::Impl::Park(Slot* s) {
    ++s->gen;
    --registeredCount;
    RemoveQueryLeaf(s);
    UnlinkOnObject(s);
    DropFromLists(s);
    s->parked = true;
    s->body = nullptr;
    s->bodyKey = nullptr;
    s->hasBody = s->dynamic = false;
}

void PhysicsWorld::Impl::DropFromLists(Slot* s) {
    if (s->fixedInSweep) {
        s->fixedInSweep = false;
        fixedSweepStale = true;
    }
    // Swap-remove keeps the lists dense.
    auto dropFrom = [](auto& list, int32_t& pos, auto fix) {
        if (pos < 0) return;
        list[static_cast<size_t>(pos)] = list.back();
        fix(list[static_cast<size_t>(pos)], pos);
        list.pop_back();
        pos = -1;
    };
    dropFrom(watch, s->watchPos, [](WatchEntry& e, int32_t p) { e.slot->watchPos = p; });
    DropHot(s);
    dropFrom(bodies, s->bodyPos, [](Slot*& e, int32_t p) { e->bodyPos = p; });
}

// The leaf starts tight: what moves stretches it along its motion as it goes.
void PhysicsWorld::Impl::InsertQueryLeaf(Slot* s) {
    const int layer = s->collider->gameObject()->layer();
    const Vector3 margin{kQueryMargin, kQueryMargin, kQueryMargin};
    s->fatMin = s->aabbMin - margin;
    s->fatMax = s->aabbMax + margin;
    btDbvtVolume v = btDbvtVolume::FromMM(btVector3(s->fatMin.x, s->fatMin.y, s->fatMin.z),
                                          btVector3(s->fatMax.x, s->fatMax.y, s->fatMax.z));
    s->queryLeaf = queryTrees[layer].insert(v, s);
    reshapedLayers |= 1u << layer;
    optimiseDebt[layer] += kPassesPerNewLeaf;
    s->queryLayer = layer;
    queryLayers |= 1u << layer;
}

void PhysicsWorld::Impl::RemoveQueryLeaf(Slot* s) {
    if (!s->queryLeaf) return;
    btDbvt& tree = queryTrees[s->queryLayer];
    reshapedLayers |= 1u << s->queryLayer;
    optimiseDebt[s->queryLayer] += kPassesPerNewLeaf;
    tree.remove(s->queryLeaf);
    if (!tree.m_root) queryLayers &= ~(1u << s->queryLayer);
    s->queryLeaf = nullptr;
    s->queryLayer = -1;
}

// Each pass takes one leaf out and puts it back where it fits best. Trees whose leaves moved get
// a few passes each step; one that got or lost leaves is refined a while longer, and one that
// stays as it is costs nothing.
void PhysicsWorld::Impl::OptimiseQueryTrees() {
    for (uint32_t m = queryLayers; m; m &= m - 1) {
        const int layer = __builtin_ctz(m);
        btDbvt& tree = queryTrees[layer];
        int passes = (reshapedLayers >> layer) & 1u ? 1 + tree.m_leaves / 100 : 0;
        const int owed = (optimiseDebt[layer] + 7) / 8;
        passes += owed;
        optimiseDebt[layer] -= owed;
        if (passes > 0) tree.optimizeIncremental(passes);
    }
    reshapedLayers = 0;
}

// Layers are plain values on the object, and the layer matrix may change while the game runs.
// A solid whose layer changed moves to its layer's query tree; pairs are found afresh each step
// anyway. Queries also check the live layer of what they hit, so a change never shows a wrong hit.
void PhysicsWorld::Impl::CheckLayers() {
    const uint32_t version = LayerMask::CollisionVersion();
    const bool matrixChanged = version != matrixVersion;
    matrixVersion = version;
    for (const WatchEntry& e : watch) {
        Slot* s = e.slot;
        const int layer = e.object->layer();
        if (layer == s->layer && !matrixChanged) continue;
        const uint32_t meets = LayerMask::CollisionMask(layer);
        if (layer == s->layer && meets == s->meets) continue;
        s->layer = layer;
        s->meets = meets;
        SetGroup(s);
        if (s->hotPos >= 0 && s->hotLayer != layer) {
            DropHot(s);
            AddHot(s);
        }
    }
}

void PhysicsWorld::Impl::ResolveBody(Slot* s) {
    Rigidbody* found = nullptr;
    for (Transform* t = s->transform; t && !found; t = t->parent())
        found = ActiveBodyOn(t->gameObject());
    s->body = found;
    s->bodyKey = found;
    s->hasBody = found != nullptr;
    s->dynamic = found && !found->isKinematic;
}

// Re-reads the trigger flag and the body.
void PhysicsWorld::Impl::Refresh(Slot* s) {
    s->trigger = s->collider->isTrigger;
    ResolveBody(s);
    SetGroup(s);
    UpdateLists(s);
}

// Keeps the per-query scan (solids) and the body list in step with the slot's kind.
void PhysicsWorld::Impl::UpdateLists(Slot* s) {
    bool wantHot = !s->trigger && (s->hasBody || s->hotUntil >= step);
    if (wantHot && s->hotPos < 0)
        AddHot(s);
    else if (!wantHot && s->hotPos >= 0)
        DropHot(s);
    if (s->hasBody && s->bodyPos < 0) {
        bodies.push_back(s);
        s->bodyPos = static_cast<int32_t>(bodies.size() - 1);
    } else if (!s->hasBody && s->bodyPos >= 0) {
        bodies[static_cast<size_t>(s->bodyPos)] = bodies.back();
        bodies[static_cast<size_t>(s->bodyPos)]->bodyPos = s->bodyPos;
        bodies.pop_back();
        s->bodyPos = -1;
    }
}

void PhysicsWorld::Impl::AddHot(Slot* s) {
    const int layer = s->collider->gameObject()->layer();
    std::vector<WatchEntry>& list = hot[layer];
    list.push_back({&s->transform->hasChanged, s, s->collider->gameObject()});
    s->hotPos = static_cast<int32_t>(list.size() - 1);
    s->hotLayer = layer;
    hotLayers |= 1u << layer;
}

void PhysicsWorld::Impl::DropHot(Slot* s) {
    if (s->hotPos < 0) return;
    std::vector<WatchEntry>& list = hot[s->hotLayer];
    list[static_cast<size_t>(s->hotPos)] = list.back();
    list[static_cast<size_t>(s->hotPos)].slot->hotPos = s->hotPos;
    list.pop_back();
    if (list.empty()) hotLayers &= ~(1u << s->hotLayer);
    s->hotPos = -1;
    s->hotLayer = -1;
}

// Colliders on one object are chained so a sync of one (which clears the object's change flag)
// syncs them all.
void PhysicsWorld::Impl::LinkOnObject(Slot* s) {
    s->nextOnObject = s->prevOnObject = -1;
    for (const auto& comp : s->collider->gameObject()->components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c == s->collider) continue;
        Slot* other = SlotOf(c);
        if (!other) continue;
        s->prevOnObject = other->index;
        s->nextOnObject = other->nextOnObject;
        if (other->nextOnObject >= 0)
            slots[static_cast<size_t>(other->nextOnObject)]->prevOnObject = s->index;
        other->nextOnObject = s->index;
        return;
    }
}

void PhysicsWorld::Impl::UnlinkOnObject(Slot* s) {
    if (s->prevOnObject >= 0)
        slots[static_cast<size_t>(s->prevOnObject)]->nextOnObject = s->nextOnObject;
    if (s->nextOnObject >= 0)
        slots[static_cast<size_t>(s->nextOnObject)]->prevOnObject = s->prevOnObject;
    s->nextOnObject = s->prevOnObject = -1;
}

}  // namespace engine
