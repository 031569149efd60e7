// Following the scene: moved transforms, changed shapes, bodies and trigger flags.
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

// Moves longer than this in one sync are jumps, not motion to predict.
constexpr float kLongestMove = 1.0f;

bool Inside(const Vector3& lo, const Vector3& hi, const Vector3& outerLo, const Vector3& outerHi) {
    return lo.x >= outerLo.x && lo.y >= outerLo.y && lo.z >= outerLo.z && hi.x <= outerHi.x &&
           hi.y <= outerHi.y && hi.z <= outerHi.z;
}

}  // namespace

void PhysicsWorld::Impl::Queue(std::vector<QueuedSlot>& q, Slot* s) {
    q.push_back({s->index, s->gen});
}

// True when the box only moved with its root object: the centre is then all that changes, worked
// out as the box collider does.
inline bool PhysicsWorld::Impl::ReadMovedRoot(Slot* s) {
    const BoxCollider* collider = s->asBox;
    const Transform* t = s->transform;
    if (!collider || t->parent()) {
        s->rootKeyValid = false;
        return false;
    }
    const Slot::RootKey key{t->localRotation(), t->localScale(), collider->center, collider->size};
    static_assert(sizeof(Slot::RootKey) == 13 * sizeof(float), "compared as bytes");
    if (s->rootKeyValid && std::memcmp(&key, &s->rootKey, sizeof key) == 0) {
        s->box.center = t->localPosition() + s->rootOffset;
        return true;
    }
    s->rootKey = key;
    s->rootKeyValid = true;
    s->rootOffset = key.rotation * Vector3::Scale(key.center, key.scale);
    return false;
}

// Reads the box from the transform into the slot. A solid's leaf in the query tree keeps a
// fattened box, stretched along the motion, so a moving solid rarely touches the tree.
bool PhysicsWorld::Impl::ReadBox(Slot* s) {
    boxmath::Box& box = s->box;
    const Vector3 before = box.center;
    const Vector3& c = box.center;
    if (!ReadMovedRoot(s)) {
        s->collider->WorldBox(box.center, box.half, box.axes);
        Vector3& h = box.half;
        h = {Mathf::Max(h.x, 1e-4f), Mathf::Max(h.y, 1e-4f), Mathf::Max(h.z, 1e-4f)};
        const Vector3* ax = box.axes;
        s->extent = {
            Mathf::Abs(ax[0].x) * h.x + Mathf::Abs(ax[1].x) * h.y + Mathf::Abs(ax[2].x) * h.z,
            Mathf::Abs(ax[0].y) * h.x + Mathf::Abs(ax[1].y) * h.y + Mathf::Abs(ax[2].y) * h.z,
            Mathf::Abs(ax[0].z) * h.x + Mathf::Abs(ax[1].z) * h.y + Mathf::Abs(ax[2].z) * h.z};
    }
    s->aabbMin = c - s->extent;
    s->aabbMax = c + s->extent;
    if (!s->queryLeaf || Inside(s->aabbMin, s->aabbMax, s->fatMin, s->fatMax)) return false;
    // Sized by the last move: a resting solid stays tight and a moving one reaches a few steps
    // ahead. A jump (respawn) predicts nothing, or the box would stay huge until the solid moved
    // out of it.
    Vector3 motion = c - before;
    if (motion.sqrMagnitude() > kLongestMove * kLongestMove) motion = Vector3{};
    const float margin = kQueryMargin + motion.magnitude();
    s->fatMin = s->aabbMin - Vector3{margin, margin, margin};
    s->fatMax = s->aabbMax + Vector3{margin, margin, margin};
    for (int j = 0; j < 3; ++j) (motion[j] > 0 ? s->fatMax[j] : s->fatMin[j]) += 4.0f * motion[j];
    return true;
}

// Queries need the query tree of the collider's layer at once; the step finds pairs from the
// tight boxes.
void PhysicsWorld::Impl::SyncSlot(Slot* s) {
    if (ReadBox(s)) {
        btDbvtVolume v = btDbvtVolume::FromMM(btVector3(s->fatMin.x, s->fatMin.y, s->fatMin.z),
                                              btVector3(s->fatMax.x, s->fatMax.y, s->fatMax.z));
        queryTrees[s->queryLayer].update(s->queryLeaf, v);
        reshapedLayers |= 1u << s->queryLayer;
    }
    if (!s->hasBody) fixedSweepStale = true;
    if (!s->trigger && !s->hasBody) {
        s->hotUntil = step + kHotSteps;
        if (s->hotPos < 0) UpdateLists(s);
    }
    if (s->transform->parent()) ValidateBody(s);
}

void PhysicsWorld::Impl::SyncWithSiblings(Slot* s) {
    Slot* x = s;
    while (x->prevOnObject >= 0) x = slots[static_cast<size_t>(x->prevOnObject)].get();
    for (; x;
         x = x->nextOnObject >= 0 ? slots[static_cast<size_t>(x->nextOnObject)].get() : nullptr) {
        if (x->syncStamp == syncPass) continue;
        x->syncStamp = syncPass;
        SyncSlot(x);
    }
}

void PhysicsWorld::Impl::SyncChanged(const std::vector<WatchEntry>& list) {
    dirty.clear();
    for (const WatchEntry& e : list)
        if (*e.changed) dirty.push_back(e.slot);
    if (dirty.empty()) return;
    ++syncPass;
    for (Slot* s : dirty) {
        if (s->prevOnObject < 0 && s->nextOnObject < 0)
            SyncSlot(s);  // alone on its object, as most are
        else
            SyncWithSiblings(s);
        s->transform->hasChanged = false;
    }
}

// A move can come from re-parenting higher up, which may put a collider under another body.
// Bodies on the collider's own object announce themselves, so only ancestors are walked.
void PhysicsWorld::Impl::ValidateBody(Slot* s) {
    Rigidbody* cached = s->body.get();
    if (cached && cached->transform() == s->transform) return;
    Rigidbody* found = nullptr;
    for (Transform* a = s->transform->parent(); a; a = a->parent()) {
        if (cached && a == cached->transform()) {
            found = cached;
            break;
        }
        for (const auto& comp : a->gameObject()->components())
            if (auto* rb = ComponentAs<Rigidbody>(comp.get()); rb && rb->isActiveAndEnabled())
                found = rb;
        if (found) break;
    }
    if (found != cached) Queue(refreshQueue, s);
}

void PhysicsWorld::Impl::ProcessQueues() {
    for (size_t i = 0; i < refreshQueue.size(); ++i) {
        const QueuedSlot q = refreshQueue[i];
        if (Valid(q.index, q.gen)) Refresh(slots[static_cast<size_t>(q.index)].get());
    }
    refreshQueue.clear();
    for (const QueuedSlot& q : syncQueue)
        if (Valid(q.index, q.gen)) SyncSlot(slots[static_cast<size_t>(q.index)].get());
    syncQueue.clear();
}

// isKinematic is a plain field that the game may set directly.
void PhysicsWorld::Impl::CheckBodies() {
    for (Slot* s : bodies) {
        const Rigidbody* rb = s->body.get();
        if (!rb || !rb->isActiveAndEnabled() || rb->isKinematic == s->dynamic)
            Queue(refreshQueue, s);
    }
}

void PhysicsWorld::Impl::AgeHotList() {
    for (uint32_t m = hotLayers; m; m &= m - 1) {
        std::vector<WatchEntry>& list = hot[__builtin_ctz(m)];
        for (size_t i = list.size(); i-- > 0;) {
            Slot* s = list[i].slot;
            if (!s->hasBody && s->hotUntil < step) DropHot(s);
        }
    }
}

void PhysicsWorld::Impl::SyncForQuery(int layerMask) {
    if (!refreshQueue.empty() || !syncQueue.empty()) ProcessQueues();
    for (uint32_t m = hotLayers & static_cast<uint32_t>(layerMask); m; m &= m - 1)
        SyncChanged(hot[__builtin_ctz(m)]);
}

}  // namespace engine
