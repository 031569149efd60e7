#pragma once
// Makes the stage folder's components known to content: the stage, its portal and points, the
// ending.
namespace engine {
class TypeRegistry;
}

namespace bladebolt {
void RegisterStageTypes(engine::TypeRegistry& r);
}  // namespace bladebolt
