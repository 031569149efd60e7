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

void Place(btCollisionObject& object, btBoxShape& shape, const boxmath::Box& box) {
    // The margin is zero, so these are the box's half extents exactly.
    shape.setImplicitShapeDimensions(btVector3(box.half.x, box.half.y, box.half.z));
    const Vector3* ax = box.axes;
    const btMatrix3x3 basis(ax[0].x, ax[1].x, ax[2].x, ax[0].y, ax[1].y, ax[2].y, ax[0].z, ax[1].z,
                            ax[2].z);
    object.setWorldTransform(
        btTransform(basis, btVector3(box.center.x, box.center.y, box.center.z)));
}

bool ByPair(const Separation& x, const Separation& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

}  // namespace

ContactProbe::ContactProbe() {
    for (int i = 0; i < 2; ++i) {
        shapes[i].setMargin(0);
        objects[i].setCollisionShape(&shapes[i]);
    }
}

// The sweep gives the pairs whose bounds touch and whose groups meet. A trigger only needs to know
// that it overlaps, which the exact box test says; solid pairs (one side a non-kinematic body) go
// on to Bullet's box-box test for the contact normal and depth that separation needs.
void PhysicsWorld::Impl::DetectContacts() {
    current.clear();
    separations.clear();
    FillSweep();
    sweep.FindPairs(candidates);
    for (const PairSweep::Pair& p : candidates) {
        Slot* a = slots[static_cast<size_t>(p.a)].get();
        Slot* b = slots[static_cast<size_t>(p.b)].get();
        if (a->index > b->index) std::swap(a, b);
        if (!MayPair(a, b) || !boxmath::Overlap(a->box, b->box)) continue;
        if (a->trigger || b->trigger) {
            if (a->hasBody || b->hasBody) current.push_back({a->index, b->index, a->gen, b->gen});
        } else if (a->dynamic || b->dynamic) {
            Collide(a, b);
        }
    }
    std::sort(current.begin(), current.end());
    std::sort(separations.begin(), separations.end(), ByPair);
}

// Every pair has a collider on a body on one side at least (no group without a body meets
// another), so the fixed boxes never need testing among themselves.
void PhysicsWorld::Impl::FillSweep() {
    using Kind = PairSweep::Kind;
    if (fixedSweepStale) {
        fixedSweepStale = false;
        sweep.Clear(Kind::Fixed);
        for (const WatchEntry& e : watch) {
            Slot* s = e.slot;
            s->fixedInSweep = !s->hasBody;
            if (s->fixedInSweep)
                sweep.Add(Kind::Fixed, s->index, s->aabbMin, s->aabbMax, s->group, s->mask);
        }
    }
    sweep.Clear(Kind::Moving);
    for (const Slot* s : bodies)
        sweep.Add(Kind::Moving, s->index, s->aabbMin, s->aabbMax, s->group, s->mask);
}

// The deepest point of the pair's contact, if they are in each other.
void PhysicsWorld::Impl::Collide(Slot* a, Slot* b) {
    Place(probe.objects[0], probe.shapes[0], a->box);
    Place(probe.objects[1], probe.shapes[1], b->box);
    const btCollisionObjectWrapper wa(nullptr, &probe.shapes[0], &probe.objects[0],
                                      probe.objects[0].getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, &probe.shapes[1], &probe.objects[1],
                                      probe.objects[1].getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm) return;
    btManifoldResult result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, dispatchInfo, &result);
    if (const btPersistentManifold* m = result.getPersistentManifold();
        m && m->getNumContacts() > 0) {
        const int n = m->getNumContacts();
        int deepest = 0;
        for (int j = 1; j < n; ++j)
            if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = j;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        if (pt.getDistance() < 0) {
            // The manifold may hold the two the other way round.
            const bool swapped = m->getBody0() != &probe.objects[0];
            const btVector3 nb = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            separations.push_back(
                {a->index, b->index, {nb.x(), nb.y(), nb.z()}, -pt.getDistance()});
        }
    }
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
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
