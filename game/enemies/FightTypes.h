#pragma once
// Makes the fight's component types (combat, enemies, projectiles, effects) known to content.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterFightTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
