#pragma once
// A control that acts when clicked (pressed and released over it): calls the operations bound
// in content, then the functions added by code.
#include <functional>
#include <vector>

#include "engine/ui/OperationBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
    BB_COMPONENT(Button)
  public:
    Button() = default;
    // Content bindings are copied; functions added by code belong to the original only.
    Button(const Button& o) : Selectable(o), onClickBindings(o.onClickBindings) {}

    std::vector<OperationBinding> onClickBindings;
    std::vector<std::function<void()>> onClick;

    void AddOnClick(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    // Acts as a click does (if interactable).
    void Click();

    void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
