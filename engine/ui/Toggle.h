#pragma once
// An on/off control. A click flips it; SetIsOn from code flips it the same way. Every change
// calls the bound operations with the new state and the functions added by code; the optional
// graphics show the state (a check mark or an "ON" while on, an "OFF" while off).
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable {
    BB_COMPONENT(Toggle)
  public:
    Toggle() = default;
    Toggle(const Toggle& o)
        : Selectable(o),
          isOn(o.isOn),
          graphicOn(o.graphicOn),
          graphicOff(o.graphicOff),
          onValueChangedBindings(o.onValueChangedBindings) {}

    bool isOn = true;
    Ref<Graphic> graphicOn;   // shown while on
    Ref<Graphic> graphicOff;  // shown while off
    std::vector<OperationBinding> onValueChangedBindings;
    std::vector<std::function<void(bool)>> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void AddOnValueChanged(std::function<void(bool)> fn) {
        onValueChanged.push_back(std::move(fn));
    }

    void OnPointerClick(const PointerEventData&) override;
    void Awake() override { ShowState(); }
    void LateUpdate() override;

  private:
    void ShowState();
};

}  // namespace engine
