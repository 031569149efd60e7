#pragma once
// Marks an object as a body that the collision world reports trigger contacts for. The game
// moves bodies by moving their transform; a non-kinematic body is also kept out of other solid
// colliders on the ground plane. There is no dynamics: gravity and forces do not apply.
#include "engine/core/Component.h"

namespace engine {

class Rigidbody final : public Component {
    BB_COMPONENT(Rigidbody)
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o)
        : Component(o), isKinematic(o.isKinematic), useGravity(o.useGravity) {}

    // Content sets these before creation; later changes are picked up at the next fixed step.
    bool isKinematic = false;
    bool useGravity = true;  // kept for content; nothing falls

    void SetIsKinematic(bool on);

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    void TellColliders();
};

}  // namespace engine
