#pragma once
// Makes the animated interface elements known to content.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
// Named apart from the engine's RegisterAnimationTypes, which argument-dependent look-up would
// also find.
void RegisterAnimatedElementTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
