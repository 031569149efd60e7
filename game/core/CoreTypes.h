#pragma once
// Makes the core folder's components known to content: the game manager and its sound player.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterCoreTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
