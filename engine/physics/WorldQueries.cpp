// Ray casts and box checks against the solid colliders.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

// Works only for proxies whose client object is a collision object with its Slot stored as the
// user pointer; both casts are unchecked.
const Slot* SlotOfProxy(const btBroadphaseProxy* p) {
    return static_cast<const Slot*>(
        static_cast<const btCollisionObject*>(p->m_clientObject)->getUserPointer());
}

// Triggers never count as hits. The layer is read from the object itself, not from the slot's
// copy, and picks one bit of the mask: a mask of 5 (binary 101) admits layers 0 and 2.
bool Selectable(const Slot* s, int layerMask) {
    return !s->trigger && ((layerMask >> s->collider->gameObject()->layer()) & 1);
}

// Walks the broadphase along the ray and tests each candidate box exactly.
struct RayQuery : btBroadphaseRayCallback {
    // With a list in `all` every hit up to maxT is collected; with null only the nearest is kept,
    // in `hit`.
    RayQuery(const Vector3& o, const Vector3& d, float maxT, int mask, std::vector<RaycastHit>* all)
        : origin(o), dir(d), layerMask(mask), best(maxT), hits(all) {
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. The signs tell Bullet's box test which side the ray enters by.
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = maxT;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const Slot* s = SlotOfProxy(proxy);
        if (!Selectable(s, layerMask)) return true;
        float t;
        Vector3 n;
        // When looking for the nearest hit, the limit shrinks to the best distance so far, so
        // boxes farther away drop out here. When collecting, it stays at the full length.
        if (!boxmath::RayHit(origin, dir, hits ? m_lambda_max : best, s->box, t, n)) return true;
        RaycastHit h{origin + dir * t, n, t, s->collider};
        if (hits) {
            // `best` starts at the ray's full length, so without the `found` check a first hit at
            // exactly that distance would be lost.
            hits->push_back(h);
        } else if (t < best || !found) {
            best = t;
            hit = h;
            found = true;
        }
        return true;
    }
    Vector3 origin, dir;
    int layerMask;
    float best;
    std::vector<RaycastHit>* hits;
    RaycastHit hit;
    bool found = false;
};

struct BoxQuery : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        const Slot* s = SlotOfProxy(proxy);
        if (!Selectable(s, layerMask) || !boxmath::Overlap(box, s->box)) return true;
        ++count;
        if (!out) return false;  // one is enough
        out->push_back(s->collider);
        return true;
    }
    boxmath::Box box;
    int layerMask = 0;
    std::vector<Collider*>* out = nullptr;
    int count = 0;
};

// The negated comparisons also turn away NaN. Distances are in world units whatever the
// direction's length: (0, 0, 4) becomes (0, 0, 1). The cap keeps the ray's end point finite when
// the caller passes infinity.
bool PrepareRay(const Vector3& direction, float maxDistance, Vector3& dir, float& maxT) {
    const float len = direction.magnitude();
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    dir = direction / len;
    maxT = Mathf::Min(maxDistance, Physics::kLongestRay);
    return true;
}

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// `hit` is written only when something was struck; on false it keeps what the caller had in it.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    Vector3 dir;
    float maxT;
    if (!PrepareRay(direction, maxDistance, dir, maxT)) return false;
    // Must come before the cast, so that solids moved since the last step are tested where they
    // are now.
    impl_->SyncForQuery();
    RayQuery q(origin, dir, maxT, layerMask, nullptr);
    impl_->broadphase.rayTest(Bt(origin), Bt(origin + dir * maxT), q);
    if (q.found) hit = q.hit;
    return q.found;
}

// The list is emptied before the ray is checked, so a zero direction or negative distance leaves
// no old hits behind. The broadphase reports in no useful order, hence the sort; hits at equal
// distance may come in either order.
int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance, int layerMask) {
    hits.clear();
    Vector3 dir;
    float maxT;
    if (!PrepareRay(direction, maxDistance, dir, maxT)) return 0;
    impl_->SyncForQuery();
    RayQuery q(origin, dir, maxT, layerMask, &hits);
    impl_->broadphase.rayTest(Bt(origin), Bt(origin + dir * maxT), q);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                             const Quaternion& rotation, std::vector<Collider*>* out,
                             int layerMask) {
    if (out) out->clear();
    impl_->SyncForQuery();
    BoxQuery q;
    q.box.center = center;
    q.box.half =
        Vector3{Mathf::Abs(halfExtents.x), Mathf::Abs(halfExtents.y), Mathf::Abs(halfExtents.z)};
    q.box.axes[0] = rotation * Vector3::right();
    q.box.axes[1] = rotation * Vector3::up();
    q.box.axes[2] = rotation * Vector3::forward();
    Vector3 ext;
    // The broadphase takes only an axis-aligned box, so each world axis sums the reach of the
    // three turned half sizes. A box of half size (1, 1, 1) turned 45 degrees about y reaches
    // 0.707 + 0.707 = 1.414 on x and z, and 1 on y. BoxQuery then tests the turned box itself.
    for (int j = 0; j < 3; ++j)
        ext[j] = Mathf::Abs(q.box.axes[0][j]) * q.box.half.x +
                 Mathf::Abs(q.box.axes[1][j]) * q.box.half.y +
                 Mathf::Abs(q.box.axes[2][j]) * q.box.half.z;
    q.layerMask = layerMask;
    q.out = out;
    impl_->broadphase.aabbTest(Bt(center - ext), Bt(center + ext), q);
    return q.count;
}

// Needs no list: a null `out` asks just for a count, and anything above zero means an overlap.
bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents,
                            const Quaternion& rotation, int layerMask) {
    return OverlapBox(center, halfExtents, rotation, nullptr, layerMask) > 0;
}

}  // namespace engine
