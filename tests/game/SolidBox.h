#pragma once
// Adds a solid box collider. Its own translation unit, so tests that need renderers as well can
// use it: the collision and render headers cannot share one yet.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace bladebolt::testing {
void AddSolidBox(engine::GameObject* go, const engine::Vector3& size);
}
