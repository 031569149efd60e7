/*
 * Ties a collision shape's lifetime and edits to the collision world, and works out a box's world
 * placement from its transform. Enabling registers the collider; setters store the new value first
 * and then notify the world, which happens only while world_ is set. bounds() is built on
 * WorldBox, which each shape supplies.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Unregister clears world_, so this does nothing when OnDestroy has already run.
    if (world_) world_->Unregister(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger == on) return;
    isTrigger = on;
    // The flag must be set by now: TriggerChanged copies it into the slot at once.
    if (world_) world_->TriggerChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A disabled or inactive body is passed over and the search goes on upwards.
    for (Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = ComponentAs<Rigidbody>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Vector3 c, h, ax[3];
    WorldBox(c, h, ax);
    Vector3 ext;
    // Sums each axis's reach along world j: a unit cube turned 45 degrees about y gives 0.707 *
    // 0.5 + 0.707 * 0.5, about 0.707, on x.
    for (int j = 0; j < 3; ++j)
        ext[j] =
            Mathf::Abs(ax[0][j]) * h.x + Mathf::Abs(ax[1][j]) * h.y + Mathf::Abs(ax[2][j]) * h.z;
    return {c, ext};
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = GetOrAddSystemOf<PhysicsWorld>(*this)) world->Register(this);
}

void Collider::OnDisable() {
    // Only parks the slot: world_ stays set, so enabling again reuses it.
    if (world_) world_->Disable(this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(this);
}

void Collider::OnTransformParentChanged() {
    if (world_) world_->BodyChanged(this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ShapeChanged(this);
}

void BoxCollider::SetCenter(const Vector3& c) {
    center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size = s;
    ShapeChanged();
}

namespace {

bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

void BoxCollider::WorldBox(Vector3& worldCenter, Vector3& halfExtents, Vector3 axes[3]) const {
    const Transform* t = transform();
    if (t->parent()) {
        const Quaternion q = t->rotation();
        const Vector3 s = t->lossyScale();
        worldCenter = t->TransformPoint(center);
        // Abs keeps extents positive under a mirroring (negative) scale.
        halfExtents =
            Vector3{Mathf::Abs(size.x * s.x), Mathf::Abs(size.y * s.y), Mathf::Abs(size.z * s.z)} *
            0.5f;
        axes[0] = q * Vector3::right();
        axes[1] = q * Vector3::up();
        axes[2] = q * Vector3::forward();
        return;
    }
    // A root has no shear to account for, so the matrix is not needed.
    const Quaternion& q = t->localRotation();
    const Vector3& s = t->localScale();
    RootShape& r = root_;
    // Exact comparison, so even a tiny turn recomputes; position is not compared because it is
    // added afresh below.
    if (!r.valid || !Same(q, r.rotation) || !Same(s, r.scale) || !Same(center, r.center) ||
        !Same(size, r.size)) {
        r.rotation = q;
        r.scale = s;
        r.center = center;
        r.size = size;
        // With center (1,0,0), scale 2 and no rotation the offset is (2,0,0).
        r.offset = q * Vector3::Scale(center, s);
        r.half =
            Vector3{Mathf::Abs(size.x * s.x), Mathf::Abs(size.y * s.y), Mathf::Abs(size.z * s.z)} *
            0.5f;
        r.axes[0] = q * Vector3::right();
        r.axes[1] = q * Vector3::up();
        r.axes[2] = q * Vector3::forward();
        r.valid = true;
    }
    worldCenter = t->localPosition() + r.offset;
    halfExtents = r.half;
    for (int i = 0; i < 3; ++i) axes[i] = r.axes[i];
}

}  // namespace engine
