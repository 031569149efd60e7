#pragma once
// Makes the game's component types known to content: each folder registers its own.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterGameTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
