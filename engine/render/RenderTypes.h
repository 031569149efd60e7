#pragma once
// Makes the render components, and the material, texture and mesh loaders, known to content.
namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& r);

}  // namespace engine
