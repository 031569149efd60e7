#pragma once
// Makes the camera folder's components known to content: the stage camera and its framing,
// see-through obstacles, and the fight's effects.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterCameraTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
