#pragma once
// What "Cancel" (Escape, a gamepad's east button) does on a screen: the operations bound in
// content, then the functions added by code. It sits on a screen's object, under a canvas. Of the
// actions active when "Cancel" is pressed only the front-most runs: the highest canvas sort order,
// then the latest in hierarchy order (a child after its parent, a later sibling after an earlier
// one), as drawing goes.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/OperationBinding.h"

namespace engine {

class CancelAction final : public Behaviour {
    BB_COMPONENT(CancelAction)
  public:
    CancelAction() = default;
    // Content bindings are copied; functions added by code belong to the original only.
    CancelAction(const CancelAction& o) : Behaviour(o), onCancelBindings(o.onCancelBindings) {}

    std::vector<OperationBinding> onCancelBindings;
    std::vector<std::function<void()>> onCancel;

    void AddOnCancel(std::function<void()> fn) { onCancel.push_back(std::move(fn)); }
    // Runs the bindings and functions, as a "Cancel" press does.
    void Cancel();
};

}  // namespace engine
