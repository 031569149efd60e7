#pragma once
// Where core reaches the type registry without depending on it: the registry (engine/content)
// sets these when it is made, and core calls them only when they are set.
#include <string_view>

namespace engine {

class Behaviour;
class CloneMap;
class Component;

// Points a clone's references to objects and components of its original at their copies.
extern void (*gRemapClonedReferences)(Component& clone, const CloneMap& map);
// Calls the operation registered under `name` for the behaviour's type (Invoke by name).
extern void (*gInvokeOperation)(Behaviour& behaviour, std::string_view name);

}  // namespace engine
