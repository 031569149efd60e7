#pragma once
// Adds a solid box collider to a test object.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace bladebolt::testing {
void AddSolidBox(engine::GameObject* go, const engine::Vector3& size);
}
