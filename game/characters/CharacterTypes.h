#pragma once
// Makes the characters folder's components known to content: the fighter, its health, control,
// attacks and reticle.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterCharacterTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
