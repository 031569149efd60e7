// Ray casts and box checks against the solid colliders. They walk the solids-only tree nearest
// node first, so a ray stops looking once nothing unvisited can be closer than its best hit.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

// Narrows [t0, t1] to where the ray is between the two planes of one axis.
[[gnu::always_inline]] inline void Slab(float lo, float hi, float o, float inv, float& t0,
                                        float& t1) {
    // With lo 2, hi 4 and origin 0, inv 1 gives 2 and 4. Inv -1 gives -2 and -4, swapped to -4 and
    // -2, which pulls t1 below t0: the box lies behind the ray.
    float near = (lo - o) * inv;
    float far = (hi - o) * inv;
    if (near > far) std::swap(near, far);
    t0 = Mathf::Max(t0, near);
    t1 = Mathf::Min(t1, far);
}

// Where a ray enters an axis-aligned box, if it does within [0, maxT]. Inlined and written out
// per axis: a short ray mostly meets nodes it misses, and a call or an indexing loop would cost
// as much as the test.
[[gnu::always_inline]] inline bool EnterBox(const btDbvtVolume& v, const Vector3& o,
                                            const Vector3& inv, float maxT, float& t) {
    const btVector3 &lo = v.Mins(), &hi = v.Maxs();
    // Starting at 0 means a ray that begins inside the box enters it at 0 rather than at a
    // negative distance.
    float t0 = 0.0f, t1 = maxT;
    Slab(lo.x(), hi.x(), o.x, inv.x, t0, t1);
    if (t0 > t1) return false;
    Slab(lo.y(), hi.y(), o.y, inv.y, t0, t1);
    if (t0 > t1) return false;
    Slab(lo.z(), hi.z(), o.z, inv.z, t0, t1);
    if (t0 > t1) return false;
    t = t0;
    return true;
}

// Reads the layer from the object itself, not from the tree the slot was found in. Layer 3 with
// mask 8 gives (8 >> 3) & 1, which is 1.
bool OnLayer(const Slot* s, int layerMask) {
    return (layerMask >> s->collider->gameObject()->layer()) & 1;
}

// Visits leaves along the ray nearest first, in the trees of the masked layers; `visit(slot,
// best)` may lower `best`, which also cuts the trees walked after.
template <class Visit>
void WalkRay(const PhysicsWorld::Impl& w, std::vector<NodeAt>& stack, int layerMask,
             const Vector3& origin, const Vector3& dir, float& best, Visit visit) {
    Vector3 inv;
    // A huge finite value instead of infinity, because 0 * infinity is NaN when the origin lies on
    // a plane. Between planes -1 and 1, origin 0 gives -1e30 to 1e30 and leaves the range alone;
    // origin 3 gives two negative values, a miss.
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
    stack.clear();
    float t;
    // Each turn handles the lowest set bit and m &= m - 1 clears it: 0b101 visits layers 0 and 2.
    // The root is used without a null check, so a bit in queryLayers must mean a tree that isn't
    // empty.
    for (uint32_t m = w.queryLayers & static_cast<uint32_t>(layerMask); m; m &= m - 1) {
        const btDbvtNode* root = w.queryTrees[__builtin_ctz(m)].m_root;
        if (EnterBox(root->volume, origin, inv, best, t)) stack.push_back({root, t});
    }
    while (!stack.empty()) {
        const NodeAt top = stack.back();
        stack.pop_back();
        // best may have dropped since this node was pushed: one entered at 6 is skipped once a hit
        // at 4 is known.
        if (top.t > best) continue;
        if (top.node->isleaf()) {
            visit(static_cast<const Slot*>(top.node->data), best);
            continue;
        }
        NodeAt kids[2];
        int n = 0;
        for (const btDbvtNode* child : top.node->childs)
            if (EnterBox(child->volume, origin, inv, best, t)) kids[n++] = {child, t};
        if (n == 2 && kids[0].t < kids[1].t) std::swap(kids[0], kids[1]);
        for (int i = 0; i < n; ++i) stack.push_back(kids[i]);  // the nearer one on top
    }
}

// Unit length makes every t along the ray a distance in world units. The negated comparisons also
// turn away NaN, and an infinite maxDistance is cut to kLongestRay.
bool PrepareRay(const Vector3& direction, float maxDistance, Vector3& dir, float& maxT) {
    const float len = direction.magnitude();
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    dir = direction / len;
    maxT = Mathf::Min(maxDistance, Physics::kLongestRay);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    Vector3 dir;
    float best;
    if (!PrepareRay(direction, maxDistance, dir, best)) return false;
    // Must come before the walk, which reads the boxes and trees this updates. The walk's stack
    // belongs to the world and is reused, so two queries must not run at the same time.
    impl_->SyncForQuery(layerMask);
    const Slot* found = nullptr;
    Vector3 normal;
    WalkRay(*impl_, impl_->queryStack, layerMask, origin, dir, best,
            [&](const Slot* s, float& limit) {
                float t;
                Vector3 n;
                if (s->trigger || !boxmath::RayHit(origin, dir, limit, s->box, t, n)) return;
                // Tested before the limit drops; otherwise a collider outside the mask would hide
                // the ones behind it.
                if (!OnLayer(s, layerMask)) return;
                limit = t;
                normal = n;
                found = s;
            });
    // On a miss the caller's hit is left as it was.
    if (!found) return false;
    hit = RaycastHit{origin + dir * best, normal, best, found->collider};
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance, int layerMask) {
    hits.clear();
    Vector3 dir;
    float maxT;
    if (!PrepareRay(direction, maxDistance, dir, maxT)) return 0;
    impl_->SyncForQuery(layerMask);
    // The visitor leaves limit alone, so nothing within maxT is cut off behind a nearer hit.
    WalkRay(*impl_, impl_->queryStack, layerMask, origin, dir, maxT,
            [&](const Slot* s, float& limit) {
                float t;
                Vector3 n;
                if (s->trigger || !boxmath::RayHit(origin, dir, limit, s->box, t, n)) return;
                if (OnLayer(s, layerMask)) hits.push_back({origin + dir * t, n, t, s->collider});
            });
    // Leaves arrive by where the ray enters their tree volumes, one layer's tree after another,
    // which need not match the exact hit distances. Hits at equal distance end up in no fixed
    // order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                             const Quaternion& rotation, std::vector<Collider*>* out,
                             int layerMask) {
    if (out) out->clear();
    impl_->SyncForQuery(layerMask);
    boxmath::Box box;
    box.center = center;
    // Negative half extents count as their size.
    box.half = {Mathf::Abs(halfExtents.x), Mathf::Abs(halfExtents.y), Mathf::Abs(halfExtents.z)};
    box.axes[0] = rotation * Vector3::right();
    box.axes[1] = rotation * Vector3::up();
    box.axes[2] = rotation * Vector3::forward();
    Vector3 ext;
    // World-axis reach of the turned box, for the coarse test against tree nodes. Half extents (2,
    // 1, 1) turned 45 degrees about y reach 0.707 * 2 + 0.707 * 1, about 2.12, along x and z, and
    // still 1 along y.
    for (int j = 0; j < 3; ++j)
        ext[j] = Mathf::Abs(box.axes[0][j]) * box.half.x + Mathf::Abs(box.axes[1][j]) * box.half.y +
                 Mathf::Abs(box.axes[2][j]) * box.half.z;
    const Vector3 lo = center - ext, hi = center + ext;
    // Strict comparisons, so volumes that only share a face still go on to the exact test.
    auto touches = [&](const btDbvtVolume& v) {
        for (int i = 0; i < 3; ++i)
            if (v.Mins()[i] > hi[i] || v.Maxs()[i] < lo[i]) return false;
        return true;
    };
    int count = 0;
    std::vector<NodeAt>& stack = impl_->queryStack;
    stack.clear();
    // No order is needed here, so the distance in each entry stays 0 and is not read.
    for (uint32_t m = impl_->queryLayers & static_cast<uint32_t>(layerMask); m; m &= m - 1)
        stack.push_back({impl_->queryTrees[__builtin_ctz(m)].m_root, 0});
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back().node;
        stack.pop_back();
        if (!touches(node->volume)) continue;
        if (node->isinternal()) {
            stack.push_back({node->childs[0], 0});
            stack.push_back({node->childs[1], 0});
            continue;
        }
        const Slot* s = static_cast<const Slot*>(node->data);
        // A leaf's volume can be larger than its collider, so the exact box decides.
        if (s->trigger || !boxmath::Overlap(box, s->box) || !OnLayer(s, layerMask)) continue;
        ++count;
        // Without a list the result is therefore 0 or 1, not the full count.
        if (!out) break;  // a yes/no check needs one
        out->push_back(s->collider);
    }
    return count;
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents,
                            const Quaternion& rotation, int layerMask) {
    return OverlapBox(center, halfExtents, rotation, nullptr, layerMask) > 0;
}

}  // namespace engine
