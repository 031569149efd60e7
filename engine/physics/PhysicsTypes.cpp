/*
 * Ties field names to members of the body and collider classes through the registry; isTrigger is
 * registered once, on the abstract Collider, which BoxCollider names as its base.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMaskField.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Component<Rigidbody>()
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity);
    r.Abstract<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
    r.Component<BoxCollider>()
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

}  // namespace engine
