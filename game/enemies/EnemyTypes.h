#pragma once
// Makes the enemies folder's components known to content: the enemies, the pick-ups, their spawners
// and the shots.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterEnemyTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
