#pragma once
// Collision shapes. A collider registers with the scene's collision world while it is enabled on
// an active object; a trigger collider reports overlaps instead of blocking.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
    ~Collider() override;

    // Content fills this before creation; at run time change it with SetIsTrigger.
    bool isTrigger = false;
    void SetIsTrigger(bool on);

    // The Rigidbody on this object or its nearest ancestor that has one (null if none).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as its transform is now.
    Bounds bounds() const;
    // World centre, half extents and axes of the shape's box as its transform is now.
    virtual void WorldBox(Vector3& center, Vector3& halfExtents, Vector3 axes[3]) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  protected:
    // Shape fields changed: the world re-reads the shape before its next query or step.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
};

// A box: `center` and `size` in the object's local units, scaled by the transform's lossy scale
// and turned with the object.
class BoxCollider final : public Collider {
    BB_COMPONENT(BoxCollider)
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o) : Collider(o), center(o.center), size(o.size) {}

    // Content fills these before creation; at run time change them with the setters.
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    void SetCenter(const Vector3& c);
    void SetSize(const Vector3& s);

    void WorldBox(Vector3& worldCenter, Vector3& halfExtents, Vector3 axes[3]) const override;

  private:
    // A moving root collider mostly changes place only: what follows from its rotation, scale and
    // shape is kept while those stay exactly the same.
    struct RootShape {
        Quaternion rotation;
        Vector3 scale, center, size;
        Vector3 offset, half, axes[3];
        bool valid = false;
    };
    mutable RootShape root_;
};

}  // namespace engine
