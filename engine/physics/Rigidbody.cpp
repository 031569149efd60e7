#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic == on) return;
    isKinematic = on;
    TellColliders();
}

// Appearing, leaving or moving in the hierarchy changes which body the colliders below belong to.
void Rigidbody::OnEnable() {
    TellColliders();
}

void Rigidbody::OnDisable() {
    TellColliders();
}

void Rigidbody::OnTransformParentChanged() {
    TellColliders();
}

void Rigidbody::TellColliders() {
    if (PhysicsWorld* w = GetSystemOf<PhysicsWorld>(*this)) w->BodiesChangedBelow(transform());
}

}  // namespace engine
