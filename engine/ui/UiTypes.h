#pragma once
// Registers the interface elements and the touch-controls kit with the content registry.

namespace engine {

class TypeRegistry;
void RegisterUiTypes(TypeRegistry& r);

}  // namespace engine
