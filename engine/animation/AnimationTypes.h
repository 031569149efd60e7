#pragma once
// Makes the animation types known to content.
namespace engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& r);

}  // namespace engine
