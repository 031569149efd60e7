// Contacts after each step: trigger events and keeping non-kinematic bodies apart.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

// Below this the normal is too steep to push along the ground (standing on a floor box).
constexpr float kMinGroundNormal = 0.5f;
constexpr float kSlop = 1e-4f;

bool TightOverlap(const Slot* a, const Slot* b) {
    return a->aabbMin.x <= b->aabbMax.x && b->aabbMin.x <= a->aabbMax.x &&
           a->aabbMin.y <= b->aabbMax.y && b->aabbMin.y <= a->aabbMax.y &&
           a->aabbMin.z <= b->aabbMax.z && b->aabbMin.z <= a->aabbMax.z;
}

}  // namespace

// Every broadphase pair, each step. The broadphase holds fattened boxes, so pairs whose real
// boxes are apart stop at the exact box test. A trigger only needs to know that it overlaps,
// which that test has just said; solid pairs (one side a non-kinematic body) go on to Bullet's
// narrowphase for the contact normal and depth that separation needs.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    Slot* a = SlotFor(pair.m_pProxy0);
    Slot* b = SlotFor(pair.m_pProxy1);
    if (!TightOverlap(a, b) || !MayPair(pair.m_pProxy0, pair.m_pProxy1) ||
        !boxmath::Overlap(a->box, b->box))
        return;
    if (a->trigger || b->trigger) {
        if (!a->hasBody && !b->hasBody) return;
        if (a->index > b->index) std::swap(a, b);
        static_cast<Dispatcher&>(dispatcher)
            .impl->current.push_back({a->index, b->index, a->gen, b->gen});
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::Impl::DetectContacts() {
    // Only this step's contacts count: points kept from earlier steps could outlive the overlap.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    current.clear();
    separations.clear();
    broadphase.calculateOverlappingPairs(&dispatcher);
    broadphase.m_stageCurrent = kMovingStage;
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(),
                                         world->getDispatchInfo(), &dispatcher);
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        int deepest = 0;
        for (int j = 1; j < n; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = j;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        if (pt.getDistance() >= 0) continue;
        const Slot* a = SlotFor(m->getBody0());
        const Slot* b = SlotFor(m->getBody1());
        if (!a->trigger && !b->trigger && (a->dynamic || b->dynamic)) {
            const btVector3& nb = pt.m_normalWorldOnB;
            separations.push_back(
                {a->index, b->index, {nb.x(), nb.y(), nb.z()}, -pt.getDistance()});
        }
    }
    std::sort(current.begin(), current.end());
}

// Pushes bodies apart on the ground plane; a static or kinematic side stays where it is.
void PhysicsWorld::Impl::Separate() {
    for (const Separation& sep : separations) {
        Slot* a = slots[static_cast<size_t>(sep.a)].get();
        Slot* b = slots[static_cast<size_t>(sep.b)].get();
        if (!a->registered || !b->registered || a->parked || b->parked || sep.depth <= kSlop)
            continue;
        Vector3 n{sep.normal.x, 0, sep.normal.z};
        const float len = n.magnitude();
        if (len < kMinGroundNormal) continue;
        const Vector3 push = n * (sep.depth / (len * len));  // horizontal, clears the depth
        Rigidbody* ra = a->dynamic ? a->body.get() : nullptr;
        Rigidbody* rb = b->dynamic ? b->body.get() : nullptr;
        const float share = (ra && rb) ? 0.5f : 1.0f;
        if (ra) ra->transform()->SetPosition(ra->transform()->position() + push * share);
        if (rb) rb->transform()->SetPosition(rb->transform()->position() - push * share);
    }
}

// Merges this step's overlaps with the last step's: new ones enter, lasting ones stay, ended
// ones exit. Pairs whose collider went away since (disabled, deactivated, destroyed) are dropped
// without an event.
void PhysicsWorld::Impl::BuildEvents() {
    events.clear();
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            const PairRecord& p = previous[i++];
            if (Valid(p.a, p.genA) && Valid(p.b, p.genB)) events.push_back({TriggerEvent::Exit, p});
        } else if (i == previous.size() || current[j] < previous[i]) {
            events.push_back({TriggerEvent::Enter, current[j++]});
        } else {
            const PairRecord& p = previous[i++];
            const PairRecord& c = current[j++];
            const bool same = p.genA == c.genA && p.genB == c.genB;
            events.push_back({same ? TriggerEvent::Stay : TriggerEvent::Enter, c});
        }
    }
    previous.swap(current);
    current.clear();
}

void PhysicsWorld::Impl::DispatchEvents() {
    for (const PendingEvent& e : events) {
        const PairRecord& p = e.pair;
        if (!Valid(p.a, p.genA) || !Valid(p.b, p.genB)) continue;
        Slot* a = slots[static_cast<size_t>(p.a)].get();
        Slot* b = slots[static_cast<size_t>(p.b)].get();
        Deliver(e.kind, p, a, b);
        Deliver(e.kind, p, b, a);
    }
}

// Tells the components of `self`'s object, and of its body's object when that is another one,
// about `other`. Handlers may disable, deactivate or destroy anything: each call first checks
// that both colliders are still there.
void PhysicsWorld::Impl::Deliver(TriggerEvent kind, const PairRecord& p, Slot* self, Slot* other) {
    GameObject* targets[2] = {self->collider->gameObject(), nullptr};
    if (const Rigidbody* rb = self->body.get(); rb && rb->gameObject() != targets[0])
        targets[1] = rb->gameObject();
    const Component::TriggerHook hook = kind == TriggerEvent::Enter  ? Component::kTriggerEnter
                                        : kind == TriggerEvent::Stay ? Component::kTriggerStay
                                                                     : Component::kTriggerExit;
    for (GameObject* go : targets) {
        if (!go) continue;
        for (size_t k = 0;; ++k) {
            // Checked before touching the object: a handler may have deleted it.
            if (!Valid(p.a, p.genA) || !Valid(p.b, p.genB)) return;
            const auto& comps = go->components();
            if (k >= comps.size()) break;
            Component* c = comps[k].get();
            if (c->TriggerHookIsEmpty(hook)) continue;
            Collider* with = other->collider;
            switch (kind) {
                case TriggerEvent::Enter:
                    c->OnTriggerEnter(with);
                    break;
                case TriggerEvent::Stay:
                    c->OnTriggerStay(with);
                    break;
                case TriggerEvent::Exit:
                    c->OnTriggerExit(with);
                    break;
            }
        }
    }
}

}  // namespace engine
