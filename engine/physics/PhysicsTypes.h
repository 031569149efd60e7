#pragma once
// Makes the collision types known to content.
namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& r);

}  // namespace engine
