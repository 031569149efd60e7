#pragma once
// Makes the ui folder's components known to content: the screen table, the screen manager, the
// screens and their controls.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
// Named apart from the engine's RegisterUiTypes, which argument-dependent look-up would also find.
void RegisterScreenTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
