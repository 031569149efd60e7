#pragma once
// An operation a button or toggle calls on another component, chosen in content:
// {"target": {"ref": "Canvas/Menu", "component": "MenuScreen"}, "operation": "Open",
//  "intArgument": 2}. The argument passed is the one of the kind the operation takes; a toggle
// passes its new state to operations taking a bool (or an int, as 0/1).
// A target given without a component picks the object's first component with that operation.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

struct OperationBinding {
    Ref<Component> target;
    std::string operation;
    int intArgument = 0;
    bool boolArgument = false;
    float floatArgument = 0;
    std::string stringArgument;
};

// Calls every binding in order (defined with the type registration, which knows operations).
// With `state` set, operations taking a bool or int receive it instead of their own argument.
void CallBindings(const std::vector<OperationBinding>& bindings, const bool* state = nullptr);

}  // namespace engine
