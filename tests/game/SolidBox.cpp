/*
 * Gives a test object a box collider with the size the caller passes.
 */
#include "SolidBox.h"

#include "engine/physics/Collider.h"

namespace bladebolt::testing {

void AddSolidBox(engine::GameObject* go, const engine::Vector3& size) {
    go->AddComponent<engine::BoxCollider>()->size = size;
}

}  // namespace bladebolt::testing
