#pragma once
// Base of the controls a pointer can operate (Button, Toggle): interactable flag and the tint of
// a target graphic for the normal, highlighted (hovered), pressed and disabled states.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Behaviour, public IPointerHandler {
  public:
    Selectable() = default;
    // Copies the settings, not the pointer state.
    Selectable(const Selectable& o)
        : Behaviour(o),
          interactable(o.interactable),
          targetGraphic(o.targetGraphic),
          colors(o.colors) {}

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to the Graphic on the same object
    ColorBlock colors;

    // Own flag, enabled, and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return presses_ > 0; }
    bool isHovered() const { return hovers_ > 0; }
    Graphic* graphic() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override { ++hovers_; }
    void OnPointerExit(const PointerEventData&) override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }

  protected:
    void ApplyTint();

  private:
    int presses_ = 0;
    int hovers_ = 0;
};

}  // namespace engine
